/*
 * Plays a level greedily from a seed and tells whether it was won and with how many shots. The
 * level becomes a padded grid of bubble types; before each shot a flood through the free cells
 * lists where a bubble can stop. Both the bubble in hand and the waiting one are tried in every
 * such cell on a copy of the grid, where the specials, the colour match and the fall are worked
 * out in that order. The copy with the best score becomes the board for the next shot, so nothing
 * has to be undone.
 */
#include "PlaySimulator.h"

#include <array>
#include <cstdlib>
#include <deque>

#include "DesignRandom.h"

namespace {

using Kind = LevelDesigner::Kind;

constexpr int BOMB = 11, BONE = 14, THORN = 13, THUNDER = 15, POWERBALL = 17, HUB = 20;
// Empty rows under the level's own, so that shots can hang below its lowest bubbles; a 10-row
// level gets a 16-row board and nothing can land beneath that.
constexpr int kExtraRows = 6;

struct Board {
    int rows = 0;
    std::vector<int> cells;  // type, ice dropped (it does not change matching)
    Kind kind = Kind::Clear;
    int hub = -1;

    static int width(int row) { return row % 2 == 0 ? 11 : 10; }
    // Both row widths share a stride of 11, so k / 11 and k % 11 give the row and column back.
    // Slot 10 of an odd row belongs to no cell and must stay 0, because empty() scans the whole
    // vector.
    int index(int r, int c) const { return r * 11 + c; }
    bool valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < width(r); }
    int& at(int r, int c) { return cells[static_cast<size_t>(index(r, c))]; }
    int at(int r, int c) const { return cells[static_cast<size_t>(index(r, c))]; }

    // Odd rows sit half a cell to the right, so the diagonal columns depend on the row's parity:
    // (2, 3) touches columns 2 and 3 in rows 1 and 3, while (1, 3) touches columns 3 and 4 in rows
    // 0 and 2.
    template <typename F>
    void forNeighbours(int r, int c, F f) const {
        const std::array<std::array<int, 2>, 6> even{
            {{r, c - 1}, {r, c + 1}, {r - 1, c - 1}, {r - 1, c}, {r + 1, c - 1}, {r + 1, c}}};
        const std::array<std::array<int, 2>, 6> odd{
            {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r - 1, c + 1}, {r + 1, c}, {r + 1, c + 1}}};
        for (const auto& [nr, nc] : r % 2 == 0 ? even : odd) {
            if (valid(nr, nc)) {
                f(nr, nc);
            }
        }
    }

    // The hub can't be removed, so a board with nothing else on it counts as empty.
    bool empty() const {
        for (int v : cells) {
            if (v != 0 && v != HUB) {
                return false;
            }
        }
        return true;
    }
};

