#include "play/SteerGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/LevelConfig.h"
#include "data/PlainMaths.h"
#include "play/BoardMatrix.h"
#include "play/BoardRules.h"

namespace {

// No cell of the matrix is further from any hub than this many rings.
constexpr int kWidestRing = BoardMatrix<int>::kRows + BoardMatrix<int>::kColumns;

}  // namespace

SteerGeometry::SteerGeometry(const LevelConfig& level, float radius, float panelWidth,
                             float panelHeight)
    : level_(&level), radius_(radius), panelWidth_(panelWidth), panelHeight_(panelHeight) {}

void SteerGeometry::setHub(Pos cell, engine::Vec2 position) {
    hubCell_ = cell;
    hubPosition_ = position;
}

engine::Vec2 SteerGeometry::unturnedPoint(Pos cell) const {
    const int r = cell.x - board_rules::kFirstRow;
    const int c = cell.y - board_rules::kFirstColumn;
    const float x = board_rules::isFullRow(*level_, cell.x)
                        ? radius_ + 2 * radius_ * static_cast<float>(c)
                        : 2 * radius_ + 2 * radius_ * static_cast<float>(c);
    const float y = panelHeight_ - (radius_ + radius_ * kRowFactor * static_cast<float>(r));
    return {x, y};
}

engine::Vec2 SteerGeometry::cellCentre(Pos cell) const {
    if (cell == hubCell_)
        return hubPosition_;
    return turnedAboutHub(unturnedPoint(cell), totalTurn_);
}

engine::Vec2 SteerGeometry::turnedAboutHub(engine::Vec2 point, double degrees) const {
    const float d = point.distance(hubPosition_);
    // The hub's own point has no direction (and needs none).
    if (!(d > 0.0f))
        return hubPosition_;
    const double theta = static_cast<double>(plain_maths::getAngle(hubPosition_, point)) -
                         degrees * std::numbers::pi / 180.0;
    return hubPosition_ + engine::Vec2(static_cast<float>(d * std::cos(theta)),
                                       static_cast<float>(d * std::sin(theta)));
}

std::vector<Pos> SteerGeometry::ring(int n) const {
    if (n < 0)
        return {};
    std::vector<Pos> cells;
    cells.reserve(static_cast<std::size_t>(6 * n + 1));
    Pos p{hubCell_.x, hubCell_.y - n};
    cells.push_back(p);
    auto full = [this](int row) { return board_rules::isFullRow(*level_, row); };
    // One side of the ring: n steps, each moving by `rows` and then by the column step the
    // new row asks for.
    auto side = [&](int rows, int columnIfFull, int columnIfShort) {
        for (int i = 0; i < n; ++i) {
            p.x += rows;
            p.y += full(p.x) ? columnIfFull : columnIfShort;
            cells.push_back(p);
        }
    };
    side(-1, 1, 0);   // up-right
    side(0, 1, 1);    // right
    side(1, 1, 0);    // down-right
    side(1, 0, -1);   // down-left
    side(0, -1, -1);  // left
    side(-1, 0, -1);  // up-left
    return cells;
}

bool SteerGeometry::holds(Pos cell, engine::Vec2 point) const {
    const engine::Vec2 q = cellCentre(cell);
    return q.x - radius_ < point.x && point.x < q.x + radius_ && q.y - radius_ < point.y &&
           point.y < q.y + radius_;
}

Pos SteerGeometry::firstHolding(int n, engine::Vec2 point) const {
    for (Pos cell : ring(n)) {
        if (BoardMatrix<int>::contains(cell) && holds(cell, point))
            return cell;
    }
    return NULL_POS;
}

std::vector<int> SteerGeometry::ringsNear(engine::Vec2 point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !(radius_ > 0.0f))
        return {};
    const double distance = point.distance(hubPosition_);
    const double r = radius_;
    const double rings = std::ceil(distance / (2 * r));
    if (rings > kWidestRing + 1)
        return {};
    const int k = static_cast<int>(rings);
    std::vector<int> near{k, k + 1, k - 1};
    // A cell whose square holds the point has its centre within sqrt(2) R of it (its hexagon,
    // within 2 R / sqrt(3)), and ring n lies between sqrt(3) n R (mid-side) and 2 n R
    // (corners) from the hub. Far out, a ring's mid-side cells fall outside the three above.
    const int first = std::max(0, static_cast<int>(std::floor((distance - 1.5 * r) / (2 * r))));
    const int last = std::min(
        kWidestRing, static_cast<int>(std::ceil((distance + 1.5 * r) / (std::sqrt(3.0) * r))));
    for (int n = first; n <= last; ++n) {
        if (n < k - 1 || n > k + 1)
            near.push_back(n);
    }
    return near;
}

Pos SteerGeometry::cellAt(engine::Vec2 point) const {
    for (int n : ringsNear(point)) {
        const Pos found = firstHolding(n, point);
        if (!isNullPos(found))
            return found;
    }
    return NULL_POS;
}

Pos SteerGeometry::cellAtOrNearest(engine::Vec2 point) const {
    const Pos exact = cellAt(point);
    if (!isNullPos(exact))
        return exact;
    Pos nearest = NULL_POS;
    float best = 0.0f;
    for (int n : ringsNear(point)) {
        for (Pos cell : ring(n)) {
            const float d = cellCentre(cell).distance(point);
            if (isNullPos(nearest) || d < best) {
                nearest = cell;
                best = d;
            }
        }
    }
    return BoardMatrix<int>::contains(nearest) ? nearest : NULL_POS;
}
