// A long session in one process: level after level played to its end by a driver that aims at
// random, the result dialog answered as a player would (Continue after a win, Close after a
// loss, no to the offer of more shots), back to the level map, then the next level. Whatever a
// level built must be gone once the player has left it: the live nodes and the referenced
// objects outside the texture and sprite frame caches come back to the same counts after
// every level. (The caches keep what each new scene's pictures add, by design.)
//
// BUBBLE_SOAK_SHOTS sets the length (500 shots by default, the form in the test suite);
// scripts/soak runs 10,000 and checks the peak memory as well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <string>

#include "LevelFixture.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Ref.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "screens/MapPosition.h"
#include "services/RecordingAnalyticsSink.h"

namespace {

// The first levels fill the caches that stay for the whole run (sprite sheets, fonts, the
// map's pictures of the first scenes).
constexpr int kWarmUpLevels = 3;
constexpr int kFramesPerSecond = 60;
// Prime, so it walks through all the levels; a little over three quarters of a scene's 48.
constexpr int kStride = 37;

long shotsWanted() {
    const char* text = std::getenv("BUBBLE_SOAK_SHOTS");
    const long shots = text ? std::atol(text) : 0;
    return shots > 0 ? shots : 500;
}

// The peak resident memory of this process so far, in KiB (0 when it cannot be read).
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

struct Counts {
    long nodes = 0;
    long refs = 0;
    bool operator==(const Counts&) const = default;
};

class SoakTest : public LevelFixture {
protected:

    template <typename Done>
    bool stepUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
            if (done())
                return true;
            step();
            ++frames_;
        }
        return done();
    }

    bool startLevel(int level) {
        DataCenter* data = DataCenter::getInstance();
        data->recoverAllLife();
        data->setPlayLevelID(level);
        SceneManager::getInstance()->showLevel();
        return stepUntil([this] { return playLayer() != nullptr; }, 1.0f);
    }

    void shoot(LayerBubbleBase& layer) {
        engine::Node* panel = layer.getBoardPanel();
        engine::Node* cannon = findNode(panel, "Image_cannon");
        ASSERT_NE(cannon, nullptr);
        const double angle =
            std::uniform_real_distribution<double>(15.0, 165.0)(random_) * std::numbers::pi / 180.0;
        const engine::Vec2 aim =
            cannon->getPosition() + engine::Vec2(static_cast<float>(300 * std::cos(angle)),
                                                 static_cast<float>(300 * std::sin(angle)));
        touchBegan(panel->convertToWorldSpace(aim));
        step();
        touchEnded(panel->convertToWorldSpace(aim));
        step();
        frames_ += 2;
    }

    // The first node below `root`, depth first, with that name.
    static engine::Node* findNamed(engine::Node* root, const std::string& name) {
        for (engine::Node* child : root->getChildren()) {
            if (child->getName() == name)
                return child;
            if (engine::Node* found = findNamed(child, name))
                return found;
        }
        return nullptr;
    }

    // The result dialog of the layer once it shows, null until then.
    template <typename Dialog>
    static Dialog* shownDialog(LayerBubbleBase& layer) {
        for (engine::Node* child : layer.getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Plays the running level to its result and answers it; returns the shots fired.
    long playToTheEnd(int level) {
        LayerBubbleBase* layer = playLayer();
        long shots = 0;
        for (;;) {
            const bool settled = stepUntil(
                [layer] {
                    const _GAME_STATUS status = layer->getGameStatus();
                    return status == GAME_STATUS_READY || status == GAME_STATUS_WON ||
                           status == GAME_STATUS_FAILED || layer->getSaveLayer() != nullptr;
                },
                30.0f);
            if (!settled) {
                ADD_FAILURE() << "level " << level << " stuck after " << shots << " shots";
                return shots;
            }
            if (engine::Node* offer = layer->getSaveLayer()) {
                engine::Node* no = findNode(offer, "Panel_root/Panel_popup/Button_no");
                if (!no) {
                    ADD_FAILURE() << "level " << level << ": the offer has no Button_no";
                    return shots;
                }
                tapNode(no);
                continue;
            }
            if (layer->getGameStatus() != GAME_STATUS_READY)
                break;
            shoot(*layer);
            ++shots;
        }
        const bool won = layer->getGameStatus() == GAME_STATUS_WON;
        engine::Node* dialog = nullptr;
        stepUntil(
            [&] {
                dialog = won ? static_cast<engine::Node*>(shownDialog<LayerLevelWin>(*layer))
                             : shownDialog<LayerLevelLost>(*layer);
                return dialog != nullptr;
            },
            60.0f);
        if (!dialog) {
            ADD_FAILURE() << "level " << level << " showed no result";
            return shots;
        }
        engine::Node* button = nullptr;
        stepUntil(
            [&] {
                button = findNamed(dialog, won ? "Button_nextlevel" : "Button_close");
                return button != nullptr;
            },
            5.0f);
        if (!button) {
            ADD_FAILURE() << "level " << level << ": the result has no button to leave by";
            return shots;
        }
        tapNode(button);
        if (!stepUntil([this] { return map() != nullptr; }, 10.0f))
            ADD_FAILURE() << "level " << level << ": the result did not lead to the map";
        return shots;
    }

    // What is alive once the map, the scene a level leads to, is gone too. What the test's
    // recording audio engine and analytics sink noted is dropped: the game has no such lists.
    Counts countsBetweenLevels() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step(3);
        audio().clear();
        analytics().clear();
        const auto cached =
            static_cast<long>(engine::TextureCache::getInstance().getCachedCount() +
                              engine::SpriteFrameCache::getInstance().getFrameCount());
        return {engine::Node::getLiveCount(), engine::Ref::getLiveCount() - cached};
    }

    std::mt19937 random_{15};
    long frames_ = 0;
};