// Each level row needs at least width(r) entries, since they are read without a bounds check.
Board makeBoard(const LevelDesigner::Level& level) {
    Board b;
    b.kind = level.kind;
    b.rows = static_cast<int>(level.bubbles.size()) + kExtraRows;
    b.cells.assign(static_cast<size_t>(b.rows * 11), 0);
    for (int r = 0; r < static_cast<int>(level.bubbles.size()); ++r) {
        for (int c = 0; c < Board::width(r); ++c) {
            const int v = std::abs(level.bubbles[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            b.at(r, c) = v;
            if (v == HUB) {
                b.hub = b.index(r, c);
            }
        }
    }
    return b;
}

// Removes what the landing at (r, c) removes; answers the count of removed bubbles and bones.
struct Outcome {
    int removed = 0;
    int bones = 0;
    bool shotTaken = false;  // the shot left the board
};

// Changes the board in place and expects (r, c) to be free, as the cells from landingCells are;
// whatever stood there would be overwritten uncounted.
Outcome resolve(Board& b, int r, int c, int colour) {
    Outcome out;
    b.at(r, c) = colour;
    std::vector<int> removed;
    // Skipping empty cells keeps a bubble from being counted twice when blasts, the match and the
    // fall overlap.
    auto take = [&b, &removed](int rr, int cc) {
        if (b.at(rr, cc) != 0 && b.at(rr, cc) != HUB) {
            removed.push_back(b.at(rr, cc));
            b.at(rr, cc) = 0;
        }
    };
    // Positions are listed before anything is removed, and each type is read again in its turn: a
    // special already swept away by an earlier neighbour no longer acts.
    std::vector<std::array<int, 2>> around;
    b.forNeighbours(r, c, [&](int nr, int nc) {
        if (b.at(nr, nc) != 0) {
            around.push_back({nr, nc});
        }
    });
    bool stop = false;
    for (const auto& [nr, nc] : around) {
        const int v = b.at(nr, nc);
        if (v == 0) {
            continue;
        }
        if (v == POWERBALL || v == THORN) {
            if (b.at(r, c) != 0) {
                b.at(r, c) = 0;
                out.shotTaken = true;
            }
            // Rules out a colour match and spares bones later in the neighbour order; bones met
            // earlier are already taken, and bombs and thunder still go off.
            stop = true;
        } else if (v == THUNDER) {
            // Clears the thunder's whole row, itself included. A shot lying in that row goes too
            // but is left out of the removed count.
            for (int cc = 0; cc < Board::width(nr); ++cc) {
                if (nr == r && cc == c && b.at(r, c) != 0) {
                    out.shotTaken = true;
                    b.at(r, c) = 0;
                    continue;
                }
                take(nr, cc);
            }
        } else if (v == BOMB) {
            b.forNeighbours(nr, nc, [&](int mr, int mc) {
                if (mr == r && mc == c && b.at(r, c) != 0) {
                    out.shotTaken = true;
                    b.at(r, c) = 0;
                } else {
                    take(mr, mc);
                }
            });
            take(nr, nc);
        } else if (v == BONE && !stop) {
            if (b.at(r, c) != 0) {
                out.shotTaken = true;
                b.at(r, c) = 0;
            }
            take(nr, nc);
        }
    }
    // A shot used up by a special has left 0 in its cell, so it can't start a match.
    if (!stop && b.at(r, c) == colour) {
        std::vector<int> group{b.index(r, c)};
        std::vector<char> seen(b.cells.size(), 0);
        seen[static_cast<size_t>(b.index(r, c))] = 1;
        for (size_t i = 0; i < group.size(); ++i) {
            const int gr = group[i] / 11, gc = group[i] % 11;
            b.forNeighbours(gr, gc, [&](int nr, int nc) {
                const size_t k = static_cast<size_t>(b.index(nr, nc));
                if (!seen[k] && b.at(nr, nc) == colour) {
                    seen[k] = 1;
                    group.push_back(b.index(nr, nc));
                }
            });
        }
        // The group includes the shot, so two connected bubbles of its colour are enough, and
        // removed then counts 3.
        if (group.size() >= 3) {
            for (int k : group) {
                take(k / 11, k % 11);
            }
            out.shotTaken = true;
        }
    }
    // Whatever lost its hold on the ceiling or the hub falls.
    std::vector<char> held(b.cells.size(), 0);
    std::deque<int> queue;
    // Steer boards hang from the hub alone: without one nothing is held and everything falls.
    // Other boards hang from the bubbles in row 0.
    if (b.kind == Kind::Steer) {
        if (b.hub >= 0) {
            queue.push_back(b.hub);
            held[static_cast<size_t>(b.hub)] = 1;
        }
    } else {
        for (int cc = 0; cc < Board::width(0); ++cc) {
            if (b.at(0, cc) != 0) {
                queue.push_back(b.index(0, cc));
                held[static_cast<size_t>(b.index(0, cc))] = 1;
            }
        }
    }
    while (!queue.empty()) {
        const int k = queue.front();
        queue.pop_front();
        b.forNeighbours(k / 11, k % 11, [&](int nr, int nc) {
            const size_t n = static_cast<size_t>(b.index(nr, nc));
            if (!held[n] && b.at(nr, nc) != 0) {
                held[n] = 1;
                queue.push_back(b.index(nr, nc));
            }
        });
    }
    for (int rr = 0; rr < b.rows; ++rr) {
        for (int cc = 0; cc < Board::width(rr); ++cc) {
            if (b.at(rr, cc) != 0 && !held[static_cast<size_t>(b.index(rr, cc))]) {
                // The shot itself can fall, for instance when thunder in the next row clears all
                // it was resting on.
                if (rr == r && cc == c) {
                    out.shotTaken = true;
                }
                take(rr, cc);
            }
        }
    }
    for (int v : removed) {
        out.bones += v == BONE;
        ++out.removed;
    }
    return out;
}

// Free cells open space can reach that a shot could stop in.
std::vector<std::array<int, 2>> landingCells(const Board& b) {
    std::vector<char> open(b.cells.size(), 0);
    std::deque<std::array<int, 2>> queue;
    for (int r = 0; r < b.rows; ++r) {
        for (int c = 0; c < Board::width(r); ++c) {
            const bool edge = r == b.rows - 1 || (b.kind == Kind::Steer &&
                                                  (r == 0 || c == 0 || c == Board::width(r) - 1));
            if (edge && b.at(r, c) == 0) {
                open[static_cast<size_t>(b.index(r, c))] = 1;
                queue.push_back({r, c});
            }
        }
    }
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        b.forNeighbours(r, c, [&](int nr, int nc) {
            const size_t k = static_cast<size_t>(b.index(nr, nc));
            if (!open[k] && b.at(nr, nc) == 0) {
                open[k] = 1;
                queue.push_back({nr, nc});
            }
        });
    }
    std::vector<std::array<int, 2>> cells;
    for (int r = 0; r < b.rows; ++r) {
        for (int c = 0; c < Board::width(r); ++c) {
            if (!open[static_cast<size_t>(b.index(r, c))]) {
                continue;
            }
            bool touches = b.kind != Kind::Steer && r == 0;
            b.forNeighbours(r, c, [&](int nr, int nc) { touches = touches || b.at(nr, nc) != 0; });
            if (touches) {
                cells.push_back({r, c});
            }
        }
    }
    return cells;
}

}  // namespace

