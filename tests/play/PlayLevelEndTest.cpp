// The end of a level: the win and its finale, running out of shots, and what reaches the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "data/LevelData.h"
#include "engine/TempFolder.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/resource/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/RefusalWatch.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"

namespace {

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, G = BUBBLE_GREEN, BONE = BUBBLE_BONE;

class PlayLevelEndTest : public PlayLayerTest {
protected:
    // Null when the level has no record. The tests store a record open up to level 30, above the
    // fixture's default id 20, before they read through this pointer.
    const LevelData* record(int level) { return DataCenter::getInstance()->findLevelData(level); }
    // Counts a missing record as no wins, so it can be polled before the win has been saved.
    int wins(int level) {
        const LevelData* r = record(level);
        return r ? r->winTimes : 0;
    }
    bool winDialogShown() {
        for (engine::Node* child : layer().getChildren()) {
            if (dynamic_cast<LayerLevelWin*>(child))
                return true;
        }
        return false;
    }
};

TEST_F(PlayLevelEndTest, ClearingTheBoardWinsAtOnceAndEachShotLeftRaisesTheWinByTwenty) {
    FixtureLevel level;
    level.rows = {{R, R, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    level.shots = 5;
    level.maxScore = 330;
    level.shooters = {R};
    ASSERT_NE(play(level, saveRecord(30, 10)), nullptr);
    // The counter beside the score bar counts the bubbles left, under a bubble for a bone.
    auto* counter =
        dynamic_cast<engine::ui::TextBMFont*>(findNode(game(), "Panel_top/Label_getbone"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "2");
    auto* icon = dynamic_cast<engine::ui::ImageView*>(findNode(game(), "Panel_top/Image_bone"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), "Bubble_Blue.png");
    shootInto(cellOf(1, 1));
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_WON);
    EXPECT_TRUE(layer().getBubbleList().empty());
    EXPECT_EQ(counter->getString(), "0");
    EXPECT_EQ(layer().getScore(), 30u);
    EXPECT_EQ(layer().getShotsFired(), 1);
    // The win is saved the moment it is earned, with the score so far.
    ASSERT_EQ(wins(level.id), 1);
    EXPECT_EQ(record(level.id)->maxScore, 30u);
    EXPECT_EQ(record(level.id)->starNum, 0);
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 10u);

    int frames = 0;
    while (!winDialogShown() && frames < 600) {
        step();
        ++frames;
    }
    ASSERT_TRUE(winDialogShown());
    // The dialog comes once the last bonus pop-up has added its points, which raised the win.
    EXPECT_EQ(layer().getScore(), 30u + 4 * 20);
    EXPECT_EQ(layer().getShotsLeft(), 0);
    EXPECT_EQ(wins(level.id), 1);
    EXPECT_EQ(record(level.id)->maxScore, 110u);
    EXPECT_EQ(record(level.id)->starNum, 1);
    EXPECT_EQ(record(level.id)->useBubble, 1);
    EXPECT_EQ(DataCenter::getInstance()->getLastWin().score, 110u);
    EXPECT_EQ(DataCenter::getInstance()->getLastWin().stars, 1);
    // The star the bonus reached is paid, once.
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 11u);
    stepSeconds(5);
    EXPECT_EQ(wins(level.id), 1);
    EXPECT_EQ(layer().getScore(), 110u);
    const auto effects = audio().effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/GameWin.mp3"), 1);
}

TEST_F(PlayLevelEndTest, BonesLevelIsWonWithBubblesLeftOnceTheBonesAreIn) {
    // One bone; the shot next to it takes it. The greens stay on the board and burst for
    // nothing in the finale; with no shot left the win follows at once.
    FixtureLevel level;
    level.rows = {{BONE, G, G, G, 0, 0, 0, 0, 0, 0, B}, {0, 0, 0, 0, 0, 0, 0, 0, 0, G}};
    level.winWay = WIN_WAY_BONES;
    level.shots = 1;
    level.shooters = {R};
    ASSERT_NE(play(level, saveRecord(30, 10)), nullptr);
    // Checks the fixture itself: the win below depends on the level asking for exactly one bone.
    ASSERT_EQ(layer().getLevelConfig()->getBoneCount(), 1);
    shootInto(cellOf(1, 0));
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_WON);
    EXPECT_EQ(layer().getBonesCollected(), 1);
    stepSeconds(3);
    EXPECT_TRUE(layer().getBubbleList().empty());
    EXPECT_EQ(wins(level.id), 1);
    // The shot and the flying bone score; the five left over burst for 0.
    EXPECT_EQ(layer().getScore(), 20u);
    EXPECT_EQ(record(level.id)->maxScore, 20u);
}

