/*
 * Checks where levels sit on the map and how SceneManager moves between the title, the levels and
 * the map. The map arithmetic is tested on plain values. The scene tests set the play level in
 * DataCenter, ask SceneManager for a change and step the game, since the new scene is up only
 * after a frame; then they read the running scene, the info panel and the play level, which
 * SceneManager may have moved on. Requests that are refused are recognised by their log line.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameHarness.h"
#include "game/MapFixture.h"
#include "play/BBubble.h"
#include "play/LayerBubbleLine.h"
#include "play/LayerBubbleSteer.h"
#include "screens/LayerSelectLevel.h"
#include "screens/MapPosition.h"

namespace {

// A level number and the scene and page it belongs to, as {scene, page}.
struct LevelPlace {
    int level;
    MapPosition expected;
};

// Where the map shows a level; numbers outside the game land on the nearest end.
const LevelPlace kPlaces[] = {
    {1, {1, 1}},    {16, {1, 1}}, {17, {1, 2}}, {32, {1, 2}},   {33, {1, 3}},
    {48, {1, 3}},   {49, {2, 1}}, {96, {2, 3}}, {97, {3, 1}},   {433, {10, 1}},
    {480, {10, 3}}, {0, {1, 1}},  {-7, {1, 1}}, {481, {10, 3}}, {100000, {10, 3}},
};

// A page holds 16 levels and a scene 3 pages, so 48 levels. Level 96 is the last of scene 2 and
// sits on page 3; level 97 opens scene 3.
TEST(MapPositionTest, LevelsSitOnTheirSceneAndPage) {
    for (const LevelPlace& place : kPlaces) {
        EXPECT_EQ(MapPosition::ofLevel(place.level), place.expected) << "level " << place.level;
    }
}

// Pages count on across scenes: {10, 3} is page 9 * 3 + 3 = 30, and its first level is 29 * 16 + 1
// = 465.
TEST(MapPositionTest, PageIndexAndFirstLevelRunOverTheWholeStrip) {
    EXPECT_EQ((MapPosition{1, 1}).pageIndex(), 1);
    EXPECT_EQ((MapPosition{2, 1}).pageIndex(), 4);
    EXPECT_EQ((MapPosition{10, 3}).pageIndex(), 30);
    EXPECT_EQ((MapPosition{2, 1}).firstLevel(), 49);
    EXPECT_EQ((MapPosition{10, 3}).firstLevel(), 465);
    for (int level = 1; level <= MapPosition::LEVEL_COUNT; ++level) {
        const MapPosition place = MapPosition::ofLevel(level);
        // Each level must lie within the 16 that start at its page's first level, which ties
        // ofLevel() and firstLevel() together over the whole game.
        ASSERT_GE(level, place.firstLevel());
        ASSERT_LT(level, place.firstLevel() + MapPosition::LEVELS_PER_PAGE);
    }
}

// Scene and page are clamped separately: {-3, 2} moves to scene 1 but keeps page 2.
TEST(MapPositionTest, ScenesAndPagesOutsideTheMapAreClamped) {
    EXPECT_EQ(MapPosition::clamped(0, 0), (MapPosition{1, 1}));
    EXPECT_EQ(MapPosition::clamped(11, 4), (MapPosition{10, 3}));
    EXPECT_EQ(MapPosition::clamped(-3, 2), (MapPosition{1, 2}));
    EXPECT_EQ(MapPosition::clamped(5, 2), (MapPosition{5, 2}));
    EXPECT_TRUE(MapPosition::isLevel(1));
    EXPECT_TRUE(MapPosition::isLevel(480));
    EXPECT_FALSE(MapPosition::isLevel(0));
    EXPECT_FALSE(MapPosition::isLevel(481));
}

class SceneManagerTest : public GameTest {
protected:
    // Counts the preloads recorded since the last audio().clear().
    std::size_t preloads() {
        const auto& calls = audio().calls();
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [](const engine::AudioCall& call) {
                return call.op == engine::AudioCall::Op::PreloadEffect;
            }));
    }
};

TEST_F(SceneManagerTest, SoundsArePreloadedOnTheFirstLoadingOnly) {
    launch();
    // Drops what the launch recorded, so the first count is exactly one preload per effect file. A
    // second round of preloading would double it.
    audio().clear();
    SceneManager::getInstance()->showLoading();
    EXPECT_EQ(preloads(), AUDIO_EFFECT_FILES.size());
    SceneManager::getInstance()->showLoading();
    EXPECT_EQ(preloads(), AUDIO_EFFECT_FILES.size());
}

TEST_F(SceneManagerTest, StopLoadingEmptiesTheOverlaySlot) {
    launch();
    // A bare node stands in the slot, so stopLoading() has to empty it whatever it holds.
    engine::Director::getInstance()->setNotificationNode(engine::Node::create());
    SceneManager::getInstance()->stopLoading();
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), nullptr);
}

TEST_F(SceneManagerTest, ALevelOutsideTheGameStartsNothing) {
    launch();
    engine::Scene* before = runningScene();
    for (int level : {0, -1, 481, 100000}) {
        // A new capture for each level, so exactly one message is expected every time round.
        harness::LogCapture log;
        DataCenter::getInstance()->setPlayLevelID(level);
        SceneManager::getInstance()->showLevel();
        // Frames for a wrongly started scene to appear; checked at once, the old scene would still
        // be running and the test would pass regardless.
        step(2);
        EXPECT_EQ(runningScene(), before) << "level " << level;
        EXPECT_EQ(log.count("is not a level of the game"), 1u) << "level " << level;
    }
}

// The play type in a level's configuration decides its layer, and the layer is the scene's first
// child.
TEST_F(SceneManagerTest, EachLevelPlaysInTheLayerOfItsMode) {
    launch();
    DataCenter* data = DataCenter::getInstance();
    // Level 1 hangs from the ceiling; level 3 is the first wheel.
    for (int level : {1, 3}) {
        data->setPlayLevelID(level);
        SceneManager::getInstance()->showLevel();
        step(2);
        ASSERT_FALSE(runningScene()->getChildren().empty());
        engine::Node* layer = runningScene()->getChildren()[0];
        if (level == 1) {
            EXPECT_NE(dynamic_cast<LayerBubbleLine*>(layer), nullptr);
        } else {
            auto* wheel = dynamic_cast<LayerBubbleSteer*>(layer);
            ASSERT_NE(wheel, nullptr);
            ASSERT_NE(wheel->getCentreBubble(), nullptr);
            EXPECT_EQ(wheel->getCentreBubble()->getPos(), (Pos{16, 15}));
        }
    }
}

TEST_F(SceneManagerTest, ALevelOfAnUnknownModeLeavesThePlayerWhereHeIs) {
    launch();
    engine::Scene* before = runningScene();
    DataCenter* data = DataCenter::getInstance();
    data->setPlayLevelID(5);
    // Forces in a play type that has no layer. The level number is valid, so the refusal has to
    // come from the mode and not from the range check.
    data->getLevelConfig(5)->setPlayType(static_cast<_BUBBLE_PLAY_TYPE>(3));
    SceneManager::getInstance()->showLevel();
    step(2);
    EXPECT_EQ(runningScene(), before);
}

}  // namespace

namespace {

// The ways into the map, from a save record of the test's choosing.
class SceneNavigationTest : public MapFixture {
protected:
    // Stores the record before launching so that the game starts from it. With playTimes at 1 the
    // game does not count as a fresh install, and showSelect() leads to the map. It can be called
    // again within a test to start over.
    void launchWith(int unlocked, int playTimes = 1) {
        Record record;
        record.currentLevel = unlocked;
        record.playTimes = playTimes;
        engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", recordText(record));
        launch();
    }
    MapPosition position() const { return {map()->getSceneID(), map()->getPageID()}; }
    // Gives a readable placeholder instead of null, so a missing panel shows up as a failed
    // comparison and not as a crash.
    std::string infoTitle() const {
        auto* text = dynamic_cast<engine::ui::Text*>(
            infoNode("Panel_root/Panel_popup/Image_board_top/Text_title"));
        return text ? text->getString() : "<none>";
    }
};

TEST_F(SceneNavigationTest, PlayOnAFreshInstallStartsLevelOneAndLaterShowsTheMap) {
    launchFresh();
    SceneManager::getInstance()->showSelect();
    step(1);
    EXPECT_TRUE(playingLineLevel());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 1);
    EXPECT_EQ(DataCenter::getInstance()->getPlayTimes(), 1);

    // Level 1 is still the highest reached, so only the play count differs from the fresh install,
    // and that alone brings up the map.
    launchWith(1, 1);
    SceneManager::getInstance()->showSelect();
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{1, 1}));
    EXPECT_FALSE(infoShown());
}

// Level 49 is the first of scene 2, so Next has to change the scene as well as the level. The play
// level itself moves on to 49, not just the panel's title.
TEST_F(SceneNavigationTest, NextAfterWinningLevel48OpensScene2WithLevel49sPanel) {
    launchWith(49);  // level 48 was just won
    DataCenter::getInstance()->setPlayLevelID(48);
    SceneManager::getInstance()->showSelectWin();
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{2, 1}));
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(infoTitle(), "LEVEL 49");
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 49);
}

TEST_F(SceneNavigationTest, QuittingALevelReturnsToItsPageWithoutThePanel) {
    launchWith(60);
    DataCenter* data = DataCenter::getInstance();
    // Quitting keeps the play level at 49, unlike showSelectWin(), which moves it on by one.
    data->setPlayLevelID(49);
    data->lostLevel(49);  // giving up costs a life
    SceneManager::getInstance()->showQuitSelect();
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{2, 1}));
    EXPECT_FALSE(infoShown());
    EXPECT_EQ(data->getPlayLevelID(), 49);
    EXPECT_EQ(data->getLifeNum(), 4);
}

TEST_F(SceneNavigationTest, NextAfterTheLastLevelShowsItDoneWithoutAPanel) {
    // 481 is one past the last level: the record of a player who has won all 480.
    launchWith(481);
    DataCenter::getInstance()->setPlayLevelID(480);
    harness::LogCapture log;
    SceneManager::getInstance()->showSelectWin();
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{10, 3}));
    EXPECT_FALSE(infoShown());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 480);
    // Reaching the end is an ordinary case: the map opens at level 480's page and logs no
    // complaint.
    EXPECT_EQ(log.count("MAP:"), 0u);
}

TEST_F(SceneNavigationTest, NextFromALevelOutsideTheGameOpensTheMapWithoutAPanel) {
    for (int level : {0, -4, 481, 100000}) {
        SCOPED_TRACE(level);
        // Level 40 lies on page 3 of scene 1, which holds levels 33 to 48. The map falls back to
        // it because the play level gives no page, and the play level is left as it was.
        launchWith(40);
        DataCenter::getInstance()->setPlayLevelID(level);
        harness::LogCapture log;
        SceneManager::getInstance()->showSelectWin();
        step(1);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(position(), (MapPosition{1, 3})) << "the page of the highest level";
        EXPECT_FALSE(infoShown());
        EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), level);
        EXPECT_EQ(log.count("is not a level of the game"), 1u);
    }
}

TEST_F(SceneNavigationTest, TheMapNeverOpensBeyondTheLevelsTheRecordUnlocks) {
    // Next would lead from 200 to 201, on scene 5, but the record reaches only level 5, so the map
    // opens on that level's page instead.
    launchWith(5);
    DataCenter::getInstance()->setPlayLevelID(200);  // e.g. a level tried out in the editor
    harness::LogCapture log;
    SceneManager::getInstance()->showSelectWin();
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{1, 1}));
    EXPECT_FALSE(infoShown()) << "level 201 is locked";
    EXPECT_EQ(log.count("not reached yet"), 1u);
}

TEST_F(SceneNavigationTest, ASecondSceneChangeInTheSameFrameIsDropped) {
    launchWith(30);
    DataCenter::getInstance()->setPlayLevelID(20);
    harness::LogCapture log;
    // The first call moves the play level from 20 to 21 at once, before any frame. The second must
    // be dropped before it touches the number, or level 21 would be skipped for 22.
    SceneManager::getInstance()->showSelectWin();
    SceneManager::getInstance()->showSelectWin();
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 21) << "no level skipped";
    EXPECT_EQ(log.count("already on its way"), 1u);
    step(1);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(infoTitle(), "LEVEL 21");
    // The next frame may change scenes again.
    SceneManager::getInstance()->showQuitSelect();
    step(1);
    // The panel for level 21 is gone, so this later change was carried out and not dropped like
    // the one above.
    EXPECT_FALSE(infoShown());
}

}  // namespace
