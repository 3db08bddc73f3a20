#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "data/CDes32.h"
#include "data/LevelTextWriter.h"
#include "data/ResourceCipher.h"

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

// Each file is laid out exactly as the game writes a level, so an edited and saved copy differs
// from it only in the values the game itself changes.
TEST_F(MissionsTest, FilesUseTheWrittenLayout) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(BUBBLE_SOURCE_DIR) + "/assets"});
    for (const Intended& want : intended) {
        SCOPED_TRACE(want.level);
        const LevelConfig* config = data()->getLevelConfig(want.level);
        const std::vector<int> appointed = config->getAppointBubbles();
        LevelTextWriter::Fields fields;
        fields.id = want.level;
        fields.maxUseBubble = config->getMaxUseBubble() + 10;
        fields.maxScore = config->getMaxScore();
        fields.winWay = config->getWinWay();
        fields.playType = config->getPlayType();
        fields.appointBubbles = config->isBubbleAppoint() ? &appointed : nullptr;
        fields.bubbles = &config->bubbleMatrix();
        EXPECT_EQ(readFile(missionsDir() + "/level_" + std::to_string(want.level) + ".txt"),
                  LevelTextWriter::level(fields));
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
            EXPECT_EQ(m[r].size(), r % 2 == 0 ? 11u : 10u);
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
        EXPECT_GE(config->getMaxUseBubble(), 12);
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

}  // namespace
