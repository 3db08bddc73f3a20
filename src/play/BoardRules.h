#pragma once

#include <array>
#include <utility>
#include <vector>

#include "data/GameConstants.h"
#include "data/LevelConfig.h"
#include "play/BoardMatrix.h"

// The rules of the hexagonal board, as plain functions over any BoardMatrix whose cells
// cellType() can read (0 = empty): the neighbour rule, the same-type group of a shot and the
// support fill that finds bubbles cut loose. No drawing; the play layers, the tests and the
// tools call the same functions. The fills keep their own stacks, so an edited level of
// thousands of bubbles cannot exhaust the call stack.
namespace board_rules {

// The level occupies rows 10 to 399 and columns 10 to 20 of the matrix: level cell (r, c) is
// board cell (r + 10, c + 10).
inline constexpr int kFirstRow = 10;
inline constexpr int kLastRow = 399;
inline constexpr int kFirstColumn = 10;
inline constexpr int kLastColumn = 20;

// Support marks of the loose-bubble search.
inline constexpr int kMarkEmpty = 0;
inline constexpr int kMarkSupported = 1;
inline constexpr int kMarkUnvisited = 2;

constexpr Pos fromLevelCell(int levelRow, int levelColumn) {
    return Pos{levelRow + kFirstRow, levelColumn + kFirstColumn};
}

// Whether a board row is a full row of 11 cells (else a short row of 10, shifted right by one
// radius), as the level definition says. Rows above the level (a turned wheel reaches them)
// alternate on with the same parity.
bool isFullRow(const LevelConfig& level, int boardRow);

// The six neighbours of a cell, in the order every walk over neighbours uses.
std::array<Pos, 6> neighbourCells(Pos cell, bool fullRow);

// A cell a bubble may occupy. Line mode: rows 10 to 399, columns 10 to 20 of a full row or 10
// to 19 of a short one. A wheel turns its cells anywhere, so in steer mode every cell of the
// matrix may hold a bubble.
bool isPlayableCell(const LevelConfig& level, Pos cell);

template <typename Board>
bool isOccupied(const Board& board, Pos cell) {
    return cellType(board.at(cell)) != BUBBLE_NONE;
}

// The occupied neighbours of a cell, in neighbour order.
template <typename Board>
std::vector<Pos> occupiedNeighbours(const Board& board, const LevelConfig& level, Pos cell) {
    std::vector<Pos> found;
    for (Pos n : neighbourCells(cell, isFullRow(level, cell.x))) {
        if (isOccupied(board, n))
            found.push_back(n);
    }
    return found;
}

namespace detail {

// The occupied cells of rows [firstRow, lastRow] x columns [firstColumn, lastColumn] that the
// support fill left unvisited, in row-major order.
template <typename Board>
std::vector<Pos> unvisitedBubbles(const Board& board, const BoardMatrix<int>& marks, int firstRow,
                                  int lastRow, int firstColumn, int lastColumn) {
    std::vector<Pos> loose;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Pos cell{row, column};
            if (marks.at(cell) == kMarkUnvisited && isOccupied(board, cell))
                loose.push_back(cell);
        }
    }
    return loose;
}

// Depth first from `start`, in the order a recursive walk would visit: a cell joins `group`
// when first reached and its own neighbours are walked before its later siblings.
template <typename Board>
void growSameType(const Board& board, const LevelConfig& level, Pos start,
                  BoardMatrix<bool>& inGroup, std::vector<Pos>& group) {
    const int type = cellType(board.at(start));
    if (type == BUBBLE_NONE)
        return;
    struct Frame {
        std::vector<Pos> neighbours;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{occupiedNeighbours(board, level, start)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.neighbours.size()) {
            stack.pop_back();
            continue;
        }
        const Pos n = top.neighbours[top.next++];
        if (cellType(board.at(n)) != type || inGroup.at(n))
            continue;
        inGroup.set(n, true);
        group.push_back(n);
        stack.push_back(Frame{occupiedNeighbours(board, level, n)});
    }
}

}  // namespace detail

// The group a shot of `shotType` just placed in `landing` belongs to, the landing cell first,
// then the cells in the order they were reached. Types match exactly (ice aside). A rainbow
// (16) joins the group of each occupied neighbour except a wheel hub, each grown by that
// neighbour's type. An effect may already have emptied the landing cell: the group is then the
// shot alone, unless it is a rainbow.
template <typename Board>
std::vector<Pos> sameTypeGroup(const Board& board, const LevelConfig& level, Pos landing,
                               int shotType) {
    BoardMatrix<bool> inGroup;
    std::vector<Pos> group{landing};
    inGroup.set(landing, true);
    if (shotType == BUBBLE_RAINBOW) {
        for (Pos n : occupiedNeighbours(board, level, landing)) {
            if (cellType(board.at(n)) == BUBBLE_STEERING || inGroup.at(n))
                continue;
            inGroup.set(n, true);
            group.push_back(n);
            detail::growSameType(board, level, n, inGroup, group);
        }
    } else {
        detail::growSameType(board, level, landing, inGroup, group);
    }
    return group;
}

// The support fill from one anchor: an unvisited empty cell is marked empty; an unvisited
// occupied cell is marked supported and the fill spreads through its occupied neighbours. Any
// other mark stops it (cells outside the matrix read as mark 0).
template <typename Board>
void spreadSupport(const Board& board, const LevelConfig& level, BoardMatrix<int>& marks,
                   Pos start) {
    if (marks.at(start) != kMarkUnvisited)
        return;
    if (!isOccupied(board, start)) {
        marks.set(start, kMarkEmpty);
        return;
    }
    marks.set(start, kMarkSupported);
    std::vector<Pos> pending{start};
    while (!pending.empty()) {
        const Pos cell = pending.back();
        pending.pop_back();
        for (Pos n : occupiedNeighbours(board, level, cell)) {
            if (marks.at(n) != kMarkUnvisited)
                continue;
            marks.set(n, kMarkSupported);
            pending.push_back(n);
        }
    }
}

// Line mode: every occupied cell of the level area that no chain of bubbles joins to the
// ceiling row, in row-major order. Uses and leaves `marks` as the search left them.
template <typename Board>
std::vector<Pos> cellsCutFromCeiling(const Board& board, const LevelConfig& level,
                                     BoardMatrix<int>& marks) {
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int column = kFirstColumn; column <= kLastColumn; ++column)
            marks.set(Pos{row, column}, kMarkUnvisited);
    }
    for (int column = kFirstColumn; column <= kLastColumn; ++column)
        spreadSupport(board, level, marks, Pos{kFirstRow, column});
    return detail::unvisitedBubbles(board, marks, kFirstRow, kLastRow, kFirstColumn, kLastColumn);
}

// Steer mode: every occupied cell of the whole matrix that no chain of bubbles joins to the
// wheel's hub, in row-major order (a turned wheel has bubbles outside the level's columns).
template <typename Board>
std::vector<Pos> cellsCutFromHub(const Board& board, const LevelConfig& level,
                                 BoardMatrix<int>& marks, Pos hub) {
    marks.fill(kMarkUnvisited);
    spreadSupport(board, level, marks, hub);
    return detail::unvisitedBubbles(board, marks, 0, BoardMatrix<int>::kRows - 1, 0,
                                    BoardMatrix<int>::kColumns - 1);
}

}  // namespace board_rules
