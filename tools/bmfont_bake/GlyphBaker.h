#pragma once

#include <string>
#include <vector>

#include "FontRecipe.h"

struct SDL_Surface;

// Renders the recipe's glyphs with SDL2_ttf (fill over outline), trims each to its visible
// pixels and packs them onto one RGBA page.
class GlyphBaker {
public:
    struct Glyph {
        char32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xoffset = 0;
        int yoffset = 0;
        int xadvance = 0;
    };

    GlyphBaker() = default;
    ~GlyphBaker();
    GlyphBaker(const GlyphBaker&) = delete;
    GlyphBaker& operator=(const GlyphBaker&) = delete;

    bool bake(const std::string& fontPath, const FontRecipe& recipe);

    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    SDL_Surface* page() const { return page_; }
    const std::string& face() const { return face_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }

private:
    std::vector<Glyph> glyphs_;
    SDL_Surface* page_ = nullptr;
    std::string face_;
    int lineHeight_ = 0;
    int base_ = 0;
};
