#include "LevelDesigner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>

#include "DesignRandom.h"
#include "data/LevelText.h"

namespace {

using Matrix = LevelDesigner::Matrix;
using Kind = LevelDesigner::Kind;

constexpr uint64_t kSeed = 0x5EEDB0BB1E2026ull;
constexpr double kSqrt3 = 1.7320508;

constexpr int BLUE = 1, GREEN = 2, PURPLE = 3;
constexpr int BOMB = 11, STONE = 12, THORN = 13, BONE = 14, THUNDER = 15, POWERBALL = 17;
constexpr int HUB = 20;

// Where the wheel's hub sits: an 11-cell row deep enough that a wheel of radius 4 (in bubble
// diameters) clears the top border, and the middle column, ten radii from either wall.
constexpr int kHubRow = 6;
constexpr int kHubCol = 5;
constexpr double kMaxWheel = 4.0;
// The chance a cell takes a neighbour's colour on a grouped drawing.
constexpr double kGroupedClustering = 0.75;

// Special bubbles are met one at a time, each first on a level of its own.
struct Intro {
    int special;  // the cell value; ice is written as -1 here
    int level;
};
constexpr int ICE = -1;
constexpr std::array<Intro, 6> kIntros{
    {{ICE, 4}, {STONE, 5}, {BOMB, 7}, {THUNDER, 10}, {THORN, 12}, {POWERBALL, 15}}};

// Levels 1 to 20 are placed by hand; after that a cycle of twenty repeats: four steer levels
// and five bones levels in every twenty.
constexpr std::array<Kind, 20> kOpening{
    Kind::Bones, Kind::Clear, Kind::Steer, Kind::Clear, Kind::Bones, Kind::Clear, Kind::Clear,
    Kind::Steer, Kind::Clear, Kind::Bones, Kind::Clear, Kind::Clear, Kind::Steer, Kind::Bones,
    Kind::Clear, Kind::Clear, Kind::Bones, Kind::Steer, Kind::Clear, Kind::Clear};
constexpr std::array<Kind, 20> kCycle{
    Kind::Clear, Kind::Bones, Kind::Clear, Kind::Steer, Kind::Clear, Kind::Clear, Kind::Bones,
    Kind::Clear, Kind::Steer, Kind::Clear, Kind::Bones, Kind::Clear, Kind::Clear, Kind::Steer,
    Kind::Bones, Kind::Clear, Kind::Clear, Kind::Steer, Kind::Bones, Kind::Clear};

int rowWidth(int row) {
    return row % 2 == 0 ? 11 : 10;
}

bool inGrid(const Matrix& m, int r, int c) {
    return r >= 0 && r < static_cast<int>(m.size()) && c >= 0 && c < rowWidth(r);
}

// The game's neighbour rule, for a matrix whose first row has 11 cells.
std::array<std::array<int, 2>, 6> neighbours(int r, int c) {
    if (r % 2 == 0) {
        return {{{r, c - 1}, {r, c + 1}, {r - 1, c - 1}, {r - 1, c}, {r + 1, c - 1}, {r + 1, c}}};
    }
    return {{{r, c - 1}, {r, c + 1}, {r - 1, c}, {r - 1, c + 1}, {r + 1, c}, {r + 1, c + 1}}};
}

// Centre of a cell in radii: x from the left wall, y downwards from the top row.
double cellX(int r, int c) {
    return r % 2 == 0 ? 1.0 + 2.0 * c : 2.0 + 2.0 * c;
}
double cellY(int r) {
    return kSqrt3 * r;
}

// Distance from the hub in bubble diameters.
double hubDistance(int r, int c) {
    const double dx = cellX(r, c) - cellX(kHubRow, kHubCol);
    const double dy = cellY(r) - cellY(kHubRow);
    return std::sqrt(dx * dx + dy * dy) / 2.0;
}

Matrix emptyRows(int rows) {
    Matrix m(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        m[static_cast<size_t>(r)].assign(static_cast<size_t>(rowWidth(r)), 0);
    }
    return m;
}

int& at(Matrix& m, int r, int c) {
    return m[static_cast<size_t>(r)][static_cast<size_t>(c)];
}
int at(const Matrix& m, int r, int c) {
    return m[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

// Empties every occupied cell not connected to the anchors (the ceiling row, or the hub).
void keepConnected(Matrix& m, Kind kind) {
    Matrix seen = emptyRows(static_cast<int>(m.size()));
    std::deque<std::array<int, 2>> queue;
    if (kind == Kind::Steer) {
        queue.push_back({kHubRow, kHubCol});
    } else {
        for (int c = 0; c < rowWidth(0); ++c) {
            if (at(m, 0, c) != 0) {
                queue.push_back({0, c});
            }
        }
    }
    for (const auto& cell : queue) {
        at(seen, cell[0], cell[1]) = 1;
    }
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        for (const auto& [nr, nc] : neighbours(r, c)) {
            if (inGrid(m, nr, nc) && at(m, nr, nc) != 0 && at(seen, nr, nc) == 0) {
                at(seen, nr, nc) = 1;
                queue.push_back({nr, nc});
            }
        }
    }
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            if (at(seen, r, c) == 0) {
                at(m, r, c) = 0;
            }
        }
    }
}

