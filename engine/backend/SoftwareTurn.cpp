#include "engine/backend/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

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

bool quarterTurns(double angle) {
    return static_cast<int>(angle / 90) == angle / 90;
}

// SDL's smooth turn works on each channel in 16.16 fixed point: across two texels a and b by
// the fraction e, floor((b - a) * e / 2^16) + a, which is floor((b * e + a * (2^16 - e)) / 2^16).
// Two channels go at once here, each in a 32-bit lane of its own (channels 0 and 2, or 1 and 3),
// the difference kept positive by 256 added to b and taken back as 256 * e.
constexpr std::uint64_t kLanes = 0x000000ff000000ffull;
constexpr std::uint64_t kBias = 0x0000010000000100ull;

std::uint64_t evenChannels(Uint32 c) {
    return (c & 0xffu) | (static_cast<std::uint64_t>(c & 0xff0000u) << 16);
}

std::uint64_t oddChannels(Uint32 c) {
    return ((c >> 8) & 0xffu) | (static_cast<std::uint64_t>(c & 0xff000000u) << 8);
}

struct Fraction {
    std::uint64_t e, e256;  // the fraction, and 256 times it in each lane
    explicit Fraction(int fraction)
        : e(static_cast<std::uint64_t>(fraction)),
          e256((static_cast<std::uint64_t>(fraction) << 8) * 0x100000001ull) {}
};

std::uint64_t across(std::uint64_t a, std::uint64_t b, const Fraction& f) {
    return (((b + kBias - a) * f.e + (a << 16) - f.e256) >> 16) & kLanes;
}

}  // namespace

TurnedPicture turnSmoothly(SDL_Surface* flat, double angle, bool mirrored) {
    TurnedPicture turned;
    if (!flat || flat->format->BitsPerPixel != 32 || !flat->format->Amask || flat->w < 1 ||
        flat->h < 1 || quarterTurns(angle)) {
        return turned;
    }
    // SDL turns about the centre of the drawn rectangle, in 16.16 fixed point, from the box
    // that holds the turned texel centres.
    const double cx = static_cast<float>(flat->w) / 2.0f;
    const double cy = static_cast<float>(flat->h) / 2.0f;
    const double radians = angle * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const double sx : {0.5, flat->w - 0.5}) {
        for (const double sy : {0.5, flat->h - 0.5}) {
            const double x = cosine * (sx - cx) - sine * (sy - cy) + cx;
            const double y = sine * (sx - cx) + cosine * (sy - cy) + cy;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    const SDL_Rect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                       static_cast<int>(std::ceil(maxX)) - static_cast<int>(std::floor(minX)),
                       static_cast<int>(std::ceil(maxY)) - static_cast<int>(std::floor(minY))};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, flat->format->format);
    if (!out)
        return turned;
    const int isin = static_cast<int>(-sine * 65536.0);
    const int icos = static_cast<int>(cosine * 65536.0);
    const int fixedX = static_cast<int>(cx * 65536.0), fixedY = static_cast<int>(cy * 65536.0);
    constexpr int kHalf = 1 << 15;
    const int lastRow = flat->h - 1;
    const int stride = flat->pitch / 4;
    const auto* texels = static_cast<const Uint32*>(flat->pixels);
    for (int y = 0; y < box.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        const double sx = box.x + 0.5 - cx, sy = box.y + y + 0.5 - cy;
        int fx = static_cast<int>((icos * sx - isin * sy) + fixedX - kHalf);
        int fy = static_cast<int>((isin * sx + icos * sy) + fixedY - kHalf);
        for (int x = 0; x < box.w; ++x, fx += icos, fy += isin) {
            const int tx = fx >> 16;
            const int ty = mirrored ? lastRow - (fy >> 16) : fy >> 16;
            if (tx < 0 || ty < 0 || tx >= flat->w - 1 || ty >= flat->h - 1)
                continue;
            const Uint32* at = texels + ty * stride + tx;
            Uint32 c00 = at[0], c01 = at[1], c10 = at[stride], c11 = at[stride + 1];
            if (mirrored) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            if (c00 == c01 && c00 == c10 && c00 == c11) {
                row[x] = c00;  // what the sums below give for four equal texels
                continue;
            }
            const Fraction ex(fx & 0xffff), ey(fy & 0xffff);
            const std::uint64_t even = across(across(evenChannels(c00), evenChannels(c01), ex),
                                              across(evenChannels(c10), evenChannels(c11), ex), ey);
            const std::uint64_t odd = across(across(oddChannels(c00), oddChannels(c01), ex),
                                             across(oddChannels(c10), oddChannels(c11), ex), ey);
            row[x] = static_cast<Uint32>((even & 0xff) | (even >> 32) << 16 | (odd & 0xff) << 8 |
                                         (odd >> 32) << 24);
        }
    }
    turned.surface = out;
    turned.offset = SDL_Point{box.x, box.y};
    return turned;
}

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
