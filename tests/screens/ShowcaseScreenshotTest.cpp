/*
 * Draws bubbles, texts and titles over a flat backdrop, saves the picture as a PNG and then checks
 * by pixels that each item is visible. The three place functions record their nodes with a
 * description, and the test reads those lists back after rendering. Being drawn means differing in
 * colour from the backdrop, so the backdrop has to fill the scene and the sampled corners have to
 * stay empty. The order of placing matters too, since the plain, iced and marked forms of a type
 * are matched by index.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/CDes32.h"
#include "data/ResourceCipher.h"
#include "engine/EngineHarness.h"
#include "engine/backend/Screenshot.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "text/BubbleLanguage.h"

namespace {

// Every bubble type, plain and iced, and one text per language in its font, drawn by the
// software renderer from the real resources into build/showcase.png.
const engine::Color3B kBackground{34, 52, 96};

// Fifteen types, so the plain and the iced group each fill one row of eight and one of seven. The
// first six entries have to stay 1 to 6 in this order, because the marked group is compared with
// them by index.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 20};
constexpr int kLanguages[] = {0, 1, 19, 8, 9};
constexpr const char* kTitles[] = {"imgs/title_en.png", "imgs/title_cn.png", "imgs/title_cn_tw.png",
                                   "imgs/title_kr.png", "imgs/title_jp.png"};

// The node belongs to the scene graph and is only pointed to here; the text names the item in
// failure messages.
struct Placed {
    engine::Node* node;
    std::string what;
};

class ShowcaseScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Key, cipher and search path are all in place before the first resource is read, which is
        // the sprite sheet below.
        sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
        installResourceCipher();
        engine::FileUtils::getInstance().addSearchPath("res");
        // A fatal failure in SetUp() keeps the test body from running, so missing frames are
        // reported here and not as many invisible bubbles.
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("imgs/Bubble.plist"));
    }
    void TearDown() override {
        // The frame cache is shared through getInstance(), so the frames are dropped here and do
        // not reach the next test.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        EngineTest::TearDown();
    }

    // The bubbles in rows of eight: plain types first, then the same types iced, then the
    // editor's marked ice for the colours.
    void placeBubbles(engine::Node* root) {
        constexpr float kStep = 74.0f;
        int slot = 0;
        auto place = [&](int type, bool mark, float top) {
            BBubble* bubble = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(type), mark);
            ASSERT_NE(bubble, nullptr);
            int row = slot / 8;
            int column = slot % 8;
            // Slot 9 gives row 1 and column 1, so a plain bubble there sits at x 61 + 74 = 135 and
            // y 1060 - 74 = 986.
            bubble->setPosition(61.0f + column * kStep, top - row * kStep);
            root->addChild(bubble);
            bubbles_.push_back({bubble, "bubble " + std::to_string(type)});
            ++slot;
        };
        for (int type : kTypes) {
            place(type, false, 1060.0f);
        }
        // Each group counts its slots from 0 under its own top line. The second plain row lies at
        // 986 and the iced group begins at 880, so the two do not share a row.
        slot = 0;
        for (int type : kTypes) {
            // A negated type asks for the iced form of the same bubble.
            place(-type, false, 880.0f);
        }
        slot = 0;
        for (int type = 1; type <= 6; ++type) {
            place(-type, true, 700.0f);
        }
    }

    void placeTexts(engine::Node* root) {
        // Five texts 92 apart run from 560 down to 192, between the marked bubbles at 700 and the
        // titles at 60.
        float y = 560.0f;
        for (int language : kLanguages) {
            auto* text =
                engine::ui::Text::create(BubbleLanguage::textFor("TEXT_HELP_TAP", language),
                                         BubbleLanguage::fontFileFor(language), 34);
            text->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
            text->setPosition(320.0f, y);
            root->addChild(text);
            texts_.push_back({text, "text of language " + std::to_string(language)});
            y -= 92.0f;
        }
    }

    void placeTitles(engine::Node* root) {
        // Five titles 127 apart stand at 66, 193, 320, 447 and 574, which centres the row on x
        // 320.
        float x = 66.0f;
        for (const char* title : kTitles) {
            auto* image = engine::ui::ImageView::create(title);
            image->setScale(0.2f);
            image->setPosition(x, 60.0f);
            root->addChild(image);
            titles_.push_back({image, title});
            x += 127.0f;
        }
    }

    std::vector<Placed> bubbles_;
    std::vector<Placed> texts_;
    std::vector<Placed> titles_;
};

// Reads pixels of an RGBA32 surface with y up, as the scene has it.
class Pixels {
public:
    // The surface is borrowed, so it must not be freed while this reader is in use.
    explicit Pixels(SDL_Surface* surface) : surface_(surface) {}
    SDL_Color at(int x, int yUp) const {
        // SDL stores the top row first. On a surface 1136 high, yUp 2 is row 1133.
        int y = surface_->h - 1 - yUp;
        // A row takes pitch bytes, which may be more than four times the width, so the row offset
        // must not be computed from w. There is no bounds check; callers keep x and yUp on the
        // surface.
        const auto* p =
            static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    static bool isBackground(SDL_Color c) {
        // The three channel differences are added up. A pixel 7 off in each channel sums to 21 and
        // still counts as backdrop, while 8 off in each gives 24 and counts as drawn.
        return std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) +
                   std::abs(c.b - kBackground.b) <
               24;
    }
    // Share of pixels inside the node's world box that differ from the background.
    double coverage(engine::Node* node) const {
        engine::Rect box = node->getBoundingBox();
        // The bounding box is in the parent's coordinates, hence the conversion through the
        // parent. Only the origin is converted; the size is used as it is, which suits the
        // unscaled backdrop the items stand on.
        engine::Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
        int x0 = std::max(0, static_cast<int>(origin.x));
        int y0 = std::max(0, static_cast<int>(origin.y));
        int x1 = std::min(surface_->w, static_cast<int>(origin.x + box.size.width));
        int y1 = std::min(surface_->h, static_cast<int>(origin.y + box.size.height));
        int differing = 0;
        int total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                differing += isBackground(at(x, y)) ? 0 : 1;
                ++total;
            }
        }
        // A box that is empty or wholly off the surface gives 0, which fails the callers' lower
        // bounds instead of dividing by zero.
        return total == 0 ? 0.0 : static_cast<double>(differing) / total;
    }
    // Sum of colour differences over the central patch of two nodes of equal size.
    long difference(engine::Node* a, engine::Node* b, int half) const {
        long sum = 0;
        engine::Vec2 pa = a->getParent()->convertToWorldSpace(a->getPosition());
        engine::Vec2 pb = b->getParent()->convertToWorldSpace(b->getPosition());
        // A half of 20 compares 41 by 41 = 1681 pixels, so the limit of 2000 used below asks for
        // an average difference of a little over 1 per pixel.
        for (int dy = -half; dy <= half; ++dy) {
            for (int dx = -half; dx <= half; ++dx) {
                SDL_Color ca = at(static_cast<int>(pa.x) + dx, static_cast<int>(pa.y) + dy);
                SDL_Color cb = at(static_cast<int>(pb.x) + dx, static_cast<int>(pb.y) + dy);
                sum += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
            }
        }
        return sum;
    }

private:
    SDL_Surface* surface_;
};

TEST_F(ShowcaseScreenshotTest, EveryBubbleTextAndTitleDrawsVisiblePixels) {
    auto* scene = engine::Scene::create();
    auto* backdrop = engine::ui::Panel::create();
    backdrop->setContentSize(scene->getContentSize());
    backdrop->setBackGroundColorType(engine::ui::Panel::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(kBackground);
    scene->addChild(backdrop);
    placeBubbles(backdrop);
    placeTexts(backdrop);
    placeTitles(backdrop);
    runScene(scene);
    stepSeconds(0.25f);  // the power balls have turned a quarter

    SDL_Surface* shot = engine::renderRunningScene();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 640);
    ASSERT_EQ(shot->h, 1136);
    // Pixels reads four bytes per pixel in the order R, G, B, A, so the shot is converted first.
    // The original is freed before the result is checked, so a failed conversion does not leak it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    const std::string png = std::string(BUBBLE_BINARY_DIR) + "/showcase.png";
    EXPECT_EQ(IMG_SavePNG(rgba, png.c_str()), 0) << IMG_GetError();
    Pixels pixels(rgba);

    // The frame of corner pixels is the backdrop, so "not background" below means drawn.
    EXPECT_TRUE(Pixels::isBackground(pixels.at(2, 2)));
    EXPECT_TRUE(Pixels::isBackground(pixels.at(637, 1133)));

    for (const Placed& bubble : bubbles_) {
        engine::Vec2 centre = bubble.node->getPosition();
        int visible = 0;
        // Samples five points across the middle, at -12, -6, 0, 6 and 12. Four have to be drawn,
        // so one may happen to match the backdrop.
        for (int d = -12; d <= 12; d += 6) {
            visible += Pixels::isBackground(
                           pixels.at(static_cast<int>(centre.x) + d, static_cast<int>(centre.y)))
                           ? 0
                           : 1;
        }
        EXPECT_GE(visible, 4) << bubble.what << " at " << centre.x << "," << centre.y;
    }
    // The ice overlay and the mark change how a bubble looks.
    const std::size_t typeCount = std::size(kTypes);
    // The list holds 15 plain bubbles, then 15 iced, then 6 marked. Type 3 is therefore at 2
    // plain, at 17 iced and at 32 marked.
    for (std::size_t i = 0; i < typeCount; ++i) {
        EXPECT_GT(pixels.difference(bubbles_[i].node, bubbles_[typeCount + i].node, 20), 2000)
            << "iced " << bubbles_[i].what << " looks the same as the plain one";
    }
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_GT(
            pixels.difference(bubbles_[typeCount + i].node, bubbles_[2 * typeCount + i].node, 20),
            2000)
            << "marked " << bubbles_[i].what << " looks the same as the iced one";
    }
    for (const Placed& text : texts_) {
        ASSERT_GT(text.node->getContentSize().width, 100.0f) << text.what;
        double share = pixels.coverage(text.node);
        EXPECT_GT(share, 0.08) << text.what;
        EXPECT_LT(share, 0.9) << text.what << " is a solid block, not glyphs";
    }
    for (const Placed& title : titles_) {
        ASSERT_GT(title.node->getContentSize().width, 100.0f) << title.what << " did not load";
        EXPECT_GT(pixels.coverage(title.node), 0.2) << title.what;
    }
    SDL_FreeSurface(rgba);
}

}  // namespace
