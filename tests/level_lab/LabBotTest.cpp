#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LabAttempt.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameHarness.h"
#include "play/LayerBubbleBase.h"

namespace {

constexpr int B = BUBBLE_BLUE;
constexpr int G = BUBBLE_GREEN;
constexpr int P = BUBBLE_PURPLE;
constexpr int R = BUBBLE_RED;
constexpr int Y = BUBBLE_YELLOW;
constexpr int kLevel = 20;

struct LabLevel {
    LevelConfig::Matrix rows;
    int shots = 0;
    std::vector<int> shooters;
};

// The level text as the editor stores it (the stored limit is the shots plus ten).
std::string levelText(const LabLevel& level) {
    std::ostringstream text;
    text << "{\"id\":" << kLevel << ",\"maxUseBubble\":" << level.shots + 10
         << ",\"maxScore\":0,\"winWay\":0,\"playType\":1,\"bubbles\":[";
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        text << (r ? "," : "") << "[";
        for (std::size_t c = 0; c < level.rows[r].size(); ++c)
            text << (c ? "," : "") << level.rows[r][c];
        text << "]";
    }
    text << "],\"appointbubbles\":[";
    for (std::size_t i = 0; i < level.shooters.size(); ++i)
        text << (i ? "," : "") << level.shooters[i];
    text << "]}";
    return text.str();
}

// Everything hangs from the red pair at the top: a red shot into the ceiling beside the pair
// clears it and the rest falls. The column below covers the pair from underneath, so only a
// shot that reaches one of those two ceiling cells wins, and there is a single shot.
const LabLevel kOneShotClears{{{0, 0, 0, 0, R, R, 0, 0, 0, 0, 0},
                               {0, 0, 0, G, B, G, 0, 0, 0, 0},
                               {0, 0, 0, 0, G, G, 0, 0, 0, 0, 0},
                               {0, 0, 0, B, Y, B, 0, 0, 0, 0},
                               {0, 0, 0, G, P, P, G, 0, 0, 0, 0},
                               {0, 0, 0, Y, B, Y, 0, 0, 0, 0}},
                              1,
                              {R}};

// A full board of mixed colours and three shots: no player clears it.
const LabLevel kTooFewShots{{{B, G, P, R, Y, B, G, P, R, Y, B},
                             {R, Y, B, G, P, R, Y, B, G, P},
                             {P, R, Y, B, G, P, R, Y, B, G, P},
                             {G, P, R, Y, B, G, P, R, Y, B}},
                            3,
                            {}};

class LabBotTest : public GameTest {
protected:
    // Enters the level the way the level map does and plays one attempt with the bot.
    AttemptResult playOnce(const LabLevel& level, LabBot::Skill skill, std::uint64_t seed) {
        engine::KeyValueStore::getInstance().setStringForKey("LEVELCONFIG" + std::to_string(kLevel),
                                                             levelText(level));
        launch();
        SceneManager::getInstance()->showLoading();
        DataCenter::getInstance()->setPlayLevelID(kLevel);
        SceneManager::getInstance()->showLevel();
        step();
        auto* layer = dynamic_cast<LayerBubbleBase*>(runningScene()->getChildren().front());
        if (layer == nullptr) {
            ADD_FAILURE() << "no play layer";
            return {};
        }
        return LabAttempt(*layer, skill, seed).run();
    }
};

TEST_F(LabBotTest, CarefulBotFindsTheOneShotThatClearsTheBoard) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const AttemptResult result = playOnce(kOneShotClears, LabBot::Skill::Careful, seed);
        EXPECT_TRUE(result.won) << "seed " << seed << ": " << result.reason;
        EXPECT_EQ(result.shots, 1);
        EXPECT_EQ(result.left, 0);
        EXPECT_EQ(result.mispredicted, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(LabBotTest, BothSkillsLoseALevelWithTooFewShotsAndSayWhy) {
    for (LabBot::Skill skill : {LabBot::Skill::Careful, LabBot::Skill::Careless}) {
        const AttemptResult result = playOnce(kTooFewShots, skill, 7);
        EXPECT_FALSE(result.won) << LabBot::skillName(skill);
        EXPECT_EQ(result.reason, loss::kShotsRanOut);
        EXPECT_EQ(result.shots, 3);
        EXPECT_GT(result.left, 30);
        EXPECT_EQ(result.mispredicted, 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
