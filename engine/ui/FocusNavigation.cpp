#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::ui {

std::optional<std::size_t> nearestInDirection(const std::vector<Rect>& boxes, std::size_t from,
                                              FocusMove move) {
    if (from >= boxes.size())
        return std::nullopt;
    const Vec2 start(boxes[from].getMidX(), boxes[from].getMidY());
    std::optional<std::size_t> best;
    float bestScore = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i == from)
            continue;
        const float dx = boxes[i].getMidX() - start.x;
        const float dy = boxes[i].getMidY() - start.y;
        float along = 0;
        float across = 0;
        switch (move) {
            case FocusMove::Left:
                along = -dx;
                across = dy;
                break;
            case FocusMove::Right:
                along = dx;
                across = dy;
                break;
            case FocusMove::Up:
                along = dy;
                across = dx;
                break;
            case FocusMove::Down:
                along = -dy;
                across = dx;
                break;
        }
        if (along < 1.0f)
            continue;
        const float score = along + 2.0f * std::fabs(across);
        if (!best || score < bestScore) {
            best = i;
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
        while (end < order.size()) {
            const Rect& next = boxes[order[end]];
            const float tolerance = std::min(head.size.height, next.size.height) / 2;
            if (head.getMidY() - next.getMidY() > tolerance)
                break;
            ++end;
        }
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