TEST_F(SoakTest, LevelAfterLevelLeavesNothingBehind) {
    Record record;
    record.currentLevel = MapPosition::LEVEL_COUNT;
    openMap(record);

    const long wanted = shotsWanted();
    long shots = 0;
    long peakAtLevel50 = 0;
    long peakAtHalf = 0;
    int levels = 0;
    Counts first;
    // Every level once before any twice, in strides across the map, so that line and wheel
    // levels and the pictures of every scene meet early (by level 50 all have been seen).
    for (int level = 1; shots < wanted;
         level = (level - 1 + kStride) % MapPosition::LEVEL_COUNT + 1) {
        ASSERT_TRUE(startLevel(level)) << "level " << level;
        shots += playToTheEnd(level);
        if (HasFailure())
            return;
        ++levels;
        const Counts counts = countsBetweenLevels();
        if (levels == kWarmUpLevels) {
            first = counts;
        } else if (levels > kWarmUpLevels) {
            ASSERT_EQ(counts, first)
                << "after level " << level << " (" << levels << " levels, " << shots
                << " shots): nodes " << counts.nodes << " refs " << counts.refs;
        }
        if (levels == 50)
            peakAtLevel50 = peakResidentKiB();
        if (peakAtHalf == 0 && shots >= wanted / 2)
            peakAtHalf = peakResidentKiB();
    }
    const long peakAtEnd = peakResidentKiB();
    std::printf(
        "soak: %d levels, %ld shots, %ld frames; after each level %ld nodes, %ld referenced "
        "objects "
        "outside the caches (%zu textures cached at the end); peak memory %ld KiB after level "
        "50, %ld KiB after %ld shots, %ld KiB at the end\n",
        levels, shots, frames_, first.nodes, first.refs,
        engine::TextureCache::getInstance().getCachedCount(), peakAtLevel50, peakAtHalf, wanted / 2,
        peakAtEnd);
    if (levels >= 50) {
        EXPECT_LE(peakAtHalf, peakAtLevel50 + peakAtLevel50 / 20)
            << "the peak grew by more than 5 % from level 50 to shot " << wanted / 2;
    }
}

}  // namespace
