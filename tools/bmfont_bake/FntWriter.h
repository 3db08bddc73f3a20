#pragma once

#include <string>

#include "FontRecipe.h"
#include "GlyphBaker.h"

// Writes the BMFont text descriptor of a baked font; the page is named by its file name only,
// since readers look for it beside the .fnt.
bool writeFnt(const std::string& path, const GlyphBaker& baked, const FontRecipe& recipe,
              const std::string& pageFile);
