/*
 * Draws each code point of the recipe, cuts it down to its visible pixels and records its metrics,
 * then packs the cut images and copies them onto a single page. Glyph sizes have to be known
 * before packing, and packed positions before the page height, so the work runs in those separate
 * passes. Entry i of the temporary images belongs to entry i of glyphs_ throughout. The page stays
 * owned by the baker, so users of page() need the baker alive.
 */
#include "GlyphBaker.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>

namespace {

// Closes its font on each way out of bake, including the early returns; a failed open leaves null
// and is skipped.
struct FontHandle {
    TTF_Font* font = nullptr;
    ~FontHandle() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
};

// Adding 0.5 makes the cast round to nearest: halfway from 0 to 255 is 127.5, which becomes 128.
std::uint8_t lerp(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * t +
                                     0.5f);
}

// The TrueType renderer gives white coverage; colour it with the recipe's vertical gradient.
void tint(SDL_Surface* s, const FontRecipe::Rgba& top, const FontRecipe::Rgba& bottom) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Runs from 0 on the first row to 1 on the last, so five rows give 0, 0.25, 0.5, 0.75 and
        // 1. A single row would divide by zero and takes the top colour.
        const float t = s->h > 1 ? static_cast<float>(y) / static_cast<float>(s->h - 1) : 0.0f;
        const Uint8 r = lerp(top.r, bottom.r, t);
        const Uint8 g = lerp(top.g, bottom.g, t);
        const Uint8 b = lerp(top.b, bottom.b, t);
        const Uint8 a = lerp(top.a, bottom.a, t);
        // Rows are stepped by pitch, which counts bytes and may include padding beyond the pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 pr = 0;
            Uint8 pg = 0;
            Uint8 pb = 0;
            Uint8 pa = 0;
            SDL_GetRGBA(row[x], s->format, &pr, &pg, &pb, &pa);
            // The coverage is scaled by the recipe's alpha, keeping edges soft: 128 * 128 / 255
            // gives 64.
            row[x] = SDL_MapRGBA(s->format, r, g, b, static_cast<Uint8>(pa * a / 255));
        }
    }
    SDL_UnlockSurface(s);
}

SDL_Surface* renderGlyph(TTF_Font* font, char32_t cp, const FontRecipe::Rgba& top,
                         const FontRecipe::Rgba& bottom) {
    SDL_Surface* raw =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), {255, 255, 255, 255});
    if (raw == nullptr) {
        return nullptr;
    }
    // RGBA32 fixes the byte order as R, G, B, A on any platform; visibleBounds relies on that when
    // it reads alpha at byte 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (rgba != nullptr) {
        tint(rgba, top, bottom);
    }
    return rgba;
}