bool allConnected(const Matrix& m, Kind kind) {
    Matrix copy = m;
    keepConnected(copy, kind);
    return copy == m;
}

// Takes cells out of a solid outline, in random order, until the wanted share is left; a cell
// stays when taking it would cut bubbles off from their anchor. Cells of `fixedRows` rows from
// the top (the ceiling) and the hub's first ring are never taken.
void carve(Matrix& m, Kind kind, double density, int fixedRows, DesignRandom& rng) {
    std::vector<std::array<int, 2>> cells;
    for (int r = fixedRows; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            const bool nearHub = kind == Kind::Steer && hubDistance(r, c) < 1.2;
            if (at(m, r, c) != 0 && !nearHub) {
                cells.push_back({r, c});
            }
        }
    }
    for (size_t i = cells.size(); i > 1; --i) {
        std::swap(cells[i - 1], cells[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    }
    int toRemove = static_cast<int>(std::lround(cells.size() * (1.0 - density)));
    for (const auto& [r, c] : cells) {
        if (toRemove <= 0) {
            break;
        }
        const int kept = at(m, r, c);
        at(m, r, c) = 0;
        if (allConnected(m, kind)) {
            --toRemove;
        } else {
            at(m, r, c) = kept;
        }
    }
}

bool rowBlank(const Matrix& m, int r) {
    for (int v : m[static_cast<size_t>(r)]) {
        if (v != 0) {
            return false;
        }
    }
    return true;
}

void dropTrailingBlankRows(Matrix& m) {
    while (!m.empty() && rowBlank(m, static_cast<int>(m.size()) - 1)) {
        m.pop_back();
    }
}

// Occupied cells with a free cell beside or below them: a shot can reach them at the start.
bool onSurface(const Matrix& m, int r, int c) {
    for (const auto& [nr, nc] : neighbours(r, c)) {
        if (nr < r) {
            continue;
        }
        if (nr >= static_cast<int>(m.size()) && nc >= 0 && nc < rowWidth(nr)) {
            return true;
        }
        if (inGrid(m, nr, nc) && at(m, nr, nc) == 0) {
            return true;
        }
    }
    return false;
}

struct Plan {
    int id;
    Kind kind;
    double difficulty;  // 0 easy .. 1 hard, with breathers below the trend
    bool breather;
    int colours;
    int rows;
    double density;
    double clustering;
    double specialRate;
};

bool isIntroLevel(int id) {
    return std::any_of(kIntros.begin(), kIntros.end(),
                       [id](const Intro& intro) { return intro.level == id; });
}

int introducedOn(int id) {
    for (const Intro& intro : kIntros) {
        if (intro.level == id) {
            return intro.special;
        }
    }
    return 0;
}

// Specials already met before this level.
std::vector<int> knownSpecials(int id) {
    std::vector<int> known;
    for (const Intro& intro : kIntros) {
        if (intro.level < id) {
            known.push_back(intro.special);
        }
    }
    return known;
}

Plan makePlan(int id) {
    Plan plan{};
    plan.id = id;
    plan.kind = id <= 20 ? kOpening[static_cast<size_t>(id - 1)]
                         : kCycle[static_cast<size_t>((id - 21) % 20)];
    const double progress = (id - 1) / 479.0;
    // Every fifth level is a breather; the level before it is a small peak.
    plan.breather = id % 5 == 0 && !isIntroLevel(id);
    double d = progress;
    if (plan.breather) {
        d *= 0.55;
    } else if (id % 5 == 4) {  // the peak before a breather
        d = std::min(1.0, d + 0.08);
    }
    plan.difficulty = d;

    plan.colours = id <= 30 ? 3 : id <= 110 ? 4 : id <= 260 ? 5 : 6;
    // Six colours make a board to be cleared far harder than one of bones (the shooter keeps
    // handing out colours long gone from the board), so clear levels show six only on peaks.
    const bool peak = id % 5 == 4;
    if (plan.breather || (plan.kind == Kind::Clear && plan.colours == 6 && !peak)) {
        plan.colours = std::max(3, plan.colours - 1);
    }
    // A board to be cleared grows less than one where only the bones count.
    const bool clear = plan.kind == Kind::Clear;
    plan.rows = 5 + static_cast<int>(std::lround(d * (clear ? 8.0 : 11.0)));
    plan.density = 0.6 + (clear ? 0.25 : 0.35) * d;
    plan.clustering = 0.68 - 0.3 * d;
    plan.specialRate = 0.03 + 0.08 * d;
    return plan;
}

// Cells of a line level's outline, by one of a handful of silhouettes.
bool inOutline(int shape, int r, int c, int rows) {
    const double x = cellX(r, c);  // 1 .. 21, middle 11
    const double t = rows > 1 ? static_cast<double>(r) / (rows - 1) : 0.0;
    switch (shape) {
        case 0:  // block
            return true;
        case 1:  // funnel
            return std::abs(x - 11.0) <= 10.0 - 7.0 * t;
        case 2:  // skirt, wider below
            return std::abs(x - 11.0) <= 5.0 + 5.0 * t;
        case 3:  // curtains with gaps
            return static_cast<int>((x - 1.0) / 2.0) % 4 != 3;
        case 4: {  // diamond
            const double mid = (rows - 1) / 2.0;
            return std::abs(x - 11.0) / 2.0 + std::abs(r - mid) * 0.9 <= mid + 2.5;
        }
        case 5:  // two lobes
            return std::min(std::hypot(x - 6.0, cellY(r) - cellY(rows / 2)),
                            std::hypot(x - 16.0, cellY(r) - cellY(rows / 2))) <=
                   cellY(rows / 2) + 3.0;
        default:  // bands: full rows with hollow rows between
            return r % 3 != 2 || x < 5.0 || x > 17.0;
    }
}

// Colours in runs: a cell takes a neighbour's colour with the clustering chance.
void paint(Matrix& m, const Plan& plan, DesignRandom& rng) {
    std::vector<std::array<int, 2>> cells;
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            if (at(m, r, c) != 0 && at(m, r, c) != HUB) {
                at(m, r, c) = -100;  // to be painted
                cells.push_back({r, c});
            }
        }
    }
    for (const auto& [r, c] : cells) {
        int colour = 0;
        if (rng.chance(plan.clustering)) {
            for (const auto& [nr, nc] : neighbours(r, c)) {
                if (inGrid(m, nr, nc) && at(m, nr, nc) >= BLUE && at(m, nr, nc) <= 6) {
                    colour = at(m, nr, nc);
                    if (rng.chance(0.5)) {
                        break;
                    }
                }
            }
        }
        at(m, r, c) = colour != 0 ? colour : 1 + rng.below(plan.colours);
    }
    // Every colour of the level appears, so the shooter never hands out a colour the board
    // never had and the count of colours is what the plan says.
    for (int colour = 1; colour <= plan.colours && !cells.empty(); ++colour) {
        bool present = false;
        for (const auto& [r, c] : cells) {
            present = present || at(m, r, c) == colour;
        }
        if (!present) {
            const auto& [r, c] =
                cells[static_cast<size_t>(rng.below(static_cast<int>(cells.size())))];
            at(m, r, c) = colour;
        }
    }
}

