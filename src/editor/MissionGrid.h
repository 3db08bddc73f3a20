#pragma once

#include <array>
#include <vector>

#include "data/LevelConfig.h"

// The level editor's grid as cell values (0 empty, a bubble type, negated when iced), in the
// editor's own row layout: even rows hold 11 cells and odd rows 10, whatever a level's first
// row says, and as many rows as the game reads (LevelConfig::MAX_ROWS). An odd row has no 11th
// cell: it would lie beyond the board's right edge and never be saved, so the grid neither
// shows nor keeps one.
class MissionGrid {
public:
    static constexpr int ROWS = LevelConfig::MAX_ROWS;
    static constexpr int CELLS = LevelConfig::LINE_MOST_WIDTH;

    static bool isLineMost(int row) { return row % 2 == 0; }
    // 11 on even rows, 10 on odd ones.
    static int rowWidth(int row);
    static bool isCell(int row, int cell);

    // 0 outside the grid.
    int at(int row, int cell) const;
    // Ignored outside the grid.
    void set(int row, int cell, int value);
    bool empty() const;

    // A level's matrix laid on the grid: rows beyond ROWS and cells beyond a row's width are
    // left out (and logged when they hold a bubble), since the grid has no place for them.
    static MissionGrid fromMatrix(const LevelConfig::Matrix& matrix, int level);
    // The matrix a save stores: rows in the editor's layout, top row first. Blank rows before
    // the first row with a bubble stay; the first blank row after one ends the matrix. A grid
    // without any bubble gives ROWS blank rows.
    LevelConfig::Matrix toMatrix() const;

private:
    std::array<std::array<int, CELLS>, ROWS> m_cells{};
};
