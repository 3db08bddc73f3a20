/*
 * Checks that the bitmap font widget has the size of a plain label with the same text and font,
 * and draws its glyphs at the widget's position and in its colour. The fixture writes a small font
 * and its page image to disk, so the tests know which glyphs exist. One test compares the widget
 * with a label and with the quads recorded while drawing; the other covers a font file that does
 * not exist.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/TempFolder.h"
#include "engine/resource/BitmapFont.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextBMFont.h"

using engine::ui::TextBMFont;

namespace {

// A two-glyph bitmap font with a white 32 x 32 page, written into a temporary folder.
class TextBMFontTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fnt = (folder / "digits.fnt").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test loads the file. Ids 49 and 50 are the character codes of "1" and "2".
        std::ofstream(fnt) << "info face=\"Digits\" size=20\n"
                              "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n"
                              "page id=0 file=\"digits.png\"\n"
                              "chars count=2\n"
                              "char id=49 x=0 y=0 width=10 height=16 xoffset=1 yoffset=4 "
                              "xadvance=12 page=0 chnl=15\n"
                              "char id=50 x=10 y=0 width=8 height=16 xoffset=0 yoffset=4 "
                              "xadvance=9 page=0 chnl=15\n";
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        // With every bit set the page is opaque white whatever the channel order.
        SDL_FillRect(page, nullptr, 0xFFFFFFFF);
        ASSERT_EQ(IMG_SavePNG(page, (folder / "digits.png").c_str()), 0);
        SDL_FreeSurface(page);
    }
    // The texture cache outlives the test, so the page must not stay in it after its folder is
    // removed.
    void TearDown() override {
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }

    // Must stay declared above `folder`, whose initialiser reads its path.
    harness::TempFolder tempFolder;
    std::filesystem::path folder{tempFolder.path()};
    std::string fnt;
};

TEST_F(TextBMFontTest, SizeAndGlyphsAreTheLabelsDrawnInTheWidgetsPlace) {
    TextBMFont* text = TextBMFont::create("12", fnt);
    ASSERT_NE(text, nullptr);
    engine::BitmapLabel* reference = engine::BitmapLabel::create("12", fnt);
    EXPECT_EQ(text->getContentSize(), reference->getContentSize());
    EXPECT_GT(text->getContentSize().width, 0);
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    auto* scene = engine::Scene::create();
    text->setPosition(300, 400);
    text->setColor({255, 0, 0});
    scene->addChild(text);
    runScene(scene);
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    auto quads = renderer.textured();
    ASSERT_EQ(quads.size(), 2u);
    const engine::Size size = text->getContentSize();
    // The anchor is the middle of the widget, so half the size is taken off the position to reach
    // the lower left corner.
    const float left = 300 - size.width / 2;
    const float bottom = 400 - size.height / 2;
    // Each glyph sits where the label places it, moved to the widget's lower left corner.
    const auto& placed = text->getLabel()->getPlacedGlyphs();
    ASSERT_EQ(placed.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(quads[i].corners[0].x, left + placed[i].quad.getMinX());
        EXPECT_FLOAT_EQ(quads[i].corners[0].y, bottom + placed[i].quad.getMinY());
        EXPECT_EQ(quads[i].color, (engine::Color4B{255, 0, 0, 255}));
    }

    text->setString("1");
    EXPECT_EQ(text->getString(), "1");
    EXPECT_LT(text->getContentSize().width, size.width);
}

// A missing font still gives a usable widget: it keeps its string and has zero size, so callers
// need no null check for this case.
TEST_F(TextBMFontTest, MissingFontIsEmpty) {
    TextBMFont* text = TextBMFont::create("12", (folder / "none.fnt").string());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), engine::Size());
    EXPECT_EQ(text->getString(), "12");
}

}  // namespace