int countColour(const Matrix& m, int colour) {
    int n = 0;
    for (const auto& row : m) {
        n += static_cast<int>(std::count(row.begin(), row.end(), colour));
    }
    return n;
}

// Whether a special may sit in a cell: in a clear level nothing that cannot be matched or
// blown up hangs from the ceiling (it could never leave the board), and nothing that swallows
// shots guards it; on a wheel nothing sits right beside the hub, and no thunder shares the
// hub's row.
bool specialAllowed(const Matrix& m, Kind kind, int special, int r, int c) {
    const int v = at(m, r, c);
    if (v < BLUE || v > 6) {
        return false;
    }
    if (kind == Kind::Steer) {
        if (hubDistance(r, c) < 1.5) {
            return false;
        }
        if (special == THUNDER && r == kHubRow) {
            return false;
        }
    } else if (kind == Kind::Clear) {
        if (r == 0 && special != BOMB && special != THUNDER) {
            return false;
        }
        // A shot landing beside a thorn or power ball is lost, so none sits where it would
        // guard the cells below the ceiling: a ceiling bubble could then never be matched.
        if ((special == THORN || special == POWERBALL) && r < 3) {
            return false;
        }
    }
    return true;
}

void placeSpecial(Matrix& m, Kind kind, int special, int count, DesignRandom& rng, bool lowerHalf) {
    std::vector<std::array<int, 2>> spots;
    const int rows = static_cast<int>(m.size());
    for (int r = lowerHalf ? rows / 2 : 0; r < rows; ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            if (specialAllowed(m, kind, special, r, c)) {
                spots.push_back({r, c});
            }
        }
    }
    for (int placed = 0; placed < count && !spots.empty(); ++placed) {
        const size_t pick = static_cast<size_t>(rng.below(static_cast<int>(spots.size())));
        const auto [r, c] = spots[pick];
        spots.erase(spots.begin() + static_cast<long>(pick));
        // Each colour keeps a few plain bubbles: an iced colour never enters the shooter's
        // colours, and a colour replaced away would leave the level a colour short.
        const int colour = at(m, r, c);
        if (countColour(m, colour) > 3) {
            at(m, r, c) = special == ICE ? -colour : special;
        }
    }
}

