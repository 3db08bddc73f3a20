#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

// Where the picture changed since the last frame drawn, in world rectangles: gathered as they
// come, then merged into a few that cover them all. Everything changed (a new scene, an uncovered
// window) is "full", and so is a change that covers most of the screen anyway.
class DamageRegion {
public:
    // At most this many rectangles come out of take().
    static constexpr std::size_t kMaxRects = 6;
    // Damage covering this share of the screen or more is drawn as a whole frame.
    static constexpr float kFullShare = 0.6f;

    // Empty rectangles add nothing.
    void add(const Rect& worldRect);
    void addFull() { full_ = true; }
    bool isFull() const { return full_; }
    bool isEmpty() const { return !full_ && rects_.empty(); }

    // The rectangles inside `screen` (the visible world), merged; `full` means all of it.
    struct Merged {
        bool full = false;
        std::vector<Rect> rects;
    };
    // The merged damage; the region is emptied.
    Merged take(const Rect& screen);
    void clear();

private:
    bool full_ = false;
    std::vector<Rect> rects_;
};

}  // namespace engine
