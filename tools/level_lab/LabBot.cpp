#include "LabBot.h"

#include <algorithm>
#include <deque>

#include "data/LevelConfig.h"
#include "play/BoardRules.h"
#include "play/SupplyRules.h"

namespace {

// The careful player looks one move ahead from this many of its best first shots.
constexpr std::size_t kLookahead = 6;
// A follow-up shot counts a little less than the shot in hand.
constexpr double kFollowUpWeight = 0.9;
// The follow-up is an estimate: every second aim is enough for it (the next decision tries
// them all again).
constexpr std::size_t kFollowUpAimStride = 2;
// The careless player picks among this many of its best shots, each half as likely as the one
// before.
constexpr std::size_t kCarelessChoices = 4;
constexpr double kWinValue = 1000.0;
// A bubble that falls is worth a little more than one that bursts: it takes no match.
constexpr double kFellBonus = 0.3;
// A bubble that stays: each neighbour of its colour makes the next match likelier, each of
// another colour is buried a little deeper.
constexpr double kSameNeighbour = 0.45;
constexpr double kOtherNeighbour = 0.15;
// Bones levels: a bone freed is what the level asks for; one left open to a shot is close.
constexpr double kBoneFreed = 10.0;
constexpr double kBoneExposed = 1.5;
constexpr double kWastedShot = -1.0;

}  // namespace

LabBot::LabBot(Skill skill, const LevelConfig& level, const PlayModel& model, std::vector<Aim> aims)
    : skill_(skill),
      level_(level),
      model_(model),
      predictor_(level, model),
      aims_(std::move(aims)) {}

const char* LabBot::skillName(Skill skill) {
    return skill == Skill::Careful ? "careful" : "careless";
}

