#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "DataFixture.h"
#include "data/CDes32.h"
#include "data/LevelText.h"
#include "data/ResourceCipher.h"
#include "engine/LogCapture.h"
#include "game/BoardRows.h"

namespace {

// What the generator meant each level to be, from the table it writes beside the levels.
struct Intended {
    int level = 0;
    std::string kind;
    int playType = 0;
    int winWay = 0;
    int bones = 0;
    int shots = 0;
    int colours = 0;
    size_t rows = 0;
};

std::string missionsDir() {
    return std::string(BUBBLE_SOURCE_DIR) + "/assets/missions";
}

std::vector<Intended> readIntended() {
    std::ifstream in(missionsDir() + "/expected.tsv");
    std::vector<Intended> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Intended row;
        int bubbles = 0;
        fields >> row.level >> row.kind >> row.playType >> row.winWay >> row.bones >> row.shots >>
            row.colours >> row.rows >> bubbles;
        if (fields) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MissionsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        intended = readIntended();
        ASSERT_EQ(intended.size(), 480u);
    }

    void checkAll(const char* source) {
        for (const Intended& want : intended) {
            SCOPED_TRACE(std::string(source) + " level " + std::to_string(want.level));
            LevelConfig* config = data()->getLevelConfig(want.level);
            ASSERT_NE(config, nullptr);
            EXPECT_EQ(config->getLevelID(), want.level);
            EXPECT_EQ(config->getPlayType(), want.playType);
            EXPECT_EQ(config->getWinWay(), want.winWay);
            EXPECT_EQ(config->getBoneCount(), want.bones);
            EXPECT_EQ(config->getMaxUseBubble(), want.shots);
            EXPECT_EQ(static_cast<int>(config->getColorList().size()), want.colours);
            EXPECT_EQ(config->bubbleMatrix().size(), want.rows);
        }
    }

    std::vector<Intended> intended;
};

TEST_F(MissionsTest, EveryCommittedLevelLoadsAsIntended) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    checkAll("assets");
}

TEST_F(MissionsTest, EveryEncipheredLevelOfTheResourceBuildLoadsAsIntended) {
    const std::string res = std::string(BUBBLE_BINARY_DIR) + "/res";
    ASSERT_TRUE(std::filesystem::exists(res + "/missions/level_480.txt"));
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    installResourceCipher();
    engine::FileUtils::getInstance().setSearchPaths({res});
    checkAll("res");
}

// Each file is exactly what the game writes when the level is saved unchanged, so an edited
// copy differs from the shipped file only where the designer changed something.
TEST_F(MissionsTest, SavingAnUnchangedLevelWritesItsFile) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    harness::LogCapture quiet;  // every save logs its text
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        EXPECT_EQ(data()->saveOneConfig(want.level),
                  readFile(missionsDir() + "/level_" + std::to_string(want.level) + ".txt"));
    }
}

// The plain combined document of the resource build holds every level file, in order, in the
// layout of the game's own combined document.
TEST_F(MissionsTest, CombinedDocumentOfTheResourceBuildJoinsEveryLevel) {
    const std::string combined = readFile(std::string(BUBBLE_BINARY_DIR) + "/res/missions.json");
    std::vector<std::string> bodies;
    for (const Intended& want : intended) {
        const std::string level =
            readFile(missionsDir() + "/level_" + std::to_string(want.level) + ".txt");
        ASSERT_GT(level.size(), 7u);
        bodies.push_back(level.substr(0, level.size() - 7));  // without "     }\n"
    }
    EXPECT_EQ(combined, LevelText::combined(bodies));

    rapidjson::Document doc;
    doc.Parse(combined.c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("levels") && doc["levels"].IsArray());
    const auto levels = doc["levels"].GetArray();
    ASSERT_EQ(levels.Size(), 480u);
    for (rapidjson::SizeType i = 0; i < levels.Size(); ++i) {
        ASSERT_TRUE(levels[i].IsObject() && levels[i].HasMember("id") && levels[i]["id"].IsInt());
        EXPECT_EQ(levels[i]["id"].GetInt(), static_cast<int>(i) + 1);
    }
}

