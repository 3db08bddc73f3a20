/*
 * Opens the real font file of each language with SDL_ttf and checks that it can draw that
 * language's texts. One test splits the column into code points and asks the font for each glyph;
 * the other renders the game name and counts solid pixels. The fixture is parameterised by
 * language: the library is started once for the suite, while the font is opened and closed around
 * each test.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/BubbleLanguage.h"
#include "text/TextTable.h"

namespace {

// Decodes UTF-8 into code points; a broken sequence yields U+FFFD, which no font of ours has,
// so a typo in the table shows up as a missing glyph.
std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead
        // before it.
        int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        // The negative case must be tested first, because adding -1 to the unsigned index would
        // wrap. Only one byte is skipped after a break, so a sequence cut short at the end can
        // yield several U+FFFD.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask keeps the payload bits of the lead byte. For E4 B8 AA two bytes follow,
        // so the mask is 0x0F and leaves 4; adding 0x38 and then 0x2A, six bits at a time, gives
        // U+4E2A.
        std::uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The name becomes the end of the test's name, where GoogleTest accepts letters, digits and
// underscores, hence no space or hyphen.
struct Language {
    const char* name;
    int code;
};

constexpr Language kLanguages[] = {
    {"English", 0}, {"Chinese", 1}, {"ChineseTW", 19}, {"Korean", 8}, {"Japanese", 9}};

class FontCoverage : public ::testing::TestWithParam<Language> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        path_ =
            std::string(BUBBLE_BINARY_DIR) + "/res/" + BubbleLanguage::fontFileFor(GetParam().code);
        font_ = TTF_OpenFont(path_.c_str(), 32);
        ASSERT_NE(font_, nullptr) << path_ << ": " << TTF_GetError();
    }
    void TearDown() override {
        // TearDown runs even when the ASSERT in SetUp has failed, and then there is no font to
        // close.
        if (font_ != nullptr) {
            TTF_CloseFont(font_);
        }
    }

    std::string path_;
    TTF_Font* font_ = nullptr;
};

TEST_P(FontCoverage, EveryCharacterOfTheColumnHasAGlyph) {
    TextColumn column = BubbleLanguage::columnFor(GetParam().code);
    int checked = 0;
    for (const BUBBLE_TEXT& row : TextTable::rows()) {
        for (std::uint32_t cp : codePoints(TextTable::text(row, column))) {
            // A newline separates lines and is never drawn, so the font needs no glyph for it.
            if (cp == '\n') {
                continue;
            }
            EXPECT_TRUE(TTF_GlyphIsProvided32(font_, cp))
                << row.key << ": U+" << std::hex << cp << " missing from " << path_;
            ++checked;
        }
    }
    // Guards against passing on an empty table or column, where the loops would check nothing.
    EXPECT_GT(checked, 100);
}

TEST_P(FontCoverage, GameNameRendersVisiblePixels) {
    std::string name = BubbleLanguage::textFor("TEXT_GAME_NAME", GetParam().code);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font_, name.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ASSERT_NE(rendered, nullptr) << TTF_GetError();
    // In RGBA32 the alpha is the fourth byte of each pixel on either byte order, which the count
    // below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    ASSERT_NE(rgba, nullptr);
    int opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch and not by width, since a surface may pad its rows.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            opaque += row[x * 4 + 3] > 128 ? 1 : 0;
        }
    }
    int area = rgba->w * rgba->h;
    SDL_FreeSurface(rgba);
    // Two lines of 32 px glyphs leave well over a few hundred solid pixels.
    EXPECT_GT(opaque, 400);
    // A solid block would also pass the lower limit, so some of the area must stay clear.
    EXPECT_LT(opaque, area);
}

INSTANTIATE_TEST_SUITE_P(Languages, FontCoverage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
