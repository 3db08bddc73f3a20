#include "engine/backend/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// SDL's smooth turn works on each channel in 16.16 fixed point: across two texels a and b by the
// fraction e, floor((b - a) * e / 2^16) + a, then down between the two results by the fraction of
// the other axis. `top` and `bottom` point at the texel pairs across.
#if defined(__SSE2__)
// Four channels at once, in 32-bit lanes: (b - a) * e as 2(b - a) * 128 eh + (b - a) * el, with e
// = 256 eh + el, each pair of products summed by one multiply-add of 16-bit values.
__m128i byFraction(__m128i differences, int e) {
    const __m128i fraction = _mm_set1_epi32((e & 0xff) << 16 | (e >> 8) << 7);
    return _mm_srai_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi16(_mm_add_epi16(differences, differences), differences),
                       fraction),
        16);
}

Uint32 sampleSmoothly(const Uint32* top, const Uint32* bottom, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i lower =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i t1 = _mm_add_epi32(byFraction(_mm_sub_epi16(_mm_srli_si128(upper, 8), upper), ex),
                                     _mm_unpacklo_epi16(upper, zero));
    const __m128i t2 = _mm_add_epi32(byFraction(_mm_sub_epi16(_mm_srli_si128(lower, 8), lower), ex),
                                     _mm_unpacklo_epi16(lower, zero));
    const __m128i down = _mm_sub_epi32(t2, t1);
    const __m128i out = _mm_add_epi32(byFraction(_mm_packs_epi32(down, down), ey), t1);
    const __m128i words = _mm_packs_epi32(out, out);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
// Two channels at once, each in a 32-bit lane of its own (channels 0 and 2, or 1 and 3), as
// floor((b * e + a * (2^16 - e)) / 2^16), the difference kept positive by 256 added to b and
// taken back as 256 * e.
constexpr std::uint64_t kLanes = 0x000000ff000000ffull;
constexpr std::uint64_t kBias = 0x0000010000000100ull;

std::uint64_t across(std::uint64_t a, std::uint64_t b, int fraction) {
    const auto e = static_cast<std::uint64_t>(fraction);
    return (((b + kBias - a) * e + (a << 16) - (e << 8) * 0x100000001ull) >> 16) & kLanes;
}

std::uint64_t lanes(Uint32 c, int first) {
    return ((c >> (8 * first)) & 0xffu) |
           (static_cast<std::uint64_t>((c >> (8 * first + 16)) & 0xffu) << 32);
}

Uint32 sampleSmoothly(const Uint32* top, const Uint32* bottom, int ex, int ey) {
    Uint32 texel = 0;
    for (int first : {0, 1}) {
        const std::uint64_t both =
            across(across(lanes(top[0], first), lanes(top[1], first), ex),
                   across(lanes(bottom[0], first), lanes(bottom[1], first), ex), ey);
        texel |= static_cast<Uint32>((both & 0xff) | (both >> 32) << 16) << (8 * first);
    }
    return texel;
}
#endif

}  // namespace

SmoothTurn planSmoothTurn(int width, int height, double angle) {
    SmoothTurn turn;
    if (width < 1 || height < 1 || quarterTurns(angle))
        return turn;
    // SDL turns about the centre of the drawn rectangle, in 16.16 fixed point, into the box
    // that holds the turned texel centres.
    const double cx = static_cast<float>(width) / 2.0f;
    const double cy = static_cast<float>(height) / 2.0f;
    const double radians = angle * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const double sx : {0.5, width - 0.5}) {
        for (const double sy : {0.5, height - 0.5}) {
            const double x = cosine * (sx - cx) - sine * (sy - cy) + cx;
            const double y = sine * (sx - cx) + cosine * (sy - cy) + cy;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    turn.x = static_cast<int>(std::floor(minX));
    turn.y = static_cast<int>(std::floor(minY));
    turn.w = static_cast<int>(std::ceil(maxX)) - turn.x;
    turn.h = static_cast<int>(std::ceil(maxY)) - turn.y;
    turn.isin = static_cast<int>(-sine * 65536.0);
    turn.icos = static_cast<int>(cosine * 65536.0);
    turn.valid = true;
    return turn;
}

TurnedPicture turnSmoothly(SDL_Surface* flat, const SmoothTurn& turn, bool mirrored) {
    TurnedPicture turned;
    if (!turn.valid || !flat || flat->format->BitsPerPixel != 32 || !flat->format->Amask)
        return turned;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, turn.w, turn.h, 32, flat->format->format);
    if (!out)
        return turned;
    const SDL_Rect box{turn.x, turn.y, turn.w, turn.h};
    const int isin = turn.isin, icos = turn.icos;
    const double cx = static_cast<float>(flat->w) / 2.0f;
    const double cy = static_cast<float>(flat->h) / 2.0f;
    const int fixedX = static_cast<int>(cx * 65536.0), fixedY = static_cast<int>(cy * 65536.0);
    constexpr int kHalf = 1 << 15;
    const int lastRow = flat->h - 1;
    const int stride = flat->pitch / 4;
    const auto* texels = static_cast<const Uint32*>(flat->pixels);
    // Where each row starts in the picture, as SDL works it out; then the rows are walked in
    // columns a few pixels wide, so that the texels a column reads stay in the cache while the
    // next row reads them again.
    std::vector<SDL_Point> starts(static_cast<std::size_t>(box.h));
    for (int y = 0; y < box.h; ++y) {
        const double sx = box.x + 0.5 - cx, sy = box.y + y + 0.5 - cy;
        starts[static_cast<std::size_t>(y)] =
            SDL_Point{static_cast<int>((icos * sx - isin * sy) + fixedX - kHalf),
                      static_cast<int>((isin * sx + icos * sy) + fixedY - kHalf)};
    }
    constexpr int kColumn = 32;
    for (int x0 = 0; x0 < box.w; x0 += kColumn) {
        const int x1 = std::min(box.w, x0 + kColumn);
        for (int y = 0; y < box.h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            int fx = starts[static_cast<std::size_t>(y)].x + x0 * icos;
            int fy = starts[static_cast<std::size_t>(y)].y + x0 * isin;
            for (int x = x0; x < x1; ++x, fx += icos, fy += isin) {
                const int tx = fx >> 16;
                const int ty = mirrored ? lastRow - (fy >> 16) : fy >> 16;
                if (tx < 0 || ty < 0 || tx >= flat->w - 1 || ty >= flat->h - 1)
                    continue;
                const Uint32* upper = texels + ty * stride + tx;
                const Uint32* lower = upper + stride;
                if (mirrored)
                    std::swap(upper, lower);
                if (upper[0] == upper[1] && upper[0] == lower[0] && upper[0] == lower[1]) {
                    row[x] = upper[0];  // what the sums give for four equal texels
                    continue;
                }
                row[x] = sampleSmoothly(upper, lower, fx & 0xffff, fy & 0xffff);
            }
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
