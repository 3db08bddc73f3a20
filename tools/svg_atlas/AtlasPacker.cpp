/*
 * Looks for a compact sheet by packing the same rectangles at a series of trial widths with
 * stb_rect_pack. `pack` chooses the widths and compares the resulting areas, while `packInWidth`
 * runs one trial with its own packer state. A trial counts only if every rectangle found a place.
 */
#include "AtlasPacker.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kMaxSide = 8192;
}

bool AtlasPacker::packInWidth(const std::vector<Placement>& sizes, int width,
                              std::vector<Placement>& placements, int& usedHeight) const {
    // Each rectangle carries its padding on its right and lower side; the packing area leaves the
    // same padding on the left and top, so frames are `padding_` apart and away from the border.
    const int areaWidth = width - padding_;
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = sizes[i].w + padding_;
        rects[i].h = sizes[i].h + padding_;
    }
    // With one node per pixel of width, stb_rect_pack need not round widths to a coarser grid.
    std::vector<stbrp_node> nodes(static_cast<size_t>(std::max(areaWidth, 1)));
    stbrp_context context;
    stbrp_init_target(&context, areaWidth, kMaxSide, nodes.data(), static_cast<int>(nodes.size()));
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 1) {
        return false;
    }
    placements.assign(sizes.size(), Placement{});
    usedHeight = 0;
    for (const stbrp_rect& r : rects) {
        // The id leads back to the input index, so placements keep the order of `sizes`.
        Placement& p = placements[static_cast<size_t>(r.id)];
        p = {r.x + padding_, r.y + padding_, sizes[static_cast<size_t>(r.id)].w,
             sizes[static_cast<size_t>(r.id)].h};
        // r.h already holds the lower padding, so this adds the top one: with padding 2, a frame
        // 10 high at r.y 0 needs 14.
        usedHeight = std::max(usedHeight, r.y + r.h + padding_);
    }
    return true;
}

bool AtlasPacker::pack(const std::vector<Placement>& sizes, std::vector<Placement>& placements,
                       int& textureWidth, int& textureHeight) const {
    if (sizes.empty()) {
        return false;
    }
    long area = 0;
    int widest = 0;
    for (const Placement& s : sizes) {
        area += static_cast<long>(s.w + padding_) * (s.h + padding_);
        widest = std::max(widest, s.w);
    }
    const int minWidth = widest + 2 * padding_;
    // The root of the padded area is the side of an ideal square sheet. Four 30x30 frames with
    // padding 2 give 4 * 32 * 32 = 4096, so trials start at 64. That width holds one frame per
    // row, 34x130; width 68 holds two and trims to 66x66, which is smaller.
    const int start = std::max(minWidth, static_cast<int>(std::sqrt(static_cast<double>(area))));
    long bestArea = std::numeric_limits<long>::max();
    bool found = false;
    for (int width = start; width <= std::min(kMaxSide, 2 * start); width += 4) {
        std::vector<Placement> candidate;
        int height = 0;
        if (!packInWidth(sizes, width, candidate, height)) {
            continue;
        }
        // The rightmost frame may end short of the trial width; trim to what is used.
        int usedWidth = 0;
        for (const Placement& p : candidate) {
            usedWidth = std::max(usedWidth, p.x + p.w + padding_);
        }
        const long candidateArea = static_cast<long>(usedWidth) * height;
        // The strict comparison keeps the narrower trial on a tie. The outputs change only here,
        // so they stay untouched when the result is false.
        if (candidateArea < bestArea) {
            bestArea = candidateArea;
            placements = std::move(candidate);
            textureWidth = usedWidth;
            textureHeight = height;
            found = true;
        }
    }
    return found;
}
