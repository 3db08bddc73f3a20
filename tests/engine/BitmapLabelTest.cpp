/*
 * Checks bitmap font parsing and label layout with a small font whose metrics allow every expected
 * size and position to be worked out by hand. Before each label test the fixture writes the font
 * text and a white page picture into a temporary folder, and it empties the font and texture
 * caches afterwards. Label tests read the content size, the placed glyph boxes or the quads caught
 * by a recording renderer. Parser tests pass broken text straight to createFromText and expect
 * null plus a log line.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/EngineHarness.h"
#include "engine/RecordingRenderer.h"
#include "engine/resource/BitmapFont.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"

using engine::BitmapFont;
using engine::BitmapLabel;
using engine::Rect;
using engine::Size;

namespace {

// Three glyphs and one kerning pair; line height 24.
constexpr const char* kFont =
    "info face=\"Test Face\" size=20 bold=0 charset=\"\"\n"
    "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=16 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=8 height=16 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

class BitmapLabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fonts are cached by path and failed loads are remembered, so an entry left under the
        // same path would hide the file written below.
        BitmapFont::purgeCache();
        fntPath = folder.file("test.fnt");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a label can load it.
        std::ofstream(fntPath) << kFont;
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
        ASSERT_NE(page, nullptr);
        // All bits set is opaque white in whatever order the channels are stored.
        SDL_FillRect(page, nullptr, 0xFFFFFFFF);
        ASSERT_EQ(IMG_SavePNG(page, folder.file("test.png").c_str()), 0);
        SDL_FreeSurface(page);
    }
    void TearDown() override {
        BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
    // Holds the font and its page side by side, because the page line names the picture without a
    // folder.
    harness::TempFolder folder;
    std::string fntPath;
};

struct SizeCase {
    const char* text;
    Size expected;
};

// Width is the widest line's sum of advances plus kerning, and height is 24 per line: "AB\nA"
// gives max(12 - 2 + 9, 12) = 19 by 2 x 24 = 48. The euro row expects 19 and not 21, so the A-B
// kerning still applies across a skipped character. Empty text has no line at all, hence height 0.
TEST_F(BitmapLabelTest, ContentSizeComesFromGlyphMetrics) {
    const SizeCase cases[] = {
        {"A", {12, 24}},
        {"AB", {19, 24}},      // 12 + kerning -2 + 9
        {"BA", {21, 24}},      // no kerning that way round
        {"A B", {27, 24}},     // the space advances without drawing
        {"AB\nA", {19, 48}},   // widest line, two lines
        {"A\n\nA", {12, 72}},  // an empty line still takes its height
        {"A\xE2\x82\xAC"
         "B",
         {19, 24}},  // the euro sign is not in the font: skipped
        {"", {0, 0}},
    };
    BitmapLabel* label = BitmapLabel::create("", fntPath);
    ASSERT_NE(label->getFont(), nullptr);
    // One label serves all rows, so each setString must also replace the layout left by the row
    // before.
    for (const SizeCase& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.expected) << '"' << c.text << '"';
        // The text comes back unchanged, including the bytes of a character that the font lacks.
        EXPECT_EQ(label->getString(), c.text);
    }
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

// Vertical positions grow upwards while yoffset counts down from the top of the line, so a glyph's
// bottom is the line top - yoffset - height. For the first line that is 76 + 48 - 4 - 16 = 104,
// and for the second, 24 lower, 80.
TEST_F(BitmapLabelTest, GlyphsAreDrawnFromTheirPageRectangles) {
    auto* scene = engine::Scene::create();
    BitmapLabel* label = BitmapLabel::create("AB\nB", fntPath);
    label->setPosition(100, 100);
    scene->addChild(label);
    runScene(scene);
    harness::RecordingRenderer renderer;
    scene->visit(renderer, engine::AffineTransform::identity(), 255);
    // Fatal on a mismatch, because the checks below index the first three quads.
    ASSERT_EQ(renderer.quads.size(), 3u);
    // The box is 19 x 48 around (100, 100): its lower left corner is at (90.5, 76).
    EXPECT_EQ(renderer.quads[0].source, Rect(0, 0, 10, 16));
    EXPECT_EQ(renderer.quads[0].bounds(), Rect(90.5f + 1, 76 + 48 - 4 - 16, 10, 16));
    EXPECT_EQ(renderer.quads[1].source, Rect(10, 0, 8, 16));
    // B starts at 12 - 2 = 10: the advance of A, less the kerning, with an xoffset of 0.
    EXPECT_EQ(renderer.quads[1].bounds(), Rect(90.5f + 10, 76 + 48 - 4 - 16, 8, 16));
    EXPECT_EQ(renderer.quads[2].bounds(), Rect(90.5f, 76 + 24 - 4 - 16, 8, 16));
}

// The lines are 19 and 12 wide, so the short one has 7 to spare. Right alignment puts all 7 in
// front of it and centring puts half, 3.5; the final + 1 in each expectation is the xoffset of A.
TEST_F(BitmapLabelTest, AlignmentShiftsShortLines) {
    BitmapLabel* label = BitmapLabel::create("AB\nA", fntPath);
    label->setAlignment(BitmapLabel::Alignment::RIGHT);
    // The second line's A starts where the 12-point line would start if right-aligned at 19.
    EXPECT_FLOAT_EQ(label->getPlacedGlyphs().back().quad.getMinX(), 19 - 12 + 1);
    label->setAlignment(BitmapLabel::Alignment::CENTER);
    EXPECT_FLOAT_EQ(label->getPlacedGlyphs().back().quad.getMinX(), 3.5f + 1);
}

// In the font text the line for id 66 ends in \r\n and the others in \n, so the glyph count also
// shows that both endings are read. The space counts as a glyph although its rectangle is empty.
TEST_F(BitmapLabelTest, FontIsParsedOnceAndKeepsItsMetrics) {
    BitmapFont* font = BitmapFont::getOrLoad(fntPath);
    ASSERT_NE(font, nullptr);
    // The same pointer for the same path shows that the second call reuses the loaded font.
    EXPECT_EQ(BitmapFont::getOrLoad(fntPath), font);
    EXPECT_EQ(font->getFace(), "Test Face");
    EXPECT_EQ(font->getGlyphCount(), 3u);
    EXPECT_FLOAT_EQ(font->getBase(), 20);
    EXPECT_FLOAT_EQ(font->getKerning('A', 'B'), -2);
    EXPECT_NE(font->getPageTexture(0), nullptr);
    // The font has one page, so index 1 is past the end and must give null.
    EXPECT_EQ(font->getPageTexture(1), nullptr);
}

TEST_F(BitmapLabelTest, MissingFontOrPageGivesAnEmptyLabelLoggedOnce) {
    // Must exist before the first create, since the load failure is logged during that call.
    harness::LogCapture logs;
    BitmapLabel* label = BitmapLabel::create("AB", folder.file("absent.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(logs.count("FONT: cannot read"), 1u);
    // The failure is remembered: later labels with the same font add no log lines.
    std::size_t lines = logs.lines().size();
    // Gives the font two chances to be looked up again, once in create and once in setString;
    // neither may log.
    BitmapLabel::create("AB", folder.file("absent.fnt"))->setString("B");
    EXPECT_EQ(logs.lines().size(), lines);

    // Swaps the 8 characters of "test.png" for a name of the same length that is never written, so
    // the font still parses and just its page is missing.
    std::ofstream(folder.file("nopage.fnt"))
        << std::string(kFont).replace(std::string(kFont).find("test.png"), 8, "gone.png");
    BitmapLabel* pageless = BitmapLabel::create("AB", folder.file("nopage.fnt"));
    EXPECT_EQ(pageless->getContentSize(), Size(19, 24)) << "metrics still lay the text out";
    harness::RecordingRenderer renderer;
    pageless->visit(renderer, engine::AffineTransform::identity(), 255);
    EXPECT_TRUE(renderer.quads.empty());
}

// The what text labels failures and also supplies the gtest case name.
struct BrokenCase {
    const char* what;
    std::string text;
};

class BitmapFontBrokenTest : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BitmapFontBrokenTest, IsRejectedWithALogLine) {
    harness::LogCapture logs;
    EXPECT_EQ(BitmapFont::createFromText(GetParam().text, "broken.fnt"), nullptr)
        << GetParam().what;
    // At least one line, not exactly one, because a broken text may be reported more than once.
    EXPECT_GE(logs.count("FONT:"), 1u) << GetParam().what;
}

const std::string kGood(kFont);

// "Truncated inside a char line" keeps 20 characters from "char id=66", which ends after "y=0 "
// and so loses the width, height and advance. "Fewer chars than counted" leaves one char line
// under count=3. The binary case passes its length, 11, because construction from a plain literal
// would stop at the first zero byte. Case names must be unique in gtest, so each what needs its
// own wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontBrokenTest,
    ::testing::Values(
        BrokenCase{"empty", ""}, BrokenCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        BrokenCase{"no common line",
                   "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 "
                   "height=1 xadvance=1\n"},
        BrokenCase{"truncated inside a char line", kGood.substr(0, kGood.find("char id=66") + 20)},
        BrokenCase{"fewer chars than counted", kGood.substr(0, kGood.find("char id=66"))},
        BrokenCase{"unclosed quote", "common lineHeight=24\npage id=0 file=\"a.png\n"},
        BrokenCase{"zero line height",
                   "common lineHeight=0 pages=1\npage id=0 file=\"a.png\"\n"
                   "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n"},
        BrokenCase{"negative width",
                   "common lineHeight=9 pages=1\npage id=0 file=\"a.png\"\n"
                   "char id=65 x=0 y=0 width=-4 height=1 xadvance=1\n"},
        BrokenCase{"number that is not one",
                   "common lineHeight=9\npage id=0 file=\"a.png\"\n"
                   "char id=65 x=0 y=zero width=1 height=1 xadvance=1\n"},
        BrokenCase{"code point out of range",
                   "common lineHeight=9\npage id=0 file=\"a.png\"\n"
                   "char id=99999999 x=0 y=0 width=1 height=1 xadvance=1\n"},
        BrokenCase{"page count out of range", "common lineHeight=9 pages=100000\n"},
        BrokenCase{"no page",
                   "common lineHeight=9\nchar id=65 x=0 y=0 width=1 height=1 "
                   "xadvance=1\n"},
        BrokenCase{"no glyphs", "common lineHeight=9\npage id=0 file=\"a.png\"\n"}),
    [](const auto& info) { return harness::caseName(info.param.what); });

}  // namespace
