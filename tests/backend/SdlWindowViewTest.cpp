#include "engine/backend/SdlWindowView.h"

#include <gtest/gtest.h>

namespace {

using engine::SdlWindowView;
using engine::Size;
using engine::Vec2;

TEST(SdlWindowViewTest, FrameShrinksToFitTheScreenKeepingItsAspect) {
    struct Case {
        Size usable;
        Size expected;
    };
    const Case cases[] = {
        {{1920, 1200}, {640, 1136}},                             // at scale 1 it fits: no change
        {{2560, 1440}, {640, 1136}},                             // never larger than scale 1
        {{1920, 1080}, {608, 1080}},                             // the height decides
        {{1366, 768}, {432, 768}},   {{500, 2000}, {500, 887}},  // the width decides
        {{0, 0}, {640, 1136}},  // no display size known: keep the wanted size
    };
    for (const Case& c : cases) {
        Size got = SdlWindowView::fitFrame({640, 1136}, c.usable);
        EXPECT_EQ(got, c.expected) << c.usable.width << "x" << c.usable.height << " gave "
                                   << got.width << "x" << got.height;
        if (c.usable.width > 0) {
            EXPECT_LE(got.width, c.usable.width);
            EXPECT_LE(got.height, c.usable.height);
        }
    }
}

// A 1366 x 768 screen with a 32-pixel panel at the top: the window and its title bar fit below it.
TEST(SdlWindowViewTest, AWindowAndItsTitleBarFitTheUsableArea) {
    using engine::WindowPlacement;
    struct Case {
        const char* what;
        WindowPlacement wanted;
        SdlWindowView::Borders borders;
        bool centre;
        WindowPlacement expected;
    };
    const WindowPlacement usable{0, 32, 1366, 736};
    const Case cases[] = {
        {"first run", {0, 0, 640, 1136}, {30, 1, 1, 1}, true, {484, 62, 397, 705}},
        {"nothing frames it", {0, 0, 640, 1136}, {}, true, {476, 32, 414, 736}},
        {"a kept place that fits", {100, 200, 400, 500}, {30, 1, 1, 1}, false, {100, 200, 400, 500}},
        {"a kept place reaching below", {100, 500, 400, 500}, {30, 1, 1, 1}, false, {100, 267, 400, 500}},
        {"a kept size too big", {-50, 0, 800, 1400}, {30, 1, 1, 1}, false, {1, 62, 402, 705}},
        {"a wide window", {0, 0, 2000, 500}, {30, 1, 1, 1}, true, {1, 244, 1364, 341}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = SdlWindowView::fitWindow(c.wanted, usable, c.borders, c.centre);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.format();
        EXPECT_GE(got.x - c.borders.left, usable.x) << c.what;
        EXPECT_GE(got.y - c.borders.top, usable.y) << c.what;
        EXPECT_LE(got.x + got.width + c.borders.right, usable.x + usable.width) << c.what;
        EXPECT_LE(got.y + got.height + c.borders.bottom, usable.y + usable.height) << c.what;
    }
}

TEST(SdlWindowViewTest, MousePositionsBecomeDesignPointsWithYUp) {
    struct Case {
        Vec2 window;
        Size windowSize;
        Vec2 expected;
    };
    const Case cases[] = {
        {{0, 1136}, {640, 1136}, {0, 0}},         // lower left corner
        {{0, 0}, {640, 1136}, {0, 1136}},         // upper left corner
        {{320, 568}, {640, 1136}, {320, 568}},    // centre
        {{100, 100}, {320, 568}, {200, 936}},     // a window at half scale
        {{864, 284}, {1280, 568}, {1728, 568}},   // a wide window shows more to the right
        {{640, 1136}, {1280, 2272}, {320, 568}},  // a window at double scale
    };
    for (const Case& c : cases) {
        Vec2 got = SdlWindowView::windowToDesign(c.window, c.windowSize, 1136.0f);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.window.x << "," << c.window.y;
    }
}

TEST(SdlWindowViewTest, FullScreenBoxKeepsTheDesignAspectInTheMiddle) {
    struct Case {
        Size output;
        engine::Rect expected;
    };
    const Case cases[] = {
        {{1920, 1080}, {656, 0, 608, 1080}},  // a wide screen: bars left and right
        {{1080, 1920}, {0, 1, 1080, 1917}},   // a tall one: the width decides
        {{640, 1136}, {0, 0, 640, 1136}},     // the design's own aspect: no bars
        {{3840, 2160}, {1312, 0, 1216, 2160}},
        {{0, 0}, {0, 0, 1, 1}},  // nothing to show on: a pixel, never a division by zero
    };
    for (const Case& c : cases) {
        const engine::Rect got = SdlWindowView::letterbox(c.output, {640, 1136});
        EXPECT_EQ(got, c.expected) << c.output.width << "x" << c.output.height << " gave "
                                   << got.origin.x << "," << got.origin.y << " "
                                   << got.size.width << "x" << got.size.height;
    }
}

}  // namespace