// On the surface each bone can be hit from the start; `buried` bones sit under other bubbles
// (surface spots only make up for too few buried ones), so the board must be opened first.
void placeBones(Matrix& m, Kind kind, int count, DesignRandom& rng, bool buried) {
    std::vector<std::array<int, 2>> spots;
    std::vector<std::array<int, 2>> others;
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            const int v = at(m, r, c);
            const bool plain = v >= BLUE && v <= 6 && countColour(m, v) > 2;
            const bool outer = kind != Kind::Steer || hubDistance(r, c) >= 1.5;
            if (!plain || !outer) {
                continue;
            }
            if (onSurface(m, r, c) != buried) {
                spots.push_back({r, c});
            } else if (buried) {
                others.push_back({r, c});
            }
        }
    }
    for (int placed = 0; placed < count; ++placed) {
        if (spots.empty()) {
            if (others.empty()) {
                break;
            }
            spots.swap(others);
        }
        const size_t pick = static_cast<size_t>(rng.below(static_cast<int>(spots.size())));
        const auto [r, c] = spots[pick];
        spots.erase(spots.begin() + static_cast<long>(pick));
        if (countColour(m, at(m, r, c)) > 2) {
            at(m, r, c) = BONE;
        }
    }
}

Matrix lineOutline(const Plan& plan, DesignRandom& rng) {
    const int shape = plan.id <= 9 ? 0 : rng.below(7);
    Matrix m = emptyRows(plan.rows);
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            // The ceiling row is always whole: everything hangs from it.
            at(m, r, c) = r == 0 || inOutline(shape, r, c, plan.rows) ? 1 : 0;
        }
    }
    keepConnected(m, Kind::Clear);
    carve(m, Kind::Clear, plan.density, 1, rng);
    return m;
}

Matrix wheelOutline(DesignRandom& rng, double radius, double density) {
    Matrix m = emptyRows(kHubRow + 5);
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        for (int c = 0; c < rowWidth(r); ++c) {
            at(m, r, c) = hubDistance(r, c) <= radius ? 1 : 0;
        }
    }
    at(m, kHubRow, kHubCol) = HUB;
    carve(m, Kind::Steer, density, 0, rng);
    return m;
}

int specialsOf(const Matrix& m, int special) {
    return countColour(m, special);
}