TEST_F(PlayLevelEndTest, MoreBonesThanTheCountStillWin) {
    // The bone below the blank row is not counted; it falls with the first shot, together
    // with the counted one the shot takes: two bones for a count of one.
    FixtureLevel level;
    level.rows = {{BONE, G, 0, 0, 0, 0, 0, 0, 0, 0, B},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, BONE}};
    level.winWay = WIN_WAY_BONES;
    level.shots = 3;
    level.shooters = {R};
    ASSERT_NE(play(level, saveRecord(30, 10)), nullptr);
    ASSERT_EQ(layer().getLevelConfig()->getBoneCount(), 1);
    shootInto(cellOf(1, 0));
    // After this single shot the tally is 2 against a count of 1, so the win has to hold for a
    // tally past the count, not just for an equal one.
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_WON);
    EXPECT_EQ(layer().getBonesCollected(), 2);
    stepSeconds(3);
    EXPECT_EQ(wins(level.id), 1);
}

// Each shot completes three of a colour for 30 points, so the score goes from 30 to 60 out of 90.
// The bar shows the same share as the stars: one third with one star, two thirds with two.
TEST_F(PlayLevelEndTest, StarsFollowTheScoreAgainstTheThreeStarScore) {
    FixtureLevel level;
    // 90 is the three-star score: the three reds are one star, the shot's 30 more points two.
    level.rows = {{R, R, G, G, 0, 0, 0, 0, 0, 0, B}};
    level.maxScore = 90;
    level.shooters = {R, G};
    ASSERT_NE(play(level, saveRecord(30, 10)), nullptr);
    shootInto(cellOf(1, 0));
    EXPECT_EQ(layer().getScore(), 30u);
    EXPECT_EQ(layer().getStars(), 1);
    // The bar belongs to the game panel, the parent of the board panel. The pointer is fetched
    // once and read again after the second shot.
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(
        findNode(layer().getBoardPanel()->getParent(), "Panel_top/Bar_score"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPercent(), 33.33f, 0.01f);
    shootInto(cellOf(1, 2));
    EXPECT_EQ(layer().getScore(), 60u);
    EXPECT_EQ(layer().getStars(), 2);
    EXPECT_NEAR(bar->getPercent(), 66.67f, 0.01f);
}

TEST_F(PlayLevelEndTest, RunningOutOfShotsWithoutTheOfferLayoutLosesTheLevel) {
    FixtureLevel level;
    level.rows = {{R, B, 0, 0, 0, 0, 0, 0, 0, 0, G}};
    level.shots = 1;
    level.shooters = {G};
    // A damaged offer layout found ahead of the game's own.
    harness::TempFolder damaged;
    // The JSON is cut off on purpose, so it cannot be parsed. The temporary stream closes at the
    // end of the statement, which puts the text on disk before the layout is looked up.
    std::ofstream(damaged.file(LayerBubbleBase::kSaveLayout)) << "{\"version\": 1, \"root\"";
    ASSERT_NE(play(level, saveRecord(30, 10)), nullptr);
    auto& files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files.getSearchPaths();
    // The folder goes in front so that its layout is found first, while the old paths stay behind
    // it for the other files. This happens after play(), when the level has already been built.
    paths.insert(paths.begin(), damaged.path());
    files.setSearchPaths(paths);
    shootInto(cellOf(1, 0));
    // With no offer to show, the run-out counts as a loss at once: one loss recorded, one life of
    // five gone, and the coins untouched.
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
    EXPECT_EQ(record(level.id)->lostTimes, 1);
    EXPECT_EQ(DataCenter::getInstance()->getLifeNum(), 4);
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 10u);
}

class SaveOfferTest : public PlayLevelEndTest {
protected:
    // One green shot that matches nothing on a red and blue board: the shots run out.
    void runOut(int coins, int lives = 5) {
        FixtureLevel level;
        level.rows = {{R, B, 0, 0, 0, 0, 0, 0, 0, 0, R}};
        level.shots = 1;
        // One green for the first shot, five for the shots that can be bought, and one to spare.
        // After the list, colours come at random from the board, and a random one could change how
        // the later shots go.
        level.shooters = {G, G, G, G, G, G, G};
        ASSERT_NE(play(level, saveRecord(30, coins, lives)), nullptr);
        shootInto(cellOf(1, 0));
    }
    // Finds a node in the open offer, so the save layer must exist. The name may be a path, as in
    // "Button_yes/Text_2" for the price.
    engine::Node* offerButton(const char* name) {
        return findNode(layer().getSaveLayer(), std::string("Panel_root/Panel_popup/") + name);
    }
    void press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        tap(button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2}));
    }
    // Finds the dialog even while it is still hidden, so a test that cares has to ask isVisible()
    // as well.
    LayerLevelLost* failDialog() {
        for (engine::Node* child : layer().getChildren()) {
            if (auto* dialog = dynamic_cast<LayerLevelLost*>(child))
                return dialog;
        }
        return nullptr;
    }
};

