/*
 * Checks how a loading bar limits its percent value and which part of its picture it draws. The
 * fixture registers a 200 x 20 texture, so a percentage turns into whole pixels. The drawing tests
 * put a bar into a running scene, draw it through a recording renderer and compare the recorded
 * quads. Textures are shared between tests, so TearDown empties their cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"

using engine::ui::LoadingBar;

namespace {

class LoadingBarTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registerTestTexture("bar.png", 200, 20);
    }
    void TearDown() override {
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
};

TEST_F(LoadingBarTest, PercentIsClamped) {
    struct Case {
        float set;
        float expected;
    };
    // NaN needs its own case: every ordered comparison with it is false, so a clamp built on
    // comparisons alone could let it through. The expected result is 0.
    const Case cases[] = {{-5, 0},
                          {0, 0},
                          {42.5f, 42.5f},
                          {100, 100},
                          {100.5f, 100},
                          {1e9f, 100},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    LoadingBar* bar = LoadingBar::create("bar.png", 50);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 50);
    for (const auto& c : cases) {
        bar->setPercent(c.set);
        EXPECT_EQ(bar->getPercent(), c.expected) << "set " << c.set;
    }
    // The starting percent passed to create is limited like a later setPercent.
    EXPECT_EQ(LoadingBar::create("bar.png", 250)->getPercent(), 100);
}

TEST_F(LoadingBarTest, DrawsOnlyThePercentPartFromItsDirection) {
    struct Case {
        const char* name;
        LoadingBar::Direction direction;
        float percent;
        engine::Rect source;  // texture pixels drawn
        float left, right;    // world x of the drawn quad
    };
    // The bar is 200 wide, centred on x = 320: it spans 220..420.
    const Case cases[] = {
        {"quarter from the left", LoadingBar::Direction::LEFT, 25, {0, 0, 50, 20}, 220, 270},
        {"quarter from the right", LoadingBar::Direction::RIGHT, 25, {150, 0, 50, 20}, 370, 420},
        {"full", LoadingBar::Direction::LEFT, 100, {0, 0, 200, 20}, 220, 420},
    };
    auto* scene = engine::Scene::create();
    LoadingBar* bar = LoadingBar::create("bar.png", 0);
    bar->setPosition(320, 500);
    scene->addChild(bar);
    runScene(scene);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At 25 percent the drawn width is 200 * 0.25 = 50. From the left that is source x 0 and
        // world 220 to 270; from the right the source starts at 200 - 50 = 150 and the quad at 420
        // - 50 = 370.
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        RecordingRenderer renderer;
        engine::Director::getInstance()->drawScene(renderer);
        auto quads = renderer.textured();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].texture, "bar.png");
        EXPECT_EQ(quads[0].source, c.source);
        EXPECT_FLOAT_EQ(quads[0].corners[0].x, c.left);
        EXPECT_FLOAT_EQ(quads[0].corners[1].x, c.right);
        // The height never shrinks: 20 units centred on y = 500 give 490 to 510.
        EXPECT_FLOAT_EQ(quads[0].corners[0].y, 490);
        EXPECT_FLOAT_EQ(quads[0].corners[3].y, 510);
    }
    // At zero no quad may be sent at all, not even one of zero width.
    bar->setPercent(0);
    RecordingRenderer empty;
    engine::Director::getInstance()->drawScene(empty);
    EXPECT_TRUE(empty.textured().empty());
}

TEST_F(LoadingBarTest, MissingPictureDrawsNothing) {
    auto* scene = engine::Scene::create();
    LoadingBar* bar = LoadingBar::create("no_such_bar.png", 60);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    runScene(scene);
    // Without a picture there is nothing to take a size from, so the bar stays at the default size
    // but remains usable.
    EXPECT_EQ(bar->getContentSize(), engine::Size());
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
