// The bubble supply and the boosters: the waiting bubbles, the exchange, the last-colour rule,
// the shots-left counter, and the rainbow, extra-bubbles and third-slot boosters.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/RefusalWatch.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"

namespace {

// Plays short levels and checks which bubble stands in the cannon, the next slot and the third
// slot after shots, exchanges and boosters. The shooters list fills those slots in order, and the
// number of shots left limits how many are filled: with one left nothing waits, with two the third
// slot is empty. Booster stock comes from the save record given to play and is read back through
// DataCenter, while the level's id decides which boosters are open. Tests that run several levels
// tear the game down and set it up again between them, so nodes and bubbles must be looked up anew
// each time.
constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, G = BUBBLE_GREEN, Y = BUBBLE_YELLOW;

class PlaySupplyTest : public PlayLayerTest {
protected:
    // This is the Panel_exchange on the board, which swaps the bubbles. The panel of the same name
    // under Panel_bottom holds the booster that opens the third slot.
    void tapExchangeArea() { tap(centreOf(findNode(layer().getBoardPanel(), "Panel_exchange"))); }
    // Returns the text on the booster's counter, which is "+" when the stock is zero. A missing
    // label gives "(none)", so the comparison fails with a readable message.
    std::string boosterCount(const char* panel) {
        auto* text = dynamic_cast<engine::ui::Text*>(
            findNode(game(), std::string("Panel_bottom/") + panel + "/Image_num_bg/Text_num"));
        return text ? text->getString() : "(none)";
    }
    // Gives null when the path leads to no button; the callers use the result directly, so the
    // path must be right.
    engine::ui::Button* button(const char* panelAndButton) {
        return dynamic_cast<engine::ui::Button*>(
            findNode(game(), std::string("Panel_bottom/") + panelAndButton));
    }
    // Counts from the whole list of effects played so far, so a test with earlier sounds has to
    // compare against a count taken beforehand.
    long played(const std::string& sound) {
        const auto effects = audio().effectsPlayed();
        return std::count(effects.begin(), effects.end(), sound);
    }
    // The row is already the full 11 cells wide and needs no padding. Its blue and green sit at
    // opposite ends of the ceiling, so two colours are on the board and neither forms a group.
    static FixtureLevel level(int id, std::vector<int> shooters, int shots = 20) {
        FixtureLevel l;
        l.id = id;
        l.rows = {{B, 0, 0, 0, 0, 0, 0, 0, 0, 0, G}};
        l.shooters = std::move(shooters);
        l.shots = shots;
        return l;
    }
};

TEST_F(PlaySupplyTest, ExchangeSwapsTheCannonAndTheWaitingBubble) {
    ASSERT_NE(play(level(20, {R, Y})), nullptr);
    BBubble* cannon = layer().getShotBubble();
    BBubble* waiting = layer().getNextBubble();
    tapExchangeArea();
    // The slots change owner at once, while the bubbles are still moving and the status is
    // exchanging; the positions are checked after the 0.3 seconds that end the move.
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_EXCHANGING);
    EXPECT_EQ(layer().getShotBubble(), waiting);
    EXPECT_EQ(layer().getNextBubble(), cannon);
    EXPECT_EQ(played("music/BubbleExchange.mp3"), 1);
    stepSeconds(0.3f);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(waiting->getPosition(), layer().cannonSlotPosition());
    EXPECT_EQ(cannon->getPosition(),
              findNode(layer().getBoardPanel(), "Image_next_board")->getPosition());
    // No aim line came from the touch.
    EXPECT_TRUE(layer().getDotList().empty());
    // An exchange costs no shot.
    EXPECT_EQ(layer().getShotsLeft(), 20);
}

// The last bubble is in the cannon and none waits, so there is nothing to swap with. The status
// stays ready and no sound plays.
TEST_F(PlaySupplyTest, ExchangeIsRefusedWithOneShotLeft) {
    ASSERT_NE(play(level(20, {R}, 1)), nullptr);
    BBubble* cannon = layer().getShotBubble();
    tapExchangeArea();
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(layer().getShotBubble(), cannon);
    EXPECT_EQ(played("music/BubbleExchange.mp3"), 0);
}