TEST_F(SaveOfferTest, OfferIsShownWhileTheBoardIgnoresTouches) {
    runOut(10);
    ASSERT_NE(layer().getSaveLayer(), nullptr);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
    auto* price = dynamic_cast<engine::ui::Text*>(offerButton("Button_yes/Text_2"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "5");
    // An open offer is not a loss yet; that is recorded when the player refuses.
    EXPECT_EQ(record(20)->lostTimes, 0);
    touchAt(aimPoint(80));
    EXPECT_EQ(layer().getShotsLeft(), 0);
}

TEST_F(SaveOfferTest, AcceptingPaysFiveCoinsForFiveShotsOnceAndTheNextRunOutLoses) {
    runOut(12);
    ASSERT_NE(layer().getSaveLayer(), nullptr);
    press(offerButton("Button_yes"));
    EXPECT_EQ(layer().getSaveLayer(), nullptr);
    // 12 coins less the price of 5 leave 7.
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 7u);
    EXPECT_EQ(layer().getShotsLeft(), 5);
    EXPECT_EQ(layer().getSaveCount(), 1);
    ASSERT_NE(layer().getShotBubble(), nullptr);
    ASSERT_NE(layer().getNextBubble(), nullptr);
    EXPECT_EQ(layer().getShotBubble()->getPosition(), layer().cannonSlotPosition());
    // The board takes touches again one second later.
    stepSeconds(0.9f);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
    stepSeconds(0.2f);
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_READY);

    // Five more greens along the ceiling: no match, and the shots run out again.
    for (int c = 2; c <= 6; ++c) {
        shootInto(cellOf(0, c));
    }
    EXPECT_EQ(layer().getShotsLeft(), 0);
    // The 7 coins left would pay for another offer, yet none comes: one save has been used, so
    // this run-out loses the level.
    EXPECT_EQ(layer().getSaveLayer(), nullptr);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
    EXPECT_EQ(record(20)->lostTimes, 1);
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 7u);
}

TEST_F(SaveOfferTest, WithTooFewCoinsTheOfferCannotBePaidAndNothingIsTaken) {
    runOut(4);
    RefusalWatch watch(offerButton("Button_yes"), audio());
    press(offerButton("Button_yes"));
    watch.expectRefused("Not enough coins", [this](float s) { stepSeconds(s); });
    EXPECT_NE(layer().getSaveLayer(), nullptr);
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 4u);
    EXPECT_EQ(layer().getShotsLeft(), 0);
    EXPECT_EQ(layer().getSaveCount(), 0);
    // Refusing is still possible.
    press(offerButton("Button_no"));
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 4u);
}

TEST_F(SaveOfferTest, RefusingRecordsTheLossTakesALifeAndShowsTheFailDialogASecondLater) {
    runOut(10);
    press(offerButton("Button_no"));
    EXPECT_EQ(layer().getSaveLayer(), nullptr);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
    // Loss and life are booked in the moment of refusing. The dialog is created then too, but
    // stays hidden for a second, so 1.05 s is just past its appearance.
    EXPECT_EQ(record(20)->lostTimes, 1);
    EXPECT_EQ(DataCenter::getInstance()->getLifeNum(), 4);
    LayerLevelLost* dialog = failDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    stepSeconds(1.05f);
    EXPECT_TRUE(dialog->isVisible());
    const auto effects = audio().effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/FallDown.mp3"), 1);
}

TEST_F(SaveOfferTest, EscapeRefusesAsNoWouldAndOpensNoMenuBelow) {
    runOut(10);
    ASSERT_NE(layer().getSaveLayer(), nullptr);
    pressKey(engine::KeyCode::Escape);
    EXPECT_EQ(layer().getSaveLayer(), nullptr);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
    EXPECT_EQ(record(20)->lostTimes, 1);
    EXPECT_NE(failDialog(), nullptr);
    // Esc opens the menu when the board hears it. A menu among the children would mean that one
    // key press both closed the offer and reached the board under it.
    for (engine::Node* child : layer().getChildren())
        EXPECT_EQ(dynamic_cast<LayerBubbleMenu*>(child), nullptr) << "the board heard Esc";
}

}  // namespace
