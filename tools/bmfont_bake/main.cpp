// bmfont_bake RECIPE.json FONT.ttf|otf OUT.fnt OUT_PAGE.png
// Bakes the recipe's glyphs into a bitmap font: the .fnt names the page by OUT_PAGE's file
// name, which must end up beside the .fnt in the resource folder.
#include <SDL_ttf.h>
#include <stb_image_write.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FntWriter.h"
#include "FontRecipe.h"
#include "GlyphBaker.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bmfont_bake RECIPE.json FONT OUT.fnt OUT_PAGE.png\n");
        return 2;
    }
    FontRecipe recipe;
    if (!FontRecipe::load(argv[1], recipe)) {
        return 1;
    }
    bool ok = false;
    {
        GlyphBaker baker;
        if (baker.bake(argv[2], recipe)) {
            SDL_Surface* page = baker.page();
            ok = stbi_write_png(argv[4], page->w, page->h, 4, page->pixels, page->pitch) != 0;
            if (!ok) {
                std::fprintf(stderr, "bmfont_bake: cannot write %s\n", argv[4]);
            }
            const std::string pageFile = std::filesystem::path(argv[4]).filename().string();
            ok = ok && writeFnt(argv[3], baker, recipe, pageFile);
        }
    }
    TTF_Quit();
    return ok ? 0 : 1;
}
