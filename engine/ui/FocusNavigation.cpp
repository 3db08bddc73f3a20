/*
 * Chooses where focus goes among a set of boxes, either the best neighbour in one direction or the
 * whole set row by row. Both functions keep no state and answer with indexes into the vector they
 * were given, so a result holds only while that vector keeps its order. Y grows upward here: Up
 * looks for a larger middle Y, and reading order starts from the largest.
 */
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::ui {

std::optional<std::size_t> nearestInDirection(const std::vector<Rect>& boxes, std::size_t from,
                                              FocusMove move) {
    if (from >= boxes.size())
        return std::nullopt;
    const Rect& start = boxes[from];
    const bool horizontal = move == FocusMove::Left || move == FocusMove::Right;
    // Best first: a box in line with `from` (their spans across the move overlap), then the
    // least score.
    std::optional<std::size_t> best;
    bool bestInLine = false;
    float bestScore = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i == from)
            continue;
        const Rect& box = boxes[i];
        const float dx = box.getMidX() - start.getMidX();
        const float dy = box.getMidY() - start.getMidY();
        // Distance between the middles along the move, positive when the box lies ahead.
        float along = 0;
        switch (move) {
            case FocusMove::Left:
                along = -dx;
                break;
            case FocusMove::Right:
                along = dx;
                break;
            case FocusMove::Up:
                along = dy;
                break;
            case FocusMove::Down:
                along = -dy;
                break;
        }
        const float across = std::fabs(horizontal ? dy : dx);
        // Ahead, and no further off to the side than twice as far ahead.
        if (along < 1.0f || across > 2.0f * along)
            continue;
        // The comparisons are strict, so boxes whose edges merely touch are not in line.
        const bool inLine =
            horizontal ? box.getMinY() < start.getMaxY() && start.getMinY() < box.getMaxY()
                       : box.getMinX() < start.getMaxX() && start.getMinX() < box.getMaxX();
        // In line, the one straight ahead of the middle breaks a tie.
        const float score = inLine ? along + 0.1f * across : along + 2.0f * across;
        // Being in line outranks the score: moving Right, a box 200 ahead and level (score 200)
        // beats one 30 ahead and 40 aside (30 + 80 = 110). On equal scores the lower index stays.
        if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = i;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    return best;
}

std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Highest first; then rows are cut where the next centre drops too far below the row's.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].getMidY() > boxes[b].getMidY();
    });
    std::vector<std::size_t> result;
    result.reserve(order.size());
    for (std::size_t first = 0; first < order.size();) {
        const Rect& head = boxes[order[first]];
        std::size_t end = first + 1;
        // Each box is measured against the row's head, not its predecessor, so a staircase cannot
        // merge into one row. With heights of 20 and middles at 100, 92 and 84, the tolerance is
        // 10: 92 joins, 84 starts a new row.
        while (end < order.size()) {
            const Rect& next = boxes[order[end]];
            const float tolerance = std::min(head.size.height, next.size.height) / 2;
            if (head.getMidY() - next.getMidY() > tolerance)
                break;
            ++end;
        }
        // Equal middle X keeps the higher box first, from the earlier sort.
        std::stable_sort(
            order.begin() + static_cast<std::ptrdiff_t>(first),
            order.begin() + static_cast<std::ptrdiff_t>(end),
            [&](std::size_t a, std::size_t b) { return boxes[a].getMidX() < boxes[b].getMidX(); });
        result.insert(result.end(), order.begin() + static_cast<std::ptrdiff_t>(first),
                      order.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    return result;
}

}  // namespace engine::ui