std::vector<LabBot::Candidate> LabBot::candidates(const BotBoard& board, int type,
                                                  int bonesCollected, std::size_t stride) const {
    // Every aim reaching the same cell with the same turn is the same shot; the middle one of
    // them stands for it.
    struct Reached {
        Landing landing;
        std::vector<int> aims;
    };
    std::vector<Reached> reached;
    for (std::size_t i = 0; i < aims_.size(); i += stride) {
        const Landing landing = model_.land(board, aims_[i]);
        if (isNullPos(landing.cell))
            continue;
        auto it = std::find_if(reached.begin(), reached.end(), [&landing](const Reached& r) {
            return r.landing.cell == landing.cell && r.landing.turn == landing.turn;
        });
        if (it == reached.end())
            reached.push_back({landing, {static_cast<int>(i)}});
        else
            it->aims.push_back(static_cast<int>(i));
    }
    std::vector<Candidate> found;
    found.reserve(reached.size());
    for (const Reached& r : reached) {
        Candidate c;
        c.landing = r.landing.cell;
        c.aim = r.aims[r.aims.size() / 2];
        c.prediction = predictor_.predict(board, r.landing, type);
        c.value = score(c.prediction, bonesCollected);
        found.push_back(std::move(c));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    return found;
}

bool LabBot::wins(const Prediction& p, int bonesCollected) const {
    if (p.discarded)
        return false;
    if (level_.getWinWay() == WIN_WAY_BONES)
        return bonesCollected + p.bones >= level_.getBoneCount();
    return p.after.listed.empty();
}

double LabBot::score(const Prediction& p, int bonesCollected) const {
    // A shot that leaves the board as it was (dropped, or swallowed by a thorn or a power ball)
    // is a shot thrown away.
    const bool wasted = p.discarded || (!p.stays && p.removed == 1);
    if (wasted)
        return kWastedShot;
    // Bubbles the shot took off the board, less the one it adds when it stays.
    double value = p.removed - 1 + kFellBonus * p.fell;
    if (p.stays)
        value += kSameNeighbour * p.sameNeighbours - kOtherNeighbour * p.otherNeighbours;
    if (level_.getWinWay() == WIN_WAY_BONES)
        value += kBoneFreed * p.bones + kBoneExposed * exposedBones(p.after);
    if (wins(p, bonesCollected))
        value += kWinValue;
    return value;
}

double LabBot::bestFollowUp(const BotBoard& board, int type, int bonesCollected) const {
    if (type == BUBBLE_NONE)
        return 0.0;
    const std::vector<Candidate> next = candidates(board, type, bonesCollected, kFollowUpAimStride);
    return next.empty() ? 0.0 : next.front().value;
}

int LabBot::nextInCannon(const BotBoard& after, int waiting) {
    if (waiting == BUBBLE_NONE || after.listed.size() < 2)
        return waiting;
    std::vector<supply_rules::ListedBubble> listed;
    listed.reserve(after.listed.size());
    for (Pos cell : after.listed) listed.push_back({after.cells.at(cell), true});
    return supply_rules::lastColour(listed).value_or(waiting);
}

int LabBot::exposedBones(const BotBoard& board) const {
    int lowest = board_rules::kFirstRow;
    for (Pos cell : board.listed) lowest = std::max(lowest, cell.x);
    const int bottom = std::min(board_rules::kLastRow, lowest + 1);
    // The open space under the board: empty cells joined to the row below the lowest bubble.
    BoardMatrix<bool> open;
    std::deque<Pos> pending;
    for (int column = board_rules::kFirstColumn; column <= board_rules::kLastColumn; ++column) {
        const Pos cell{bottom, column};
        if (board_rules::isPlayableCell(level_, cell) &&
            !board_rules::isOccupied(board.cells, cell)) {
            open.set(cell, true);
            pending.push_back(cell);
        }
    }
    while (!pending.empty()) {
        const Pos cell = pending.front();
        pending.pop_front();
        for (Pos n : board_rules::neighbourCells(cell, board_rules::isFullRow(level_, cell.x))) {
            if (n.x > bottom || open.at(n) || !board_rules::isPlayableCell(level_, n) ||
                board_rules::isOccupied(board.cells, n))
                continue;
            open.set(n, true);
            pending.push_back(n);
        }
    }
    int exposed = 0;
    for (Pos cell : board.listed) {
        if (board.cells.at(cell) != BUBBLE_BONE)
            continue;
        const auto around =
            board_rules::neighbourCells(cell, board_rules::isFullRow(level_, cell.x));
        exposed += std::any_of(around.begin(), around.end(), [&open](Pos n) { return open.at(n); });
    }
    return exposed;
}

LabBot::Decision LabBot::choose(const Situation& situation, std::mt19937_64& random) const {
    const BotBoard& board = *situation.board;
    Decision best;
    if (skill_ == Skill::Careless) {
        const std::vector<Candidate> found =
            candidates(board, situation.shotType, situation.bonesCollected, 1);
        if (found.empty())
            return best;
        const std::size_t choices = std::min(kCarelessChoices, found.size());
        // Weights 2^(choices - 1 - i): each choice half as likely as the one before.
        const std::uint64_t total = (1u << choices) - 1;
        std::uint64_t pick = random() % total;
        std::size_t i = 0;
        for (; i + 1 < choices; ++i) {
            const std::uint64_t weight = 1u << (choices - 1 - i);
            if (pick < weight)
                break;
            pick -= weight;
        }
        best.aim = found[i].aim;
        best.landing = found[i].landing;
        best.value = found[i].value;
        return best;
    }

    struct Option {
        bool exchange;
        int type;
        int waiting;
    };
    std::vector<Option> options{{false, situation.shotType, situation.nextType}};
    if (situation.nextType != BUBBLE_NONE && situation.nextType != situation.shotType)
        options.push_back({true, situation.nextType, situation.shotType});
    bool found = false;
    for (const Option& option : options) {
        const std::vector<Candidate> first =
            candidates(board, option.type, situation.bonesCollected, 1);
        for (std::size_t i = 0; i < first.size() && i < kLookahead; ++i) {
            const Candidate& c = first[i];
            double value = c.value;
            if (!wins(c.prediction, situation.bonesCollected)) {
                value +=
                    kFollowUpWeight * bestFollowUp(c.prediction.after,
                                                   nextInCannon(c.prediction.after, option.waiting),
                                                   situation.bonesCollected + c.prediction.bones);
            }
            if (!found || value > best.value) {
                found = true;
                best.exchange = option.exchange;
                best.aim = c.aim;
                best.landing = c.landing;
                best.value = value;
            }
        }
    }
    return best;
}