TEST_F(MissionsTest, DesignRulesHold) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    int steer = 0;
    int bones = 0;
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        const LevelConfig* config = data()->getLevelConfig(want.level);
        const LevelConfig::Matrix& m = config->bubbleMatrix();
        ASSERT_FALSE(m.empty());
        EXPECT_TRUE(config->getSingleLineMost());
        int hubs = 0;
        for (size_t r = 0; r < m.size(); ++r) {
            EXPECT_EQ(m[r].size(), board_rows::rowWidth(r));
            for (int v : m[r]) {
                hubs += v == BUBBLE_STEERING;
            }
        }
        if (config->getPlayType() == PLAY_TYPE_STEER) {
            ++steer;
            EXPECT_EQ(hubs, 1);
            // The hub never leaves the board, so a wheel is won by its bones.
            EXPECT_EQ(config->getWinWay(), WIN_WAY_BONES);
        } else {
            EXPECT_EQ(hubs, 0);
        }
        if (config->getWinWay() != WIN_WAY_BONES) {
            for (int v : m[0]) {
                // To clear the board, whatever hangs from the ceiling must be able to leave it.
                const bool removable = (v >= 1 && v <= 6) || (v >= -6 && v <= -1) ||
                                       v == BUBBLE_BOMB || v == BUBBLE_THUNDER || v == BUBBLE_BONE;
                EXPECT_TRUE(removable) << v;
            }
        }
        if (config->getWinWay() == WIN_WAY_BONES) {
            EXPECT_GT(config->getBoneCount(), 0);
            bones += config->getPlayType() == PLAY_TYPE_LINE;
        }
        // Easy levels (the first 150 and every tenth) keep shots to spare; a hard one may
        // have as few as 8.
        EXPECT_GE(config->getMaxUseBubble(), want.level <= 150 || want.level % 10 == 0 ? 12 : 8);
    }
    EXPECT_EQ(steer, 96);
    EXPECT_EQ(bones, 120);

    const LevelConfig* first = data()->getLevelConfig(1);
    EXPECT_EQ(first->getWinWay(), WIN_WAY_BONES);
    EXPECT_LE(first->bubbleMatrix().size(), 4u);
    EXPECT_LE(first->getColorList().size(), 3u);
    EXPECT_TRUE(data()->getLevelConfig(2)->isBubbleAppoint());
    const LevelConfig* wheel = data()->getLevelConfig(3);
    ASSERT_EQ(wheel->getPlayType(), PLAY_TYPE_STEER);
    // The wheel hint's red bubble lands in row 7, column 9, beside the wheel.
    ASSERT_GT(wheel->bubbleMatrix().size(), 7u);
    EXPECT_EQ(wheel->bubbleMatrix()[7][9], 0);
    EXPECT_NE(wheel->bubbleMatrix()[7][8], 0);
}

// Special bubbles in the order the opening levels introduce them; ice is any iced colour.
struct Special {
    const char* name;
    int value;
};
constexpr std::array<Special, 6> kSpecials{{{"ice", -1},
                                            {"stone", BUBBLE_STONE},
                                            {"bomb", BUBBLE_BOMB},
                                            {"thunder", BUBBLE_THUNDER},
                                            {"thorn", BUBBLE_THORN},
                                            {"power ball", BUBBLE_POWERBALL}}};

// Index into kSpecials, or -1 for a cell that is no special bubble.
int specialOf(int cell) {
    if (cell >= -BUBBLE_YELLOW && cell <= -BUBBLE_BLUE) {
        return 0;
    }
    for (size_t i = 1; i < kSpecials.size(); ++i) {
        if (kSpecials[i].value == cell) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool isLevelCell(int cell) {
    return specialOf(cell) >= 0 || (cell >= BUBBLE_NONE && cell <= BUBBLE_YELLOW) ||
           cell == BUBBLE_BONE || cell == -BUBBLE_BONE || cell == BUBBLE_STEERING;
}

TEST_F(MissionsTest, SpecialBubblesAreMetOneAtATimeThenMix) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    std::array<int, kSpecials.size()> firstMet{};
    int mixedLevels = 0;
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        std::set<int> kinds;
        for (const auto& row : data()->getLevelConfig(want.level)->bubbleMatrix()) {
            for (int cell : row) {
                EXPECT_TRUE(isLevelCell(cell)) << cell;
                if (specialOf(cell) >= 0) {
                    kinds.insert(specialOf(cell));
                }
            }
        }
        bool introduces = false;
        for (int kind : kinds) {
            if (firstMet[static_cast<size_t>(kind)] == 0) {
                firstMet[static_cast<size_t>(kind)] = want.level;
                introduces = true;
            }
        }
        if (introduces) {
            // The level that brings a special shows it alone.
            EXPECT_EQ(kinds.size(), 1u);
        }
        mixedLevels += kinds.size() > 1;
    }
    for (size_t i = 0; i < kSpecials.size(); ++i) {
        SCOPED_TRACE(kSpecials[i].name);
        EXPECT_GT(firstMet[i], 0);
        EXPECT_LE(firstMet[i], 20);
        if (i > 0) {
            EXPECT_GT(firstMet[i], firstMet[i - 1]);
        }
    }
    EXPECT_GT(mixedLevels, 0);
}