int designShots(const LevelDesigner::Level& level, const Plan& plan) {
    const int n = level.bubbleCount();
    const int hazards = specialsOf(level.bubbles, THORN) + specialsOf(level.bubbles, POWERBALL) +
                        specialsOf(level.bubbles, STONE);
    double estimate = 0.0;
    if (level.kind == Kind::Clear) {
        estimate = n * 0.34 + plan.colours * 2.0 + hazards + 6.0;
    } else {
        estimate = level.bones * 2.0 + n * 0.15 + plan.colours * 2.0 + hazards * 0.5 + 6.0;
    }
    double slack = 1.3 - 0.25 * (plan.id - 1) / 479.0;
    if (plan.breather) {
        slack *= 1.15;
    }
    if (plan.id == 6 || plan.id == 9) {
        slack *= 1.2;  // room to try the boosters these levels teach
    }
    return std::clamp(static_cast<int>(std::lround(estimate * slack)), LevelDesigner::FEWEST_SHOTS,
                      90);
}

}  // namespace

unsigned int LevelDesigner::Level::maxScore() const {
    return static_cast<unsigned int>(
        std::trunc((static_cast<double>(bubbles.size()) * 10.0 + shots * 20.0) * 0.8));
}

int LevelDesigner::Level::bubbleCount() const {
    int n = 0;
    for (const auto& row : bubbles) {
        for (int v : row) {
            n += v != 0 && v != HUB;
        }
    }
    return n;
}

std::string LevelDesigner::Level::text() const {
    LevelText::Fields fields;
    fields.id = id;
    fields.maxUseBubble = shots + 10;
    fields.maxScore = maxScore();
    fields.winWay = winWay();
    fields.playType = playType();
    if (appoint) {
        fields.appointBubbles = appointBubbles;
    }
    fields.bubbles = bubbles;
    return LevelText::level(fields);
}

const char* LevelDesigner::kindName(Kind kind) {
    switch (kind) {
        case Kind::Clear:
            return "clear";
        case Kind::Bones:
            return "bones";
        case Kind::Steer:
            return "steer";
    }
    return "?";
}

LevelDesigner::Level LevelDesigner::design(int id, const Tuning* tuning) {
    if (tuning == nullptr)
        return designAttempt(id, 0);
    Level level = designAttempt(id, tuning->draw);
    level.shots = tuning->shots;
    return level;
}

