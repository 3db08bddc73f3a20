#include "engine/backend/SoftwareTurn.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The smallest rectangle holding every pixel of `surface` that is not wholly transparent;
// empty when there is none.
SDL_Rect visiblePart(SDL_Surface* surface) {
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    const Uint32 alpha = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & alpha) == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Copies `part` of `canvas` into a surface of its own.
SDL_Surface* cut(SDL_Surface* canvas, SDL_Rect part) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, canvas->format->format);
    if (!out)
        return nullptr;
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(canvas, &part, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace

TurnedPicture turnAsSoftwareCopies(SDL_Surface* flat, double angle, bool mirrored,
                                   SDL_ScaleMode scaleMode) {
    TurnedPicture turned;
    if (!flat || !flat->format->Amask || flat->w <= 0 || flat->h <= 0)
        return turned;
    // Room for every angle, and a pixel of the smooth edge beyond it.
    const int side = static_cast<int>(std::ceil(std::hypot(flat->w, flat->h))) + 4;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, flat->format->format);
    SDL_Renderer* turner = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    SDL_Texture* picture = turner ? SDL_CreateTextureFromSurface(turner, flat) : nullptr;
    // Drawn on whole pixels, as software copies are: the turn comes out the same wherever it
    // lands, only moved.
    const SDL_Point at{(side - flat->w) / 2, (side - flat->h) / 2};
    bool drawn = false;
    if (picture) {
        // Without blending the turned texels land as they are, transparency and all: the
        // picture that a blended copy lays over what is below.
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(picture, scaleMode);
        const SDL_FRect dst{static_cast<float>(at.x), static_cast<float>(at.y),
                            static_cast<float>(flat->w), static_cast<float>(flat->h)};
        drawn = SDL_RenderCopyExF(turner, picture, nullptr, &dst, angle, nullptr,
                                  mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
        SDL_RenderFlush(turner);
    }
    if (picture)
        SDL_DestroyTexture(picture);
    if (turner)
        SDL_DestroyRenderer(turner);
    if (drawn) {
        SDL_Rect part = visiblePart(canvas);
        if (part.w == 0)
            part = SDL_Rect{at.x, at.y, 1, 1};  // nothing shows: one clear pixel
        turned.surface = cut(canvas, part);
        turned.offset = SDL_Point{part.x - at.x, part.y - at.y};
    }
    SDL_FreeSurface(canvas);
    return turned;
}

}  // namespace engine
