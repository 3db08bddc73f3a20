/*
 * Reads a JSON recipe into a FontRecipe and checks it on the way. load parses the file, takes the
 * optional numbers and colours through small lambdas that leave the struct's defaults where a key
 * is absent, then decodes the mandatory glyph string into distinct code points. The first problem
 * ends the load with a message, and by then out may already hold some of the recipe's values.
 */
#include "FontRecipe.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Decodes UTF-8; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must lie inside the text. A
        // lone 0xC3 at the end gives 0 + 1 >= 1 and is refused before the loop reads past it.
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six low bits: C3 A9 starts as 0x03, and (0x03 << 6) |
            // 0x29 gives U+00E9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FontRecipe::parseColor(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts opaque because the seven-character form has no digits to fill it.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Takes two digits per channel after the '#': "#ff8000" is read at i = 1, 3 and 5, giving 255,
    // 128 and 0. The odd lengths accepted above keep text[i + 1] in bounds.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool FontRecipe::load(const std::string& path, FontRecipe& out) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    // An empty file passes this test and is refused by the parser below instead.
    if (!file) {
        std::fprintf(stderr, "bmfont_bake: cannot read %s\n", path.c_str());
        return false;
    }
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state off the call stack, so a deeply nested recipe
    // cannot exhaust it.
    doc.Parse<rapidjson::kParseIterativeFlag>(buffer.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "bmfont_bake: %s: not a JSON object (%s)\n", path.c_str(),
                     rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "bmfont_bake: %s: %s\n", path.c_str(), what);
        return false;
    };
    // An absent key counts as success and leaves the default; a wrong type or a value outside
    // lo..hi, both ends included, fails without touching value.
    auto readInt = [&](const char* key, int& value, int lo, int hi) {
        if (!doc.HasMember(key)) {
            return true;
        }
        if (!doc[key].IsInt() || doc[key].GetInt() < lo || doc[key].GetInt() > hi) {
            return false;
        }
        value = doc[key].GetInt();
        return true;
    };
    auto readColor = [&](const char* key, Rgba& value) {
        if (!doc.HasMember(key)) {
            return true;
        }
        return doc[key].IsString() && parseColor(doc[key].GetString(), value);
    };
    if (!readInt("size", out.size, 4, 512) || !readInt("outline", out.outline, 0, 32) ||
        !readInt("spacing", out.spacing, 0, 32) || !readInt("pageWidth", out.pageWidth, 16, 4096)) {
        return fail("size, outline, spacing and pageWidth must be integers in range");
    }
    if (!readColor("fill", out.fill) || !readColor("outlineColor", out.outlineColor)) {
        return fail("colours are written #rrggbb or #rrggbbaa");
    }
    // Must follow the reading of fill: a recipe without fillBottom then gets a flat colour rather
    // than a gradient towards the struct's default.
    out.fillBottom = out.fill;
    if (!readColor("fillBottom", out.fillBottom)) {
        return fail("colours are written #rrggbb or #rrggbbaa");
    }
    if (!doc.HasMember("glyphs") || !doc["glyphs"].IsString()) {
        return fail("\"glyphs\" (the characters to bake) is missing");
    }
    std::vector<char32_t> decoded;
    if (!decodeUtf8(doc["glyphs"].GetString(), decoded) || decoded.empty()) {
        return fail("\"glyphs\" is empty or not UTF-8");
    }
    out.glyphs.clear();
    // Keeps the first occurrence of each code point, so "ABA" becomes A, B and the glyph order
    // still follows the recipe.
    for (char32_t cp : decoded) {
        if (std::find(out.glyphs.begin(), out.glyphs.end(), cp) == out.glyphs.end()) {
            out.glyphs.push_back(cp);
        }
    }
    return true;
}