LevelDesigner::Level LevelDesigner::designAttempt(int id, int attempt) {
    DesignRandom rng(kSeed ^ (static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) ^
                     (static_cast<uint64_t>(attempt) << 48));
    Plan plan = makePlan(id);
    // A grouped drawing repeats an earlier drawing's kind of board in big groups of a colour:
    // more of the shots a hasty player picks are nearly as good as the best one, so the shot
    // limit, not the player's care, makes it hard.
    const bool grouped = attempt >= FIRST_GROUPED_DRAW;
    const int variant = grouped ? attempt - FIRST_GROUPED_DRAW : attempt;
    if (grouped)
        plan.clustering = kGroupedClustering;
    Level level;
    level.id = id;
    level.kind = plan.kind;

    // The opening levels each teach one thing.
    if (id == 1) {
        plan.rows = 3;
        plan.colours = 2;
        plan.density = 1.0;
        plan.clustering = 0.8;
    } else if (id == 2) {
        plan.rows = 6;
        plan.density = 1.0;
    } else if (id == 6 || id == 9) {
        plan.rows = 5;  // the lower board stays open for the booster hints
    } else if (plan.kind == Kind::Clear && variant >= FIRST_PLAIN_DRAW && plan.colours > 3) {
        // One colour fewer on a taller board: it takes as many shots, but fewer of them are
        // wasted on a colour that has nowhere to go, by a hasty player as by a careful one.
        plan.colours -= 1;
        plan.rows += 2;
    }

    Matrix m;
    if (plan.kind == Kind::Steer) {
        double radius = std::min(kMaxWheel, 2.8 + 1.2 * plan.difficulty + 0.1 * rng.below(3));
        double density = 0.72 + 0.25 * plan.difficulty;
        if (id == 3) {
            // The wheel hint draws this matrix in miniature and lands a red bubble in row 7,
            // column 9: the wheel reaches its neighbour (7, 8) and leaves that cell free.
            radius = 3.7;
            density = 1.0;
        }
        m = wheelOutline(rng, radius, density);
    } else {
        m = lineOutline(plan, rng);
    }
    keepConnected(m, plan.kind);
    dropTrailingBlankRows(m);
    if (id == 2) {
        // Purple only high up, blue and green below; the first shot is purple and the next
        // blue, which asks for the exchange.
        for (int r = 0; r < static_cast<int>(m.size()); ++r) {
            for (int c = 0; c < rowWidth(r); ++c) {
                at(m, r, c) =
                    r < 2 ? (c % 4 == 1 ? GREEN : PURPLE) : ((c / 2 + r) % 2 ? BLUE : GREEN);
            }
        }
        level.appoint = true;
        level.appointBubbles = {PURPLE, BLUE, BLUE, GREEN, BLUE};
    } else {
        paint(m, plan, rng);
    }

    const int intro = introducedOn(id);
    if (intro != 0) {
        placeSpecial(m, plan.kind, intro, intro == ICE ? 8 : 4, rng, true);
    } else if (id != 6 && id != 9) {
        const std::vector<int> known = knownSpecials(id);
        int cells = 0;
        for (const auto& row : m) {
            cells += static_cast<int>(row.size()) -
                     static_cast<int>(std::count(row.begin(), row.end(), 0));
        }
        const int total = static_cast<int>(std::lround(plan.specialRate * cells));
        for (int i = 0; i < total && !known.empty(); ++i) {
            placeSpecial(m, plan.kind,
                         known[static_cast<size_t>(rng.below(static_cast<int>(known.size())))], 1,
                         rng, false);
        }
    }

    if (plan.kind != Kind::Clear) {
        int wanted = id == 1 ? 3 : 3 + static_cast<int>(std::lround(plan.difficulty * 5.0));
        if (variant >= FIRST_CROWDED_DRAW)
            wanted += wanted / 2;
        placeBones(m, plan.kind, wanted, rng, variant >= FIRST_BURIED_DRAW);
        level.bones = countColour(m, BONE) + countColour(m, -BONE);
    }

    level.bubbles = std::move(m);
    level.colours = 0;
    for (int colour = 1; colour <= 6; ++colour) {
        level.colours += countColour(level.bubbles, colour) > 0;
    }
    level.shots = designShots(level, plan);
    return level;
}

std::vector<std::string> LevelDesigner::check(const Level& level) {
    std::vector<std::string> problems;
    auto problem = [&problems, &level](const char* what) {
        char line[160];
        std::snprintf(line, sizeof line, "level %d: %s", level.id, what);
        problems.push_back(line);
    };
    const Matrix& m = level.bubbles;
    if (m.empty()) {
        problem("no rows");
        return problems;
    }
    int hubs = 0;
    for (int r = 0; r < static_cast<int>(m.size()); ++r) {
        if (static_cast<int>(m[static_cast<size_t>(r)].size()) != rowWidth(r)) {
            problem("row width breaks the 11/10 alternation");
        }
        for (int v : m[static_cast<size_t>(r)]) {
            hubs += v == HUB;
            if (v >= -6 && v <= -1 && countColour(m, -v) == 0) {
                problem("iced colour with no plain bubble of it");
            }
        }
    }
    if ((level.kind == Kind::Steer) != (hubs == 1) || hubs > 1) {
        problem("hub count does not fit the mode");
    }
    if (level.kind != Kind::Clear && level.bones == 0) {
        problem("bones level without bones");
    }
    if (level.kind == Kind::Clear) {
        for (int v : m[0]) {
            if (v == STONE || v == THORN || v == POWERBALL || v == 0) {
                problem("ceiling cell that can never leave the board");
            }
        }
    }
    Matrix copy = m;
    keepConnected(copy, level.kind);
    if (copy != m) {
        problem("bubbles not held by the ceiling or hub");
    }
    if (level.kind == Kind::Steer) {
        for (int r = 0; r < static_cast<int>(m.size()); ++r) {
            for (int c = 0; c < rowWidth(r); ++c) {
                if (at(m, r, c) != 0 && hubDistance(r, c) > kMaxWheel + 1e-9) {
                    problem("wheel wider than the board allows");
                }
            }
        }
    }
    if (level.colours < 2 || level.colours > 6) {
        problem("colour count out of range");
    }
    return problems;
}
