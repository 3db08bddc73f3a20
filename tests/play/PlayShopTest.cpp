// The booster shop from inside play: a booster with no stock opens it, a purchase is applied at
// once, and a purchase reported while the board is busy keeps the bought unit in stock.
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "screens/LayerBuyBostter.h"
#include "game/BoardRows.h"

namespace {

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, G = BUBBLE_GREEN, Y = BUBBLE_YELLOW;

// One row of the booster table: what the shop calls the booster, where its button sits in the
// bottom panel, and how to read its stock, so that each test can run the same steps for every
// booster.
struct BoosterCase {
    _BUY_ITEM_TYPE type;
    const char* panel;
    const char* button;
    // A pointer to a const getter, so it needs an object to be called on: (data->*c.stock)() reads
    // this booster's stock from the data centre.
    int (DataCenter::*stock)() const;
};
const BoosterCase kBoosters[] = {
    {BUY_ITEM_RAINBOW, "Panel_rainbow", "Button_colorfull", &DataCenter::getRainbowBallCount},
    {BUY_ITEM_BUBBLE_BOX, "Panel_addbubble", "Button_addbubble", &DataCenter::getAddBubbleCount},
    {BUY_ITEM_EXCHANGE3, "Panel_exchange", "Button_exchange", &DataCenter::getExchange3Count},
};

class PlayShopTest : public PlayLayerTest {
protected:
    // A save record with zero units of all three boosters, so that a tap on a booster has nothing
    // to spend and has to go to the shop. Current level 30 keeps level 9, the one played here,
    // open.
    static std::string noBoosters(int coins) {
        return R"({"currentLevel":30,"coinNum":)" + std::to_string(coins) +
               R"(,"lifeNum":5,"bColorfulCount":0,"bAddBubbleCount":0,"bThreeExchangeCount":0})";
    }
    // Blue and green alternate along the whole top row, so no two neighbours share a colour and a
    // red or yellow shot finds no match. The board therefore neither clears nor wins while a test
    // looks at the booster.
    static FixtureLevel level(int id, std::vector<int> shooters, int shots = 20) {
        FixtureLevel l;
        l.id = id;
        l.rows = {{B, G, B, G, B, G, B, G, B, G, B}};
        l.shooters = std::move(shooters);
        l.shots = shots;
        return l;
    }
    // The same shots at a small wheel: a hub in the middle of three rows.
    static FixtureLevel wheelLevel(int id, std::vector<int> shooters) {
        // Only the id and the shooters are passed on, so the wheel level also has the default 20
        // shots; the flat row is then replaced.
        FixtureLevel l = level(id, std::move(shooters));
        l.rows = {{},
                  {},
                  {},
                  {},
                  {},
                  {0, 0, 0, 0, B, G, 0, 0, 0, 0},
                  {0, 0, 0, 0, G, BUBBLE_STEERING, B, 0, 0, 0, 0},
                  {0, 0, 0, 0, B, G, 0, 0, 0, 0}};
        // The five rows above the hub are written as {} and get their full width of empty cells
        // here; the rows below already list all their cells, 10 or 11 by turns.
        for (std::size_t r = 0; r < 5; ++r) l.rows[r].assign(board_rows::rowWidth(r), 0);
        return l;
    }
    // Goes through board() rather than layer(), so the lookup works for the line mode and the
    // wheel alike.
    engine::Node* bottom(const std::string& path) {
        return findNode(board().getBoardPanel()->getParent(), "Panel_bottom/" + path);
    }
    // The assertion leaves only this helper when the node is missing; the calling test carries on
    // and fails at its next check.
    void tapCentre(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    LayerBuyBostter* shop() {
        // The shop is looked for on the running scene, not below the play layer. The result is
        // null once it has closed, which the tests use to see that it is gone.
        return dynamic_cast<LayerBuyBostter*>(runningScene()->getChildByTag(LayerBuyBostter::kTag));
    }
    std::string count(const char* panel) {
        auto* text =
            dynamic_cast<engine::ui::Text*>(bottom(std::string(panel) + "/Image_num_bg/Text_num"));
        // A missing label gives a text that matches no expected count, so the comparison fails
        // with a readable message instead of a null access.
        return text ? text->getString() : "(none)";
    }
};

TEST_F(PlayShopTest, AnEmptyBoosterOpensTheShopAndTheBoughtOneIsUsedAtOnce) {
    for (bool onWheel : {false, true}) {
        for (const BoosterCase& c : kBoosters) {
            SCOPED_TRACE(testing::Message() << c.panel << (onWheel ? " on a wheel" : ""));
            if (onWheel)
                ASSERT_NE(playWheel(wheelLevel(9, {R, Y, Y, R}), noBoosters(30)), nullptr);
            else
                ASSERT_NE(play(level(9, {R, Y, Y, R}), noBoosters(30)), nullptr);
            DataCenter* data = DataCenter::getInstance();
            EXPECT_EQ(count(c.panel), "+");
            tapCentre(bottom(std::string(c.panel) + "/" + c.button));
            ASSERT_NE(shop(), nullptr);
            EXPECT_EQ(shop()->getBuyItem().type, c.type);
            EXPECT_EQ(board().getGameStatus(), GAME_STATUS_READY);
            stepSeconds(0.6f);
            engine::Node* offer =
                findNode(shop(), "BuyItemLayer/Panel_root/Panel_popup/Button_item1");
            tapCentre(offer);
            EXPECT_EQ(shop(), nullptr);
            // The first offer costs 10 coins: 30 - 10 = 20.
            EXPECT_EQ(data->getCoinNum(), 20u);
            // One unit is already in use, so 4 left from an empty stock means the purchase brought
            // five in all.
            EXPECT_EQ((data->*c.stock)(), 4);
            EXPECT_EQ(count(c.panel), "4");
            switch (c.type) {
                case BUY_ITEM_RAINBOW:
                    EXPECT_EQ(board().getShotBubble()->getBubbleType(), BUBBLE_RAINBOW);
                    break;
                case BUY_ITEM_BUBBLE_BOX:
                    // The level starts with 20 shots in both modes, and the box adds five: 20 + 5
                    // = 25.
                    EXPECT_EQ(board().getShotsLeft(), 25);
                    break;
                default:
                    EXPECT_NE(board().getThirdBubble(), nullptr);
                    break;
            }
            // Play goes on: the next shot leaves, and lands.
            shootAt(80);
            EXPECT_NE(board().getShotsFired(), 0);
            settle();
            EXPECT_EQ(board().getGameStatus(), GAME_STATUS_READY);
            // The fixture is torn down and set up by hand so that the next round launches a new
            // game with its own record. The order matters: the last SetUp leaves a live fixture
            // for the TearDown that gtest runs itself.
            TearDown();
            SetUp();
        }
    }
}

// Whatever the board does when the shop's report arrives, a flying shot keeps its colour, no
// missing bubble is reached, and the bought unit waits in the stock.
TEST_F(PlayShopTest, APurchaseReportedWhileTheBoardIsBusyStaysInStock) {
    enum class Busy { kShotFlying, kWon, kLost };
    for (Busy busy : {Busy::kShotFlying, Busy::kWon, Busy::kLost}) {
        for (const BoosterCase& c : kBoosters) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(busy) << " " << c.panel);
            FixtureLevel l = level(9, {R, Y, Y, R});
            if (busy == Busy::kWon) {
                // Two reds and a red shot make a group of three that empties the board, so a
                // single shot wins.
                l.rows = {{R, R, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
                l.shooters = {R};
            }
            // The only shot is red and matches nothing on the blue and green row, so the shots run
            // out with bubbles left.
            if (busy == Busy::kLost)
                l.shots = 1;
            ASSERT_NE(play(l, noBoosters(30)), nullptr);
            // Taken before the touch, so that the later check compares the very same bubble and
            // not just its colour.
            BBubble* flying = layer().getShotBubble();
            if (busy == Busy::kShotFlying) {
                touchAt(aimPoint(80));
                ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
            } else if (busy == Busy::kWon) {
                shootInto(cellOf(1, 1));
                ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_WON);
            } else {
                shootAt(80);
                settle();
                // Refusing the save offer, where there is one, loses the level.
                if (layer().getSaveLayer() != nullptr)
                    layer().saveLevelReject(nullptr, engine::ui::Widget::TouchEventType::ENDED);
                ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_FAILED);
            }
            const int shotsLeft = layer().getShotsLeft();
            BBubble* third = layer().getThirdBubble();

            // Calls the shop's report directly, with no shop open, to hit exactly this state of
            // the board.
            layer().buyBostterSuccess(c.type);
            // The stock was 0, so the report itself put the one unit there and did not spend it.
            EXPECT_EQ((DataCenter::getInstance()->*c.stock)(), 1);
            EXPECT_EQ(count(c.panel), "1");
            EXPECT_EQ(layer().getShotsLeft(), shotsLeft);
            EXPECT_EQ(layer().getThirdBubble(), third);
            if (busy == Busy::kShotFlying) {
                ASSERT_EQ(layer().getShotBubble(), flying);
                EXPECT_EQ(flying->getBubbleType(), R);
            }
            // The level goes on or ends as it would have.
            stepSeconds(3.0f);
            // Checked again after the flight, the finale or the loss has had three seconds to run:
            // the unit must not be used late either.
            EXPECT_EQ((DataCenter::getInstance()->*c.stock)(), 1);
            TearDown();
            SetUp();
        }
    }
}

