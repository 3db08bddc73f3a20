#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/GameConstants.h"
#include "data/LevelConfig.h"
#include "play/BoardRules.h"

// What a shot takes off the board once it rests in its landing cell: the special bubbles
// beside it act, the same-type group of three or more clears, and whatever that cut loose
// falls. Plain functions over any board the board rules can read, so the play layer resolves
// its shots with them and the level lab predicts shots with the very same rules on a copy.
namespace shot_rules {

// What a board of this kind holds in a cell (a bubble pointer, or a plain type).
template <typename Board>
using CellOf = std::remove_cvref_t<decltype(std::declval<const Board&>().at(Pos{}))>;

template <typename Cell>
struct Removal {
    Cell bubble{};
    Pos cell;
    // Cut loose from its support: it falls before it bursts.
    bool cutLoose = false;
};

enum class Blast { Lightning, Bomb };

template <typename Cell>
struct Effect {
    Blast kind = Blast::Lightning;
    // The thunder or bomb that went off.
    Cell source{};
};

template <typename Cell>
struct Resolution {
    // The occupied neighbours of the landing cell once the shot was placed, in neighbour order.
    std::vector<Pos> neighbours;
    // Every bubble the shot removes, each once, in the order their clearing starts: the group,
    // then the bubbles cut loose, then those the specials took. Their cells are empty.
    std::vector<Removal<Cell>> removed;
    // The blasts, in the order they went off.
    std::vector<Effect<Cell>> effects;
};

// A cell a shot can settle in: on the board and free. A well-traced shot never reaches any
// other; the game drops one that does.
template <typename Board>
bool canHold(const Board& board, const LevelConfig& level, Pos cell) {
    return board_rules::isPlayableCell(level, cell) && !board_rules::isOccupied(board, cell);
}

// A landing cell whose centre lies less than three radii above the bottom border (the
// cannon's height) cannot hold a bubble: the shot is discarded.
inline bool isBelowDiscardLine(float cellY, float bottomBorder, float radius) {
    return cellY < bottomBorder + 3 * radius;
}

// Resolves a shot already placed in `landing` (the board holds `shot` there). `cutLoose(board)`
// is the board mode's support rule: the occupied cells no longer held, in its order. Cells an
// earlier effect emptied are passed over by later ones, and nothing is removed twice.
template <typename Board, typename CutLoose>
Resolution<CellOf<Board>> resolve(Board& board, const LevelConfig& level, Pos landing,
                                  CellOf<Board> shot, CutLoose cutLoose) {
    using Cell = CellOf<Board>;
    Resolution<Cell> result;
    result.neighbours = board_rules::occupiedNeighbours(board, level, landing);

    // The specials' takings: (cell, what it held), an empty landing cell taken again gives an
    // empty entry, which the removals pass over.
    std::vector<std::pair<Pos, Cell>> taken;
    auto take = [&board, &taken](Pos cell) {
        taken.emplace_back(cell, board.at(cell));
        board.set(cell, Cell{});
    };
    auto wasTaken = [&taken](Pos cell) {
        return std::any_of(taken.begin(), taken.end(), [cell](const auto& t) {
            return t.first == cell && cellType(t.second) != BUBBLE_NONE;
        });
    };
    bool stop = false;
    for (Pos n : result.neighbours) {
        const Cell b = board.at(n);
        switch (cellType(b)) {
            case BUBBLE_NONE:
                break;
            case BUBBLE_POWERBALL:
            case BUBBLE_THORN:
                take(landing);
                stop = true;
                break;
            case BUBBLE_THUNDER:
                // A wheel's hub holds the wheel: lightning passes it by, as a bomb's blast does.
                for (int column = board_rules::kFirstColumn; column <= board_rules::kLastColumn;
                     ++column) {
                    const Pos struck{n.x, column};
                    if (board_rules::isOccupied(board, struck) &&
                        cellType(board.at(struck)) != BUBBLE_STEERING)
                        take(struck);
                }
                result.effects.push_back({Blast::Lightning, b});
                break;
            case BUBBLE_BOMB:
                taken.emplace_back(n, b);
                for (Pos m : board_rules::occupiedNeighbours(board, level, n)) {
                    if (cellType(board.at(m)) != BUBBLE_STEERING)
                        take(m);
                }
                board.set(n, Cell{});
                result.effects.push_back({Blast::Bomb, b});
                break;
            case BUBBLE_BONE:
                if (!stop) {
                    take(landing);
                    if (!wasTaken(n))
                        take(n);
                }
                break;
            default:
                break;
        }
    }

    auto isRemoved = [&result](Pos cell) {
        return std::any_of(result.removed.begin(), result.removed.end(),
                           [cell](const Removal<Cell>& r) { return r.cell == cell; });
    };
    if (!stop) {
        const std::vector<Pos> group =
            board_rules::sameTypeGroup(board, level, landing, cellType(shot));
        if (group.size() >= 3) {
            // The shot leads its group even when an effect already took it from its cell.
            result.removed.push_back({shot, landing, false});
            board.set(landing, Cell{});
            for (std::size_t i = 1; i < group.size(); ++i) {
                result.removed.push_back({board.at(group[i]), group[i], false});
                board.set(group[i], Cell{});
            }
        }
    }
    for (Pos cell : cutLoose(static_cast<const Board&>(board))) {
        if (isRemoved(cell))
            continue;
        result.removed.push_back({board.at(cell), cell, true});
        board.set(cell, Cell{});
    }
    for (const auto& [cell, bubble] : taken) {
        if (cellType(bubble) == BUBBLE_NONE || isRemoved(cell))
            continue;
        result.removed.push_back({bubble, cell, false});
    }
    return result;
}

}  // namespace shot_rules
