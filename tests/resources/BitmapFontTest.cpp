#include <SDL.h>

#include <string>

#include "ResourceFolderTest.h"
#include "engine/resource/BitmapFont.h"
#include "engine/resource/Texture.h"

// The bitmap fonts as the game's labels read them: every glyph the labels (and the ice mark)
// need is on the page, drawn in a light fill inside a dark outline. The step-count font shows
// counts, pop-ups and the mark; the score font the game screen's score and bones.
TEST_F(ResourceFolderTest, BitmapFontsHaveEveryGlyphOnTheirPage) {
    struct Font {
        const char* file;
        const char* glyphs;
    };
    for (const Font& f : {Font{"common/font/battlestepcount.fnt", "0123456789,/?+x:-"},
                          Font{"common/font/bubble_score.fnt", "0123456789,/"}}) {
        SCOPED_TRACE(f.file);
        engine::BitmapFont* font = engine::BitmapFont::getOrLoad(f.file);
        ASSERT_NE(font, nullptr);
        engine::Texture* page = font->getPageTexture(0);
        ASSERT_NE(page, nullptr) << "the page did not load through the reader";
        EXPECT_GE(font->getLineHeight(), 36.0f);
        EXPECT_GT(font->getBase(), 0.0f);
        EXPECT_LE(font->getBase(), font->getLineHeight());

        SDL_Surface* s = page->getSurface();
        for (char c : std::string(f.glyphs)) {
            SCOPED_TRACE(std::string(1, c));
            const engine::BitmapFont::Glyph* glyph = font->getGlyph(static_cast<unsigned char>(c));
            ASSERT_NE(glyph, nullptr);
            const int x = static_cast<int>(glyph->rect.origin.x);
            const int y = static_cast<int>(glyph->rect.origin.y);
            const int w = static_cast<int>(glyph->rect.size.width);
            const int h = static_cast<int>(glyph->rect.size.height);
            ASSERT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= s->w && y + h <= s->h);
            EXPECT_GT(glyph->xAdvance, 0.0f);
            EXPECT_LE(glyph->yOffset + h, font->getLineHeight());

            int light = 0;
            int dark = 0;
            for (int row = y; row < y + h; ++row) {
                const auto* p = static_cast<const Uint8*>(s->pixels) + row * s->pitch;
                for (int col = x; col < x + w; ++col) {
                    const Uint8* px = p + col * 4;
                    if (px[3] == 255) {
                        const int luma = (px[0] * 3 + px[1] * 6 + px[2]) / 10;
                        light += luma > 200 ? 1 : 0;
                        dark += luma < 90 ? 1 : 0;
                    }
                }
            }
            EXPECT_GT(light, 0) << "no fill";
            EXPECT_GT(dark, light / 2) << "no outline around the fill";
        }
    }
}
