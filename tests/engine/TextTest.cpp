/*
 * Checks how a Text label measures, renders and draws. The fixture points the file lookup at the
 * built resources, and the tests then read either a label's rendered texture and content size or
 * the quads that a RecordingRenderer collects from Director::drawScene. Comparing texture pointers
 * tells whether a label rendered again, and reading the surface's alpha tells where the glyphs
 * landed. A label must be in a running scene before its quads can be checked. The file lookup,
 * font cache and log sink are shared by the process, so the fixture puts them back after each
 * test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/FontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::ui::Text;

namespace {

// Relative to the res folder that SetUp adds to the search paths.
const char* const kFont = "common/font/Cloudy With a Chance of Love.ttf";

class TextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().addSearchPath(BUBBLE_BINARY_DIR "/res");
        // The sink captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // A fatal failure in SetUp makes gtest skip the test body, so missing resources give this
        // one message instead of a row of size mismatches.
        ASSERT_TRUE(engine::FileUtils::getInstance().isFileExist(kFont))
            << "the resource build puts the fonts into res/";
    }
    void TearDown() override {
        engine::setLogSink({});
        // The cache outlives the fixture: fonts loaded or missed in one test must not decide the
        // result of the next.
        engine::FontCache::getInstance().removeAll();
        engine::FileUtils::getInstance().resetForTests();
        EngineTest::TearDown();
    }

    // Leftmost column holding an opaque pixel in the rows [top, bottom) of the rendered text.
    static int firstInkColumn(const Text* text, int top, int bottom) {
        // The label must have rendered: an empty string or a missing font leaves no texture to
        // read.
        SDL_Surface* surface = text->getRenderedTexture()->getSurface();
        // The width is one past the last column, so it also stands for "no ink in these rows".
        int best = surface->w;
        for (int y = top; y < bottom; ++y) {
            // Rows lie pitch bytes apart, which can be more than four times the width when the
            // surface pads them.
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                // Alpha is the fourth byte of a pixel, so x = 2 reads byte 11 of the row. The
                // threshold skips the faint edge pixels of smoothed glyphs.
                if (row[x * 4 + 3] > 128) {
                    best = std::min(best, x);
                    break;
                }
            }
        }
        return best;
    }

    std::vector<std::string> logs;
};

TEST_F(TextTest, SizeFollowsTextLinesAndFontSize) {
    Text* one = Text::create("Hello", kFont, 30);
    Text* two = Text::create("Hello\nHello", kFont, 30);
    Text* big = Text::create("Hello", kFont, 60);
    // A copy, since the label itself is emptied further down.
    const engine::Size a = one->getContentSize();
    EXPECT_GT(a.width, 20);
    EXPECT_GT(a.height, 20);
    EXPECT_FLOAT_EQ(two->getContentSize().width, a.width);
    EXPECT_GT(two->getContentSize().height, a.height * 1.5f);
    EXPECT_GT(big->getContentSize().width, a.width * 1.5f);
    EXPECT_EQ(one->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // An empty string is a valid state, with a zero size and no texture at all.
    one->setString("");
    EXPECT_EQ(one->getContentSize(), engine::Size());
    EXPECT_EQ(one->getRenderedTexture(), nullptr);
}

TEST_F(TextTest, RendersAgainOnlyWhenTextFontOrSizeChange) {
    Text* text = Text::create("Score", kFont, 24);
    const engine::Texture* first = text->getRenderedTexture();
    ASSERT_NE(first, nullptr);
    // Neither colour is part of the rendered picture, as both are applied when drawing, and
    // setting the same string again changes nothing. The texture must stay the same object.
    text->setTextColor({255, 0, 0, 255});
    text->setString("Score");
    text->setColor({10, 20, 30});
    EXPECT_EQ(text->getRenderedTexture(), first);

    struct Change {
        const char* name;
        void (*apply)(Text*);
    };
    const Change changes[] = {
        {"text", [](Text* t) { t->setString("Level"); }},
        {"size", [](Text* t) { t->setFontSize(30); }},
        {"font", [](Text* t) { t->setFontName("common/font/1.ttf"); }},
    };
    // The changes add up on one label: the size row renders "Level" at 30, and the font row starts
    // from that. The texture to compare with is therefore read anew in each round.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const engine::Texture* before = text->getRenderedTexture();
        c.apply(text);
        EXPECT_NE(text->getRenderedTexture(), before);
        // Null would also differ from the old texture, so the check above cannot tell a new
        // rendering from a lost one.
        EXPECT_NE(text->getRenderedTexture(), nullptr);
    }
}

TEST_F(TextTest, MissingFontLogsOnceAndDrawsNothing) {
    auto* scene = engine::Scene::create();
    Text* a = Text::create("Hi", "common/font/none.ttf", 20);
    const std::size_t linesAfterFirst = logs.size();
    EXPECT_GE(linesAfterFirst, 1u);
    for (const auto& line : logs) EXPECT_NE(line.find("none.ttf"), std::string::npos) << line;
    // Later labels and texts in the same missing font add no lines.
    Text* b = Text::create("Ho", "common/font/none.ttf", 20);
    // A new string needs the glyphs again, so this goes back to the missing font without logging
    // it a second time.
    a->setString("Hey");
    EXPECT_EQ(logs.size(), linesAfterFirst) << ::testing::PrintToString(logs);
    scene->addChild(a);
    scene->addChild(b);
    runScene(scene);
    EXPECT_EQ(a->getContentSize(), engine::Size());
    EXPECT_EQ(b->getContentSize(), engine::Size());
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    // The recorder also keeps coloured quads and clips, so an empty list means that nothing of any
    // kind was drawn.
    EXPECT_TRUE(renderer.calls.empty());
}

// A font file that is not there at first (a browser fetches the large one after the start):
// once it is, the texts and button titles that waited for it show; the others keep theirs.
TEST_F(TextTest, TextsWaitingForALateFontShowOnceItArrives) {
    harness::TempFolder folder;
    engine::FileUtils::getInstance().addSearchPath(folder.path());
    const char* const late = "late.ttf";
    auto* scene = engine::Scene::create();
    // Puts the labels one level below the scene, so the later call has to descend the tree to find
    // them.
    auto* panel = engine::Node::create();
    scene->addChild(panel);
    Text* waiting = Text::create("Hi", late, 20);
    Text* drawn = Text::create("Go", kFont, 20);
    // Has nothing to show even with its font present, so it must still have no texture at the end.
    Text* blank = Text::create("", late, 20);
    auto* button = engine::ui::Button::create();
    button->setTitleFontName(late);
    button->setTitleText("Ok");
    // The element type is spelled out because the list mixes Text and Button pointers, from which
    // no common type is deduced.
    for (engine::Node* node : std::vector<engine::Node*>{waiting, drawn, blank, button})
        panel->addChild(node);
    runScene(scene);
    ASSERT_EQ(waiting->getRenderedTexture(), nullptr);
    ASSERT_EQ(button->getTitleRenderer()->getRenderedTexture(), nullptr);
    const engine::Texture* drawnBefore = drawn->getRenderedTexture();

    // Puts a real font's bytes under the awaited name, in a folder that is already on the search
    // paths.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeDataToFile(
        engine::FileUtils::getInstance().getDataFromFile(kFont), folder.file(late)));
    // Must come before rendering again, or the remembered failure would still answer for the late
    // font.
    engine::FontCache::getInstance().forgetFailures();
    Text::renderTextsWithoutGlyphs(*scene);
    ASSERT_NE(waiting->getRenderedTexture(), nullptr);
    EXPECT_GT(waiting->getContentSize().width, 0);
    EXPECT_NE(button->getTitleRenderer()->getRenderedTexture(), nullptr);
    EXPECT_EQ(drawn->getRenderedTexture(), drawnBefore);
    EXPECT_EQ(blank->getRenderedTexture(), nullptr);
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    EXPECT_EQ(renderer.textured().size(), 3u) << "the text, the title and the one drawn before";
}

TEST_F(TextTest, DrawsWithTextColourTintAndOpacity) {
    auto* scene = engine::Scene::create();
    Text* text = Text::create("Go", kFont, 40);
    text->setTextColor({200, 100, 50, 255});
    text->setColor({255, 128, 255});
    text->setOpacity(128);
    text->setPosition(320, 568);
    scene->addChild(text);
    runScene(scene);
    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    auto quads = renderer.textured();
    ASSERT_EQ(quads.size(), 1u);
    // Text colour times tint, per channel over 255: red 200 * 255 / 255 = 200, green 100 * 128 /
    // 255 = 50, blue 50 * 255 / 255 = 50. The opacity of 128 becomes the alpha.
    EXPECT_EQ(quads[0].color, (engine::Color4B{200, 50, 50, 128}));
    const engine::Size size = text->getContentSize();
    // The anchor is the middle by default, so the quad reaches half the size to each side of the
    // position.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 320 - size.width / 2);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 568 + size.height / 2);
}

// The rim is drawn first in its own colour, the text centred on it; the label grows by the rim.
TEST_F(TextTest, OutlineDrawsARimUnderTheText) {
    auto* scene = engine::Scene::create();
    Text* text = Text::create("Go", kFont, 40);
    // Measured before the outline is switched on, as the base for the growth and for the return to
    // it.
    const engine::Size plain = text->getContentSize();
    text->enableOutline({90, 40, 10, 255}, 3);
    text->setTextColor({255, 255, 255, 255});
    text->setOpacity(128);
    text->setPosition(320, 568);
    scene->addChild(text);
    runScene(scene);
    const engine::Size rimmed = text->getContentSize();
    // A rim of 3 on both sides adds 6 to each dimension.
    EXPECT_FLOAT_EQ(rimmed.width, plain.width + 6);
    EXPECT_FLOAT_EQ(rimmed.height, plain.height + 6);
    ASSERT_NE(text->getRenderedOutline(), nullptr);

    RecordingRenderer renderer;
    engine::Director::getInstance()->drawScene(renderer);
    auto quads = renderer.textured();
    ASSERT_EQ(quads.size(), 2u);
    // The opacity fades the rim as well as the text, so both quads carry alpha 128.
    EXPECT_EQ(quads[0].color, (engine::Color4B{90, 40, 10, 128}));
    EXPECT_EQ(quads[1].color, (engine::Color4B{255, 255, 255, 128}));
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 320 - rimmed.width / 2);
    // The text quad starts 3 inside the rim's quad, which keeps the glyphs in the middle of it.
    EXPECT_FLOAT_EQ(quads[1].corners[0].x, 320 - rimmed.width / 2 + 3);
    EXPECT_FLOAT_EQ(quads[1].corners[0].y, 568 - rimmed.height / 2 + 3);

    text->disableOutline();
    EXPECT_EQ(text->getRenderedOutline(), nullptr);
    EXPECT_EQ(text->getContentSize(), plain);
}

TEST_F(TextTest, AlignmentPlacesShortLines) {
    Text* text = Text::create("i\niiiiiiii", kFont, 40);
    // Half the height of a two-line label is the band of its first line, the short "i". The long
    // second line sets the width and so gives the short one room to move.
    const int lineHeight = static_cast<int>(text->getContentSize().height / 2);
    const int leftStart = firstInkColumn(text, 0, lineHeight);
    text->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
    const int centreStart = firstInkColumn(text, 0, lineHeight);
    text->setTextHorizontalAlignment(engine::ui::TextHAlignment::RIGHT);
    const int rightStart = firstInkColumn(text, 0, lineHeight);
    // The margin of 10 pixels rules out a rounding difference. With a label 100 wide and an "i" 10
    // wide, the starts would be near 0, 45 and 90.
    EXPECT_LT(leftStart + 10, centreStart);
    EXPECT_LT(centreStart + 10, rightStart);
}

// Spaces at the ends of a centred text's lines do not push its lines off the middle; the
// text reads back as it was set.
TEST_F(TextTest, CentredLinesAreCentredOnWhatShows) {
    // Has a space at the end of the first line and spaces at both ends of the second, so both
    // sides of a line are covered.
    Text* spaced = Text::create("exchange two \n other bubbles ", kFont, 30);
    Text* plain = Text::create("exchange two\nother bubbles", kFont, 30);
    for (Text* text : {spaced, plain})
        text->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
    // Equal sizes show that the outer spaces do not count towards the width either.
    EXPECT_EQ(spaced->getContentSize(), plain->getContentSize());
    const int line = static_cast<int>(plain->getContentSize().height / 2);
    EXPECT_EQ(firstInkColumn(spaced, 0, line), firstInkColumn(plain, 0, line));
    EXPECT_EQ(firstInkColumn(spaced, line, 2 * line), firstInkColumn(plain, line, 2 * line));
    EXPECT_EQ(spaced->getString(), "exchange two \n other bubbles ");
    // Left-aligned text keeps its spaces.
    for (Text* text : {spaced, plain})
        text->setTextHorizontalAlignment(engine::ui::TextHAlignment::LEFT);
    // Only the second line can show this: its leading space moves the ink right, while a trailing
    // space leaves the first column where it was.
    EXPECT_GT(firstInkColumn(spaced, line, 2 * line), firstInkColumn(plain, line, 2 * line));
}

}  // namespace
