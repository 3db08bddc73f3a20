#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a bitmap font looks like, read from its JSON recipe in assets/fonts. The font file
// itself is found by the build ("fonts" lists the candidates) and passed on the command line.
struct FontRecipe {
    struct Rgba {
        std::uint8_t r = 255;
        std::uint8_t g = 255;
        std::uint8_t b = 255;
        std::uint8_t a = 255;
    };

    int size = 36;                 // point size handed to the TrueType renderer
    std::vector<char32_t> glyphs;  // code points to bake, in recipe order, no repeats
    Rgba fill;                     // glyph colour at the top of the line
    Rgba fillBottom;               // ... and at the bottom (same as fill for a flat look)
    int outline = 0;               // outline thickness in pixels, 0 for none
    Rgba outlineColor{0, 0, 0, 255};
    int spacing = 2;  // empty pixels between glyphs on the page
    int pageWidth = 256;

    // False with a message on stderr for unreadable or inconsistent recipes.
    static bool load(const std::string& path, FontRecipe& out);
    static bool parseColor(const std::string& text, Rgba& out);
};