TEST_F(MissionsTest, ColoursAndRowsGrowOverTheLevels) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    constexpr int kBlock = 60;
    std::vector<int> colourSums(intended.size() / kBlock, 0);
    std::vector<double> lineRows(colourSums.size(), 0.0);
    std::vector<int> lineLevels(colourSums.size(), 0);
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        const LevelConfig* config = data()->getLevelConfig(want.level);
        const int colours = static_cast<int>(config->getColorList().size());
        EXPECT_GE(colours, want.level == 1 ? 2 : 3);
        EXPECT_LE(colours, want.level <= 30 ? 3 : 6);
        const size_t block = static_cast<size_t>((want.level - 1) / kBlock);
        colourSums[block] += colours;
        if (config->getPlayType() == PLAY_TYPE_LINE) {
            lineRows[block] += static_cast<double>(config->bubbleMatrix().size());
            ++lineLevels[block];
        }
    }
    // The colours grow block by block; late on, the drawings the tuner takes for a hard level
    // may show a colour fewer (a board to clear drawn with one fewer, or long runs of a colour
    // that leave a rare one out), so a block may fall a little short of the one before.
    for (size_t b = 1; b < colourSums.size(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_GE(colourSums[b], colourSums[b - 1] * 96 / 100);
    }
    EXPECT_GT(colourSums.back(), colourSums.front() * 3 / 2);
    EXPECT_TRUE(std::any_of(intended.begin(), intended.end(),
                            [](const Intended& i) { return i.colours == 6; }));
    EXPECT_GT(lineRows.back() / lineLevels.back(), lineRows.front() / lineLevels.front() + 3.0);
}

// A turned wheel keeps its shape about the hub; a bubble whose centre passes the side walls or
// the top border (one radius in from the panel's edges) falls, so every bubble must stay within
// that distance of the hub however the wheel turns.
TEST_F(MissionsTest, EveryWheelStaysOnTheBoardWhenItTurns) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    struct Point {
        double x;
        double y;
    };
    for (const Intended& want : intended) {
        const LevelConfig* config = data()->getLevelConfig(want.level);
        if (config->getPlayType() != PLAY_TYPE_STEER) {
            continue;
        }
        SCOPED_TRACE(want.level);
        // Cell centres in radii: x from the left edge of the panel, y down from the top row.
        const LevelConfig::Matrix& m = config->bubbleMatrix();
        std::vector<Point> cells;
        Point hub{-1.0, -1.0};
        for (size_t r = 0; r < m.size(); ++r) {
            const double left = config->isLineMost(static_cast<int>(r)) ? 1.0 : 2.0;
            for (size_t c = 0; c < m[r].size() && c < 11; ++c) {
                const Point p{left + 2.0 * static_cast<double>(c),
                              1.7320508 * static_cast<double>(r)};
                if (m[r][c] == BUBBLE_STEERING) {
                    hub = p;
                } else if (m[r][c] != BUBBLE_NONE) {
                    cells.push_back(p);
                }
            }
        }
        ASSERT_GE(hub.x, 0.0);
        const double room = std::min({hub.x - 1.0, 21.0 - hub.x, hub.y});
        for (const Point& p : cells) {
            EXPECT_LE(std::hypot(p.x - hub.x, p.y - hub.y), room) << p.x << "," << p.y;
        }
    }
}

// Nothing on a fresh board hangs loose: every bubble is held through its neighbours by the
// ceiling row (line levels) or by the hub (steer levels), or the first shot would drop it.
TEST_F(MissionsTest, EveryBubbleIsHeldWhenTheLevelStarts) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        const LevelConfig* config = data()->getLevelConfig(want.level);
        const LevelConfig::Matrix& m = config->bubbleMatrix();
        const auto occupied = [&m](int r, int c) {
            return r >= 0 && r < static_cast<int>(m.size()) && c >= 0 &&
                   c < static_cast<int>(m[static_cast<size_t>(r)].size()) &&
                   m[static_cast<size_t>(r)][static_cast<size_t>(c)] != BUBBLE_NONE;
        };
        std::set<std::pair<int, int>> held;
        std::vector<std::pair<int, int>> todo;
        for (int r = 0; r < static_cast<int>(m.size()); ++r) {
            for (int c = 0; c < static_cast<int>(m[static_cast<size_t>(r)].size()); ++c) {
                const int cell = m[static_cast<size_t>(r)][static_cast<size_t>(c)];
                const bool anchor = config->getPlayType() == PLAY_TYPE_STEER
                                        ? cell == BUBBLE_STEERING
                                        : r == 0 && cell != BUBBLE_NONE;
                if (anchor) {
                    held.insert({r, c});
                    todo.push_back({r, c});
                }
            }
        }
        while (!todo.empty()) {
            const auto [r, c] = todo.back();
            todo.pop_back();
            const int up = config->isLineMost(r) ? c - 1 : c;
            const std::pair<int, int> around[] = {{r, c - 1},      {r, c + 1},  {r - 1, up},
                                                  {r - 1, up + 1}, {r + 1, up}, {r + 1, up + 1}};
            for (const auto& [nr, nc] : around) {
                if (occupied(nr, nc) && held.insert({nr, nc}).second) {
                    todo.push_back({nr, nc});
                }
            }
        }
        for (int r = 0; r < static_cast<int>(m.size()); ++r) {
            for (int c = 0; c < static_cast<int>(m[static_cast<size_t>(r)].size()); ++c) {
                if (occupied(r, c)) {
                    EXPECT_EQ(held.count({r, c}), 1u) << "cell " << r << "," << c;
                }
            }
        }
    }
}

}  // namespace