PlaySimulator::Result PlaySimulator::play(const LevelDesigner::Level& level, uint64_t seed,
                                          int shotCap) {
    DesignRandom rng(seed);
    Board board = makeBoard(level);
    // Plain colours in the order they first appear. The list isn't shortened as colours vanish
    // from the board, and it must not be empty once the appointed bubbles run out.
    std::vector<int> colours;
    for (const auto& row : level.bubbles) {
        for (int v : row) {
            bool known = false;
            for (int k : colours) {
                known = known || k == v;
            }
            if (v >= 1 && v <= 6 && !known) {
                colours.push_back(v);
            }
        }
    }
    size_t appointed = 0;
    auto draw = [&]() {
        if (level.appoint && appointed < level.appointBubbles.size()) {
            return level.appointBubbles[appointed++];
        }
        return colours[static_cast<size_t>(rng.below(static_cast<int>(colours.size())))];
    };
    int current = draw();
    int waiting = draw();
    int bones = 0;
    Result result;
    for (int shot = 1; shot <= shotCap; ++shot) {
        const std::vector<std::array<int, 2>> cells = landingCells(board);
        if (cells.empty()) {
            break;
        }
        double best = -1e9;
        Board bestBoard;
        Outcome bestOutcome;
        bool useWaiting = false;
        for (int pick = 0; pick < 2; ++pick) {
            const int colour = pick == 0 ? current : waiting;
            for (const auto& [r, c] : cells) {
                int same = 0;
                board.forNeighbours(r, c,
                                    [&](int nr, int nc) { same += board.at(nr, nc) == colour; });
                Board trial = board;
                const Outcome o = resolve(trial, r, c, colour);
                // Bones outweigh removals, and removals outweigh touching the same colour; the row
                // term favours higher cells. Completing a trio in row 5 beside two matching
                // bubbles scores 30 + 8 - 0.5 = 37.5, while taking one bone there scores about
                // 1009.5.
                double score = o.bones * 1000.0 + o.removed * 10.0 + same * 4.0 - r * 0.1;
                if (!o.shotTaken && same == 0) {
                    score -= 3.0;
                }
                // Ties keep the earlier candidate, so the bubble in hand goes before the waiting
                // one.
                if (score > best) {
                    best = score;
                    bestBoard = std::move(trial);
                    bestOutcome = o;
                    useWaiting = pick == 1;
                }
            }
        }
        board = std::move(bestBoard);
        bones += bestOutcome.bones;
        // After the waiting bubble is fired the one in hand stays: with 2 in hand and 5 waiting,
        // firing 5 leaves 2, firing 2 moves 5 up. Either way one new bubble is drawn.
        if (useWaiting) {
            waiting = current;
        }
        current = waiting;
        waiting = draw();
        // Bones add up over all shots, whether hit or fallen.
        const bool won = level.kind == Kind::Clear ? board.empty() : bones >= level.bones;
        if (won) {
            result.won = true;
            result.shots = shot;
            return result;
        }
    }
    // Also reached when no landing cell is left, so a lost play reports the cap even if it ended
    // sooner.
    result.shots = shotCap;
    return result;
}
