/*
 * Collects the screen areas that changed and reduces them to a short list of rectangles to redraw,
 * or to a single full flag. add gathers raw rectangles, and take clips them, merges them, decides
 * whether a full redraw is due and resets the region for the next round. Merging may cover more
 * than was damaged but never less.
 */
#include "engine/scene/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

float area(const Rect& r) {
    return r.size.width * r.size.height;
}

// What merging two rectangles costs: the area their union covers beyond them.
float waste(const Rect& a, const Rect& b) {
    // The overlap is subtracted with both areas, so it is added back once. Two 10 x 10 squares
    // with a gap of 2 between them have a 22 x 10 union and waste 220 - 200 = 20.
    return area(a.unionWithRect(b)) - area(a) - area(b) + area(a.intersection(b));
}

// Merges every pair that overlaps or whose union wastes little, until none is left.
void mergeNeighbours(std::vector<Rect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                // A quarter of the smaller area: 25 for those two squares, so their waste of 20
                // lets them merge.
                const float slack = 0.25f * std::min(area(rects[i]), area(rects[j]));
                if (!rects[i].intersection(rects[j]).isEmpty() ||
                    waste(rects[i], rects[j]) <= slack) {
                    rects[i] = rects[i].unionWithRect(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    // Ends both loops, and the scan starts over, because the grown rectangle may
                    // now reach ones that were passed before. Each merge removes a rectangle, so
                    // this terminates.
                    merged = true;
                }
            }
        }
    }
}

// Merges the pair that wastes least, once.
void mergeCheapestPair(std::vector<Rect>& rects) {
    // Needs at least two rectangles, as the starting pair is 0 and 1.
    std::size_t bestI = 0, bestJ = 1;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const float w = waste(rects[i], rects[j]);
            if (w < best) {
                best = w;
                bestI = i;
                bestJ = j;
            }
        }
    }
    rects[bestI] = rects[bestI].unionWithRect(rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

}  // namespace

void DamageRegion::add(const Rect& worldRect) {
    // Once the region is full, single rectangles add nothing.
    if (!full_ && !worldRect.isEmpty())
        rects_.push_back(worldRect);
}

void DamageRegion::clear() {
    full_ = false;
    rects_.clear();
}

DamageRegion::Merged DamageRegion::take(const Rect& screen) {
    Merged out;
    out.full = full_;
    if (!full_) {
        for (const Rect& r : rects_) {
            const Rect shown = r.intersection(screen);
            if (!shown.isEmpty())
                out.rects.push_back(shown);
        }
        // Many small ones (a shower of falling sprites) are first paired off by height, so the
        // merging below stays cheap.
        while (out.rects.size() > 8 * kMaxRects) {
            // Sorted again each round, since the unions have new tops. A round halves the count,
            // and an odd last rectangle is carried over alone.
            std::sort(out.rects.begin(), out.rects.end(),
                      [](const Rect& a, const Rect& b) { return a.getMinY() < b.getMinY(); });
            std::vector<Rect> paired;
            for (std::size_t i = 0; i < out.rects.size(); i += 2) {
                paired.push_back(i + 1 < out.rects.size()
                                     ? out.rects[i].unionWithRect(out.rects[i + 1])
                                     : out.rects[i]);
            }
            out.rects = std::move(paired);
        }
        mergeNeighbours(out.rects);
        while (out.rects.size() > kMaxRects) {
            mergeCheapestPair(out.rects);
            // The forced union may now overlap others, so they are merged again.
            mergeNeighbours(out.rects);
        }
        float covered = 0;
        // No two rectangles overlap by now, so the sum counts no area twice.
        for (const Rect& r : out.rects) covered += area(r);
        if (covered >= kFullShare * area(screen))
            out.full = true;
    }
    // A full result carries no rectangles, so callers must look at full first.
    if (out.full)
        out.rects.clear();
    clear();
    return out;
}

}  // namespace engine
