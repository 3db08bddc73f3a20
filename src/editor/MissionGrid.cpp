/*
 * Keeps the editor's cells in a fixed block and converts them from and to a level's matrix. Writes
 * pass the same cell test, so the spare 11th slot of an odd row stays 0.
 */
#include "editor/MissionGrid.h"

#include <algorithm>

#include "engine/core/Log.h"

int MissionGrid::rowWidth(int row) {
    return isLineMost(row) ? LevelConfig::LINE_MOST_WIDTH : LevelConfig::LINE_LESS_WIDTH;
}

bool MissionGrid::isCell(int row, int cell) {
    return row >= 0 && row < ROWS && cell >= 0 && cell < rowWidth(row);
}

int MissionGrid::at(int row, int cell) const {
    return isCell(row, cell) ? m_cells[static_cast<size_t>(row)][static_cast<size_t>(cell)] : 0;
}

void MissionGrid::set(int row, int cell, int value) {
    if (isCell(row, cell)) {
        m_cells[static_cast<size_t>(row)][static_cast<size_t>(cell)] = value;
    }
}

// Scanning the spare slots too is harmless, as they hold 0.
bool MissionGrid::empty() const {
    return std::all_of(m_cells.begin(), m_cells.end(), [](const auto& row) {
        return std::all_of(row.begin(), row.end(), [](int value) { return value == 0; });
    });
}

MissionGrid MissionGrid::fromMatrix(const LevelConfig::Matrix& matrix, int level) {
    MissionGrid grid;
    bool lost = false;
    for (size_t r = 0; r < matrix.size(); ++r) {
        const std::vector<int>& row = matrix[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const int value = row[c];
            if (isCell(static_cast<int>(r), static_cast<int>(c))) {
                grid.m_cells[r][c] = value;
            } else {
                // Only a bubble counts as lost; zeros outside the grid vanish without a log line.
                lost = lost || value != 0;
            }
        }
    }
    // Logged once for the whole level, however many bubbles were dropped.
    if (lost) {
        engine::log(
            "EDITOR: level %d has bubbles where the editor's rows (11 and 10 cells, at "
            "most %d) have no cell; they are left out",
            level, ROWS);
    }
    return grid;
}

LevelConfig::Matrix MissionGrid::toMatrix() const {
    LevelConfig::Matrix matrix;
    bool seenBubble = false;
    for (int r = 0; r < ROWS; ++r) {
        const auto& cells = m_cells[static_cast<size_t>(r)];
        // Copies just the cells the row has, so an odd row is saved with 10.
        std::vector<int> row(cells.begin(), cells.begin() + rowWidth(r));
        const bool blank =
            std::all_of(row.begin(), row.end(), [](int value) { return value == 0; });
        // With bubbles in rows 2 and 4 only, rows 0 to 2 are saved: the blank row 3 ends the
        // matrix and row 4 is left out.
        if (blank && seenBubble) {
            break;
        }
        seenBubble = seenBubble || !blank;
        matrix.push_back(std::move(row));
    }
    return matrix;
}