// A booster is used only while the next shot waits in the cannon: tapped while a shot flies,
// it takes nothing from the stock and changes neither the flying shot nor the supply.
TEST_F(PlayShopTest, ABoosterTappedWhileAShotFliesIsNotUsed) {
    // Three units of each, so the tap could be paid from stock and an open shop would not be the
    // reason that nothing is used.
    const std::string stocked =
        R"({"currentLevel":30,"coinNum":30,"lifeNum":5,"bColorfulCount":3,"bAddBubbleCount":3,)"
        R"("bThreeExchangeCount":3})";
    for (const BoosterCase& c : kBoosters) {
        SCOPED_TRACE(c.panel);
        ASSERT_NE(play(level(9, {R, Y, Y, R}), stocked), nullptr);
        BBubble* flying = layer().getShotBubble();
        touchAt(aimPoint(80));
        ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_SHOOTING);
        const int shotsLeft = layer().getShotsLeft();

        tapCentre(bottom(std::string(c.panel) + "/" + c.button));
        EXPECT_EQ((DataCenter::getInstance()->*c.stock)(), 3);
        EXPECT_EQ(count(c.panel), "3");
        EXPECT_EQ(shop(), nullptr);
        EXPECT_EQ(layer().getShotsLeft(), shotsLeft);
        EXPECT_EQ(layer().getThirdBubble(), nullptr);
        ASSERT_EQ(layer().getShotBubble(), flying);
        EXPECT_EQ(flying->getBubbleType(), R);

        // Once the shot is over the same tap uses it.
        settle();
        ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
        tapCentre(bottom(std::string(c.panel) + "/" + c.button));
        // 3 - 1 = 2: only the second tap took a unit, so the first was not kept and carried out
        // later.
        EXPECT_EQ((DataCenter::getInstance()->*c.stock)(), 2);
        TearDown();
        SetUp();
    }
}

}  // namespace