TEST_F(PlaySupplyTest, ExchangeIsRefusedWithARainbowInTheCannon) {
    ASSERT_NE(play(level(20, {BUBBLE_RAINBOW, R})), nullptr);
    BBubble* cannon = layer().getShotBubble();
    // Makes sure the rainbow really came from the shooters list into the cannon; otherwise the
    // refusal below would prove nothing.
    ASSERT_EQ(cannon->getBubbleType(), BUBBLE_RAINBOW);
    tapExchangeArea();
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_EQ(layer().getShotBubble(), cannon);
    EXPECT_EQ(played("music/BubbleExchange.mp3"), 0);
}

TEST_F(PlaySupplyTest, TheNextBubbleTakesTheLastColourOnTheBoard) {
    FixtureLevel l = level(20, {R, G, G});
    // The shot at (1, 1) clears the red pair and leaves two blues and a bone. The bone does not
    // count as a colour, so blue is the last one and the green that moves up to the cannon turns
    // blue.
    l.rows = {{R, R, 0, 0, 0, 0, 0, 0, B, B, BUBBLE_BONE}};
    ASSERT_NE(play(l), nullptr);
    shootInto(cellOf(1, 1));
    // Confirms that the reds are gone, since with two colours left the rule would not apply.
    ASSERT_EQ(typeAt(0, 0), 0);
    EXPECT_EQ(layer().getShotBubble()->getBubbleType(), B);
    // The waiting one keeps its own colour until it comes to the cannon.
    EXPECT_EQ(layer().getNextBubble()->getBubbleType(), G);
}

TEST_F(PlaySupplyTest, AStoneOnTheBoardCancelsTheLastColourRule) {
    FixtureLevel l = level(20, {R, G, G});
    // The same board with a stone at (0, 7). The blues are still the last colour, but the green
    // reaches the cannon unchanged.
    l.rows = {{R, R, 0, 0, 0, 0, 0, BUBBLE_STONE, B, B, BUBBLE_BONE}};
    ASSERT_NE(play(l), nullptr);
    shootInto(cellOf(1, 1));
    EXPECT_EQ(layer().getShotBubble()->getBubbleType(), G);
}

