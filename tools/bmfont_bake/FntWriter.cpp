/*
 * Turns a finished GlyphBaker result and its recipe into BMFont text: info, common and page lines,
 * then one char line per glyph in baking order. The page size comes from the baked surface, so
 * bake must have succeeded first; until then page() is null.
 */
#include "FntWriter.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>

bool writeFnt(const std::string& path, const GlyphBaker& baked, const FontRecipe& recipe,
              const std::string& pageFile) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "info face=\"" << baked.face() << "\" size=" << recipe.size
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        << " spacing=" << recipe.spacing << "," << recipe.spacing << " outline=" << recipe.outline
        << "\n";
    out << "common lineHeight=" << baked.lineHeight() << " base=" << baked.base()
        << " scaleW=" << baked.page()->w << " scaleH=" << baked.page()->h << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << baked.glyphs().size() << "\n";
    for (const GlyphBaker::Glyph& g : baked.glyphs()) {
        out << "char id=" << static_cast<unsigned long>(g.id) << " x=" << g.x << " y=" << g.y
            << " width=" << g.width << " height=" << g.height << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // Closing flushes the buffered text, so this one test covers a failed open, a failed write and
    // a failed flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bmfont_bake: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