// Smallest rectangle holding every pixel with some alpha; w == 0 when there is none.
SDL_Rect visibleBounds(SDL_Surface* s) {
    // The bounds start inside out, so the first visible pixel sets all four, and maxX staying at
    // -1 marks an image with none.
    int minX = s->w;
    int minY = s->h;
    int maxX = -1;
    int maxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (maxX < 0) {
        return {0, 0, 0, 0};
    }
    // Both ends are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

GlyphBaker::~GlyphBaker() {
    if (page_ != nullptr) {
        SDL_FreeSurface(page_);
    }
}

bool GlyphBaker::bake(const std::string& fontPath, const FontRecipe& recipe) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "bmfont_bake: TTF_Init failed: %s\n", TTF_GetError());
        return false;
    }
    // The outline is a setting of the open font, so two handles let the fill and the outlined
    // shape be rendered without switching it for each glyph.
    FontHandle fill{TTF_OpenFont(fontPath.c_str(), recipe.size)};
    FontHandle outline{TTF_OpenFont(fontPath.c_str(), recipe.size)};
    if (fill.font == nullptr || outline.font == nullptr) {
        std::fprintf(stderr, "bmfont_bake: cannot open %s: %s\n", fontPath.c_str(), TTF_GetError());
        return false;
    }
    const int o = recipe.outline;
    TTF_SetFontOutline(outline.font, o);
    const char* family = TTF_FontFaceFamilyName(fill.font);
    face_ = family != nullptr ? family : "unknown";
    // The outline adds o pixels above and below the line, but only the upper ones move the
    // baseline down.
    lineHeight_ = TTF_FontHeight(fill.font) + 2 * o;
    base_ = TTF_FontAscent(fill.font) + o;

    std::vector<SDL_Surface*> images;
    glyphs_.clear();
    bool ok = true;
    for (char32_t cp : recipe.glyphs) {
        int minx = 0;
        int maxx = 0;
        int miny = 0;
        int maxy = 0;
        int advance = 0;
        // Asking whether the font provides the glyph comes first, so a missing character stops the
        // bake instead of appearing as the font's placeholder shape.
        if (TTF_GlyphIsProvided32(fill.font, static_cast<Uint32>(cp)) == 0 ||
            TTF_GlyphMetrics32(fill.font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy,
                               &advance) != 0) {
            std::fprintf(stderr, "bmfont_bake: %s has no glyph U+%04X\n", fontPath.c_str(),
                         static_cast<unsigned>(cp));
            ok = false;
            break;
        }
        SDL_Surface* body = renderGlyph(fill.font, cp, recipe.fill, recipe.fillBottom);
        // Without an outline, image and body are the same surface and it is freed once, as image.
        // With one, body is freed as soon as it has been blended in, even if the outlined
        // rendering failed.
        SDL_Surface* image = body;
        if (body != nullptr && o > 0) {
            // The outlined rendering is o pixels larger on every side; the fill goes on top of it.
            image = renderGlyph(outline.font, cp, recipe.outlineColor, recipe.outlineColor);
            if (image != nullptr) {
                SDL_Rect at{o, o, body->w, body->h};
                SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(body, nullptr, image, &at);
            }
            SDL_FreeSurface(body);
        }
        if (image == nullptr) {
            std::fprintf(stderr, "bmfont_bake: cannot render U+%04X: %s\n",
                         static_cast<unsigned>(cp), TTF_GetError());
            ok = false;
            break;
        }
        const SDL_Rect seen = visibleBounds(image);
        Glyph g;
        g.id = cp;
        g.width = seen.w;
        g.height = seen.h;
        // Trimming moved the left edge by seen.x and the outline had pushed the shape right by o.
        // With o = 2 and visible pixels from column 0, the offset is -2.
        g.xoffset = seen.x - o;
        g.yoffset = seen.y;
        g.xadvance = advance + o;
        // A glyph with nothing visible, such as a space, still gets a 1x1 surface to keep images
        // aligned with glyphs_, while its recorded width stays 0.
        SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormat(
            0, std::max(seen.w, 1), std::max(seen.h, 1), 32, SDL_PIXELFORMAT_RGBA32);
        // Blending is off so that the alpha values are copied as they are rather than mixed with
        // the empty target.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_Rect src = seen;
        SDL_BlitSurface(image, &src, trimmed, nullptr);
        SDL_FreeSurface(image);
        images.push_back(trimmed);
        glyphs_.push_back(g);
    }

    if (ok) {
        std::vector<stbrp_rect> rects(glyphs_.size());
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            // Each rectangle carries one spacing of its own, and the glyph is later shifted by
            // that spacing inside it. With spacing 2 and a page 256 wide, the packer sees 254
            // columns; a glyph 10 wide at r.x = 0 fills columns 2 to 11 and a neighbour packed at
            // 12 starts at 14. The gap thus also holds along the page edges.
            rects[i].w = glyphs_[i].width + recipe.spacing;
            rects[i].h = glyphs_[i].height + recipe.spacing;
        }
        const int area = recipe.pageWidth - recipe.spacing;
        // One node per column of the target lets the packer work with exact widths instead of
        // rounding them up.
        std::vector<stbrp_node> nodes(static_cast<size_t>(area));
        stbrp_context context;
        stbrp_init_target(&context, area, 4096, nodes.data(), area);
        ok = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
        if (!ok) {
            std::fprintf(stderr, "bmfont_bake: the glyphs do not fit a page %d wide\n",
                         recipe.pageWidth);
        }
        int height = 0;
        for (const stbrp_rect& r : rects) {
            Glyph& g = glyphs_[static_cast<size_t>(r.id)];
            g.x = r.x + recipe.spacing;
            g.y = r.y + recipe.spacing;
            // The page ends one spacing below the lowest rectangle, so its height follows the
            // content while the width is fixed by the recipe.
            height = std::max(height, r.y + r.h + recipe.spacing);
        }
        if (ok) {
            page_ = SDL_CreateRGBSurfaceWithFormat(0, recipe.pageWidth, std::max(height, 1), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(page_, nullptr, 0);
            for (size_t i = 0; i < glyphs_.size(); ++i) {
                // Nothing to copy, but the entry stays in glyphs_ because its advance is still
                // needed for text.
                if (glyphs_[i].width == 0) {
                    continue;
                }
                SDL_Rect at{glyphs_[i].x, glyphs_[i].y, glyphs_[i].width, glyphs_[i].height};
                SDL_SetSurfaceBlendMode(images[i], SDL_BLENDMODE_NONE);
                SDL_BlitSurface(images[i], nullptr, page_, &at);
            }
        }
    }
    // Reached after a failed glyph or failed packing too, so the images rendered up to then are
    // released.
    for (SDL_Surface* s : images) {
        SDL_FreeSurface(s);
    }
    return ok;
}