TEST_F(PlaySupplyTest, ShotsLeftLabelPulsesFromFiveShotsLeft) {
    // One shot is spent in each run, so 6 leaves five and the label must pulse, while 7 leaves six
    // and it must be still.
    for (int shots : {6, 7}) {
        ASSERT_NE(play(level(20, {R, Y, Y}, shots)), nullptr);
        auto* label = findNode(layer().getBoardPanel(), "Label_left_bubble");
        shootAt(80);
        settle();
        EXPECT_EQ(label->getNumberOfRunningActions() > 0, shots == 6) << shots;
        // A fresh game for the next run. SetUp has to follow TearDown even after the last one,
        // because GoogleTest calls TearDown once more when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(PlaySupplyTest, BoostersOpenByLevelAndShowTheirStock) {
    const std::string save =
        R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bColorfulCount":3,"bAddBubbleCount":0,)"
        R"("bThreeExchangeCount":2})";
    // The save has reached level 30, but the level played is 5, and it is the played level that
    // keeps the boosters shut. Their stock is shown all the same.
    ASSERT_NE(play(level(5, {R, Y}), save), nullptr);
    EXPECT_EQ(boosterCount("Panel_rainbow"), "3");
    EXPECT_EQ(boosterCount("Panel_addbubble"), "+");
    EXPECT_EQ(boosterCount("Panel_exchange"), "2");
    EXPECT_FALSE(button("Panel_rainbow/Button_colorfull")->isBright());
    EXPECT_FALSE(button("Panel_addbubble/Button_addbubble")->isBright());
    // There are 3 rainbows in stock, so a refusal here can only come from the lock: the cannon
    // keeps its red, the stock stays at 3 and no click is heard.
    tapBooster("Panel_rainbow/Button_colorfull");
    EXPECT_EQ(layer().getShotBubble()->getBubbleType(), R);
    EXPECT_EQ(DataCenter::getInstance()->getRainbowBallCount(), 3);
    EXPECT_EQ(played("music/MenuClick.mp3"), 0);
}

// A booster before its level carries a lock; tapped, it says where it opens and stays unused.
TEST_F(PlaySupplyTest, ALockedBoosterShowsItsLockAndSaysWhereItOpens) {
    struct Case {
        int level;
        const char* booster;
        bool locked;
        const char* said;
    };
    // The levels sit on both sides of each threshold: the rainbow is shut at 5 and open at 6, the
    // exchange shut at 8 and open at 9.
    const Case cases[] = {
        {5, "Panel_rainbow/Button_colorfull", true, "Unlocks at level 6"},
        {6, "Panel_rainbow/Button_colorfull", false, ""},
        {8, "Panel_addbubble/Button_addbubble", true, "Unlocks at level 9"},
        {8, "Panel_exchange/Button_exchange", true, "Unlocks at level 9"},
        {9, "Panel_exchange/Button_exchange", false, ""},
    };
    const std::string save =
        R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bColorfulCount":3,"bAddBubbleCount":3,)"
        R"("bThreeExchangeCount":2})";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.booster);
        ASSERT_NE(play(level(c.level, {R, Y, Y}), save), nullptr);
        engine::ui::Button* booster = button(c.booster);
        engine::Node* lock = booster->getChildByName("Image_lock");
        // An open booster may have no lock node at all or a hidden one; both count as unlocked.
        EXPECT_EQ(lock != nullptr && lock->isVisible(), c.locked);
        if (c.locked) {
            // The watch is created before the tap, so it has the state before the refusal, and it
            // is handed stepSeconds to run the game's time itself.
            RefusalWatch watch(booster, audio());
            tapBooster(c.booster);
            watch.expectRefused(c.said, [this](float s) { stepSeconds(s); });
            DataCenter* data = DataCenter::getInstance();
            EXPECT_EQ(data->getRainbowBallCount(), 3);
            EXPECT_EQ(data->getAddBubbleCount(), 3);
            EXPECT_EQ(data->getExchange3Count(), 2);
            EXPECT_EQ(layer().getShotsLeft(), 20);
            // The stock is not empty, so a refused tap must not lead to the shop either.
            EXPECT_FALSE(shopOpenOn(BUY_ITEM_RAINBOW));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PlaySupplyTest, RainbowBoosterTurnsTheCannonBubbleOnceAtATime) {
    const std::string save = R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bColorfulCount":3})";
    ASSERT_NE(play(level(6, {R, Y}), save), nullptr);
    EXPECT_TRUE(button("Panel_rainbow/Button_colorfull")->isBright());
    tapBooster("Panel_rainbow/Button_colorfull");
    EXPECT_EQ(layer().getShotBubble()->getBubbleType(), BUBBLE_RAINBOW);
    EXPECT_EQ(DataCenter::getInstance()->getRainbowBallCount(), 2);
    EXPECT_EQ(boosterCount("Panel_rainbow"), "2");
    // A rainbow already in the cannon: nothing happens and nothing is taken.
    tapBooster("Panel_rainbow/Button_colorfull");
    EXPECT_EQ(DataCenter::getInstance()->getRainbowBallCount(), 2);
}

// One shot of two is fired first, so the counting starts from 1 left with an empty next slot. Each
// use adds five shots: 1 + 5 = 6 after the first.
TEST_F(PlaySupplyTest, ExtraBubblesAddFiveShotsTenTimesAtMost) {
    const std::string save = R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bAddBubbleCount":20})";
    ASSERT_NE(play(level(9, {R, Y, Y}, 2), save), nullptr);
    shootAt(80);
    settle();
    ASSERT_EQ(layer().getShotsLeft(), 1);
    ASSERT_EQ(layer().getNextBubble(), nullptr);
    tapBooster("Panel_addbubble/Button_addbubble");
    EXPECT_EQ(layer().getShotsLeft(), 6);
    // With one shot left nothing waited; now one does, and the label counts 1 to 6.
    ASSERT_NE(layer().getNextBubble(), nullptr);
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(
        findNode(layer().getBoardPanel(), "Label_left_bubble"));
    stepSeconds(0.5f);
    EXPECT_EQ(label->getString(), "6");
    // Ten more taps, of which nine take effect, since the first use already counts towards the
    // ten. That gives 1 + 10 x 5 = 51 shots and a stock of 20 - 10 = 10; the button goes dark
    // although stock remains.
    for (int i = 0; i < 10; ++i) tapBooster("Panel_addbubble/Button_addbubble");
    EXPECT_EQ(layer().getShotsLeft(), 51);
    EXPECT_EQ(DataCenter::getInstance()->getAddBubbleCount(), 10);
    EXPECT_FALSE(button("Panel_addbubble/Button_addbubble")->isBright());
}

// The first tap fills the third slot and takes one from the stock of 5. The second finds the slot
// open and takes nothing, so 4 remain.
TEST_F(PlaySupplyTest, ThirdSlotOpensOnceAndTheExchangeGoesRound) {
    const std::string save =
        R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bThreeExchangeCount":5})";
    ASSERT_NE(play(level(9, {R, G, Y, B}), save), nullptr);
    EXPECT_EQ(layer().getThirdBubble(), nullptr);
    tapBooster("Panel_exchange/Button_exchange");
    BBubble* a = layer().getShotBubble();
    BBubble* b = layer().getNextBubble();
    BBubble* c = layer().getThirdBubble();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(findNode(layer().getBoardPanel(), "Image_next2_lock")->isVisible());
    tapBooster("Panel_exchange/Button_exchange");
    EXPECT_EQ(DataCenter::getInstance()->getExchange3Count(), 4);

    tapExchangeArea();
    stepSeconds(0.3f);
    // With three bubbles the exchange moves each one place: the next goes to the cannon, the third
    // to the next slot, and the cannon's bubble to the third.
    EXPECT_EQ(layer().getShotBubble(), b);
    EXPECT_EQ(layer().getNextBubble(), c);
    EXPECT_EQ(layer().getThirdBubble(), a);
    EXPECT_EQ(a->getPosition(),
              findNode(layer().getBoardPanel(), "Image_next_board2")->getPosition());
}

// With the third slot open and two shots left nothing waits in it: the exchange is the two-way
// one, the cannon and the next slot trading places, and the empty third slot stays empty.
TEST_F(PlaySupplyTest, WithTwoShotsLeftTheOpenThirdSlotSitsOutTheExchange) {
    const std::string save =
        R"({"currentLevel":30,"coinNum":0,"lifeNum":5,"bThreeExchangeCount":5})";
    // Three shots are just enough to fill all three slots, so the booster has a bubble to show;
    // firing one leaves two and empties the third slot again.
    ASSERT_NE(play(level(9, {R, G, Y, B, R}, 3), save), nullptr);
    tapBooster("Panel_exchange/Button_exchange");
    ASSERT_NE(layer().getThirdBubble(), nullptr);
    shootAt(80);
    settle();
    ASSERT_EQ(layer().getShotsLeft(), 2);
    ASSERT_EQ(layer().getThirdBubble(), nullptr);
    BBubble* a = layer().getShotBubble();
    BBubble* b = layer().getNextBubble();
    ASSERT_NE(b, nullptr);
    // The earlier shot and booster may have added sounds, so the exchange is measured as one more
    // than this count.
    const long before = played("music/BubbleExchange.mp3");

    tapExchangeArea();
    stepSeconds(0.35f);
    EXPECT_EQ(played("music/BubbleExchange.mp3"), before + 1);
    EXPECT_EQ(layer().getShotBubble(), b);
    EXPECT_EQ(layer().getNextBubble(), a);
    EXPECT_EQ(layer().getThirdBubble(), nullptr);
    EXPECT_EQ(a->getPosition(),
              findNode(layer().getBoardPanel(), "Image_next_board")->getPosition());
    EXPECT_EQ(b->getPosition(), layer().cannonSlotPosition());
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
}

// Bubbles bought as a box add five shots to the 20 without a tap on the booster, and a bought
// rainbow goes straight into the cannon. A failed purchase of the third slot must leave it empty.
TEST_F(PlaySupplyTest, ABoosterBoughtInTheShopIsAppliedAtOnce) {
    ASSERT_NE(play(level(9, {R, Y})), nullptr);
    layer().buyBostterSuccess(BUY_ITEM_BUBBLE_BOX);
    EXPECT_EQ(layer().getShotsLeft(), 25);
    layer().buyBostterSuccess(BUY_ITEM_RAINBOW);
    EXPECT_EQ(layer().getShotBubble()->getBubbleType(), BUBBLE_RAINBOW);
    layer().buyBostterFailed(BUY_ITEM_EXCHANGE3);
    EXPECT_EQ(layer().getThirdBubble(), nullptr);
}

}  // namespace
