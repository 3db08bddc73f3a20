#pragma once

#include <algorithm>
#include <vector>

#include "data/GameConstants.h"

// The board's cell store: 400 rows by 30 columns, row-major, a Pos naming (row, column). Every
// read and write goes through at() and set(), which check the bounds: a cell outside the
// matrix reads as empty (Cell{}) and is never written, so a stray (-1, -1) or a neighbour
// beyond the margins can do no harm.
template <typename Cell>
class BoardMatrix {
public:
    static constexpr int kRows = 400;
    static constexpr int kColumns = 30;

    BoardMatrix() : cells_(static_cast<std::size_t>(kRows * kColumns), Cell{}) {}

    static constexpr bool contains(Pos cell) {
        return cell.x >= 0 && cell.x < kRows && cell.y >= 0 && cell.y < kColumns;
    }

    Cell at(Pos cell) const { return contains(cell) ? cells_[index(cell)] : Cell{}; }

    // False, and nothing written, outside the matrix.
    bool set(Pos cell, Cell value) {
        if (!contains(cell))
            return false;
        cells_[index(cell)] = value;
        return true;
    }

    void fill(Cell value) { std::fill(cells_.begin(), cells_.end(), value); }

private:
    static constexpr std::size_t index(Pos cell) {
        return static_cast<std::size_t>(cell.x) * kColumns + static_cast<std::size_t>(cell.y);
    }

    std::vector<Cell> cells_;
};

// The bubble type a cell holds, 0 for an empty cell. A board of plain types (tests, tools)
// uses this one; the play layer's board of bubbles has its own overload beside BBubble.
constexpr int cellType(int type) {
    return type;
}
