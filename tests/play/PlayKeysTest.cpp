// The keyboard in play, on line and wheel levels alike: turning the aim, the shot, the exchange,
// the menu and the pause, each only where the touch would act.
#include <gtest/gtest.h>

#include <string>

#include "PlayLayerTest.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "screens/FocusScope.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerPause.h"

namespace {

using engine::KeyCode;

constexpr int R = BUBBLE_RED, B = BUBBLE_BLUE, Y = BUBBLE_YELLOW, G = BUBBLE_GREEN,
              HUB = BUBBLE_STEERING;

enum class Board { Line, Wheel };

class PlayKeysTest : public PlayLayerTest, public ::testing::WithParamInterface<Board> {
protected:
    // A few bubbles under the ceiling, or a small wheel about its hub; shooters of two colours,
    // so an exchange shows.
    LayerBubbleBase* start() {
        FixtureLevel level;
        level.shooters = {Y, G, Y, G, Y, G, Y, G};
        if (GetParam() == Board::Line) {
            level.rows = {{R, B, R, B, 0, 0, 0, B, R, B, R}, {R, 0, 0, 0, 0, 0, 0, 0, 0, B}};
            return play(level);
        }
        level.rows = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, B, R, 0, 0, 0, 0},
                      {0, 0, 0, 0, R, HUB, B, 0, 0, 0, 0}, {0, 0, 0, 0, B, R, 0, 0, 0, 0}};
        return playWheel(level);
    }
    float cannonTurn() { return findNode(board().getBoardPanel(), "Image_cannon")->getRotation(); }
    // Holds `key` for `frames` frames, then lets it go.
    void hold(KeyCode key, int frames) {
        keyDown(key);
        step(frames);
        keyUp(key);
        step();
    }
    template <typename T>
    T* dialogOf() {
        for (engine::Node* child : board().getChildren()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }
};

struct TurnCase {
    KeyCode key;
    float sign;  // of the cannon's rotation after the turn: clockwise is positive
};

TEST_P(PlayKeysTest, TurnKeysTurnTheAimWhileHeldAndDrawItsLine) {
    ASSERT_NE(start(), nullptr);
    for (const TurnCase& c : {TurnCase{KeyCode::Left, -1}, TurnCase{KeyCode::A, -1},
                              TurnCase{KeyCode::Right, 1}, TurnCase{KeyCode::D, 1}}) {
        SCOPED_TRACE(std::string(engine::keyName(c.key)));
        board().rotateCannon(0);
        // Half a second at the turn speed, within a frame of it.
        hold(c.key, 30);
        const float turned = cannonTurn();
        EXPECT_NEAR(turned, c.sign * LayerBubbleBase::kKeyTurnSpeed * 0.5f,
                    LayerBubbleBase::kKeyTurnSpeed / 60 + 0.01f);
        EXPECT_FALSE(board().getDotList().empty()) << "no aim line";
        EXPECT_TRUE(
            board_rules::isPlayableCell(*board().getLevelConfig(), board().getLandingCell()));
        // Let go, the aim stays where it was.
        step(10);
        EXPECT_FLOAT_EQ(cannonTurn(), turned);
    }
    // Held long, the aim stops just inside its limits (15 and 165 degrees).
    hold(KeyCode::Left, 240);
    EXPECT_NEAR(cannonTurn(), -75.0f, 0.02f);
    EXPECT_GT(cannonTurn(), -75.0f);
    hold(KeyCode::Right, 300);
    EXPECT_NEAR(cannonTurn(), 75.0f, 0.02f);
    EXPECT_LT(cannonTurn(), 75.0f);
    EXPECT_EQ(board().getShotsFired(), 0) << "turning shot";
}

// Shift turns the aim at a fifth of the speed, and the shortest tap turns it a frame's step.
TEST_P(PlayKeysTest, ShiftTurnsFinelyAndATapTurnsAStep) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        const char* what;
        bool shift;
        int frames;  // held before the release
        float turned;
    };
    const float frameStep = LayerBubbleBase::kKeyTurnSpeed / 60;
    const Case cases[] = {
        {"held half a second", false, 30, 30 * frameStep},
        {"held half a second with Shift", true, 30, 30 * frameStep / 5},
        {"tapped", false, 1, frameStep},
        {"tapped with Shift", true, 1, frameStep / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board().rotateCannon(0);
        if (c.shift) {
            keyDown(KeyCode::Shift);
            step();
        }
        keyDown(KeyCode::Left);
        step(c.frames);
        keyUp(KeyCode::Left);
        step();
        if (c.shift) {
            keyUp(KeyCode::Shift);
            step();
        }
        EXPECT_NEAR(cannonTurn(), -c.turned, 0.01f);
    }
}

// The left stick pushed past half way points the aim its way at once, within the aim's limits;
// let go, the aim stays. Pushed less, it turns nothing.
TEST_P(PlayKeysTest, TheStickPointsTheAimItsWay) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        const char* what;
        float x, y;      // SDL's: y is down
        float rotation;  // of the cannon after the push: clockwise from straight up
    };
    const Case cases[] = {
        {"up", 0, -1, 0},
        {"up and right", 0.7071f, -0.7071f, 45},
        {"up and left, two thirds up", -0.5f, -0.866f, -30},
        {"left: the left limit", -0.9f, 0, -74.99f},
        {"below the horizon on the right: the right limit", 0.6f, 0.6f, 74.99f},
        {"under half way: nothing", 0.3f, -0.3f, 10},
        {"jitter in the dead zone: nothing", 0.2f, -0.2f, 10},
    };
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    auto stick = [&](float x, float y) {
        events->queuePadAxis(engine::PadAxis::LeftX, x);
        events->queuePadAxis(engine::PadAxis::LeftY, y);
        step(2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board().rotateCannon(10);
        stick(c.x, c.y);
        EXPECT_NEAR(cannonTurn(), c.rotation, 0.02f);
        if (c.rotation != 10) {
            EXPECT_FALSE(board().getDotList().empty()) << "no aim line";
        }
        stick(0, 0);
        EXPECT_NEAR(cannonTurn(), c.rotation, 0.02f) << "let go, the aim moved";
    }
    EXPECT_EQ(board().getShotsFired(), 0);

    // While a shot flies the stick turns nothing; on the button bar it walks the bar instead.
    pressKey(KeyCode::Up);
    ASSERT_EQ(board().getGameStatus(), GAME_STATUS_SHOOTING);
    const float flying = cannonTurn();
    stick(-0.9f, -0.3f);
    EXPECT_FLOAT_EQ(cannonTurn(), flying);
    stick(0, 0);
    settle();
    ASSERT_EQ(board().getGameStatus(), GAME_STATUS_READY);
    board().rotateCannon(10);
    pressKey(KeyCode::Down);
    ASSERT_NE(board().getButtonBar(), nullptr);
    stick(-0.9f, 0);
    EXPECT_FLOAT_EQ(cannonTurn(), 10);
    auto* bar = dynamic_cast<FocusScope*>(board().getButtonBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getFocused()->getName(), "Button_menu");
    stick(0, 0);
}

TEST_P(PlayKeysTest, UpAndSpaceShootAlongTheAimOnlyWhenReady) {
    ASSERT_NE(start(), nullptr);
    for (KeyCode key : {KeyCode::Up, KeyCode::Space}) {
        SCOPED_TRACE(std::string(engine::keyName(key)));
        hold(KeyCode::Left, 12);
        const int shots = board().getShotsLeft();
        const Pos predicted = board().getLandingCell();
        BBubble* shot = board().getShotBubble();
        keyDown(key);
        step();
        EXPECT_EQ(board().getGameStatus(), GAME_STATUS_SHOOTING);
        EXPECT_EQ(board().getShotsLeft(), shots - 1);
        EXPECT_TRUE(board().getDotList().empty());
        keyUp(key);
        step();
        // In flight, another press fires nothing and a turn key turns nothing.
        const float turn = cannonTurn();
        pressKey(key);
        hold(KeyCode::Right, 5);
        EXPECT_EQ(board().getShotsLeft(), shots - 1);
        EXPECT_FLOAT_EQ(cannonTurn(), turn);
        settle();
        ASSERT_EQ(board().getGameStatus(), GAME_STATUS_READY);
        // A wheel turns under the shot, so only the line board keeps the traced cell.
        if (GetParam() == Board::Line) {
            EXPECT_EQ(board().bubbleAt(predicted), shot);
        }
    }
    EXPECT_EQ(board().getShotsFired(), 2);
}

TEST_P(PlayKeysTest, TabExchangesTheWaitingBubbles) {
    ASSERT_NE(start(), nullptr);
    BBubble* shot = board().getShotBubble();
    BBubble* next = board().getNextBubble();
    pressKey(KeyCode::Tab);
    EXPECT_EQ(board().getShotBubble(), next);
    EXPECT_EQ(board().getNextBubble(), shot);
    // While the bubbles change places, a second exchange waits as a touch would.
    EXPECT_EQ(board().getGameStatus(), GAME_STATUS_EXCHANGING);
    pressKey(KeyCode::Tab);
    EXPECT_EQ(board().getShotBubble(), next);
    settle();
    pressKey(KeyCode::Tab);
    EXPECT_EQ(board().getShotBubble(), shot);
}

// Tab while a finger holds an aim line: the line of the bubble that left the cannon goes, the
// finger let go where it was shoots nothing, and a move aims the new bubble.
TEST_P(PlayKeysTest, TabUnderAFingerAimingTakesItsLineAway) {
    ASSERT_NE(start(), nullptr);
    touchBegan(toWorld(aimPoint(70)));
    step();
    ASSERT_FALSE(board().getDotList().empty());
    pressKey(KeyCode::Tab);
    EXPECT_TRUE(board().getDotList().empty());
    settle();
    EXPECT_TRUE(board().getDotList().empty()) << "the old line came back";
    BBubble* shot = board().getShotBubble();
    touchMoved(toWorld(aimPoint(110)));
    step();
    ASSERT_FALSE(board().getDotList().empty());
    for (const engine::Sprite* dot : board().getDotList()) {
        EXPECT_EQ(dynamic_cast<const BBubble*>(dot)->getBubbleType(), shot->getBubbleType());
    }
    touchEnded(toWorld(aimPoint(110)));
    step();
    EXPECT_EQ(board().getGameStatus(), GAME_STATUS_SHOOTING);

    settle();
    touchBegan(toWorld(aimPoint(70)));
    step();
    pressKey(KeyCode::Tab);
    settle();
    const int shots = board().getShotsLeft();
    touchEnded(toWorld(aimPoint(70)));
    step();
    EXPECT_EQ(board().getShotsLeft(), shots) << "shot along a line no longer drawn";
    EXPECT_EQ(board().getGameStatus(), GAME_STATUS_READY);
}

TEST_P(PlayKeysTest, EscapeOpensTheMenuAndClosesItAndTheBoardHearsNothingUnderIt) {
    ASSERT_NE(start(), nullptr);
    pressKey(KeyCode::Escape);
    ASSERT_NE(dialogOf<LayerBubbleMenu>(), nullptr);
    // Under the menu the board's keys do nothing.
    const int shots = board().getShotsLeft();
    pressKey(KeyCode::Up);
    hold(KeyCode::Left, 10);
    pressKey(KeyCode::Tab);
    EXPECT_EQ(board().getShotsLeft(), shots);
    EXPECT_FLOAT_EQ(cannonTurn(), 0.0f);
    EXPECT_EQ(board().getGameStatus(), GAME_STATUS_READY);
    // Esc closes the menu (it shrinks into its button and goes), and the board hears keys again.
    pressKey(KeyCode::Escape);
    stepSeconds(1);
    EXPECT_EQ(dialogOf<LayerBubbleMenu>(), nullptr);
    pressKey(KeyCode::Up);
    EXPECT_EQ(board().getShotsLeft(), shots - 1);
}

TEST_P(PlayKeysTest, ATurnKeyHeldTurnsNothingUnderTheMenuAndGoesOnOnceItCloses) {
    ASSERT_NE(start(), nullptr);
    keyDown(KeyCode::Right);
    step(10);
    pressKey(KeyCode::Escape);
    ASSERT_NE(dialogOf<LayerBubbleMenu>(), nullptr);
    const float underMenu = cannonTurn();
    EXPECT_GT(underMenu, 0.0f);
    step(30);
    EXPECT_FLOAT_EQ(cannonTurn(), underMenu);
    pressKey(KeyCode::Escape);
    stepSeconds(1);
    EXPECT_GT(cannonTurn(), underMenu) << "the held key no longer turns";
    keyUp(KeyCode::Right);
    step();
}

TEST_P(PlayKeysTest, PStopsTheShotInFlightUntilPEscapeOrATapOnThePlatePlaysOn) {
    ASSERT_NE(start(), nullptr);
    // Unknown stands for a tap on the plate.
    for (KeyCode goOn : {KeyCode::P, KeyCode::Escape, KeyCode::Unknown}) {
        SCOPED_TRACE(std::string(engine::keyName(goOn)));
        pressKey(KeyCode::Up);
        ASSERT_EQ(board().getGameStatus(), GAME_STATUS_SHOOTING);
        pressKey(KeyCode::P);
        ASSERT_NE(dialogOf<LayerPause>(), nullptr);
        auto* text = dynamic_cast<engine::ui::Text*>(
            engine::NodePath::findShown("Panel_paused/Text_paused"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "Paused");
        auto* how = dynamic_cast<engine::ui::Text*>(
            engine::NodePath::findShown("Panel_paused/Text_resume"));
        ASSERT_NE(how, nullptr);
        EXPECT_EQ(how->getString(), "Tap here to play on");
        const engine::Vec2 at = board().getShotBubble()->getPosition();
        step(30);
        EXPECT_EQ(board().getShotBubble()->getPosition(), at) << "moved while paused";
        // Nothing of the board reacts while paused, touches neither.
        tap(toWorld(aimPoint(60)));
        pressKey(KeyCode::Tab);
        EXPECT_EQ(board().getGameStatus(), GAME_STATUS_SHOOTING);
        if (goOn == KeyCode::Unknown)
            tap(centreOf(engine::NodePath::findShown("Panel_paused")));
        else
            pressKey(goOn);
        EXPECT_EQ(dialogOf<LayerPause>(), nullptr);
        step(2);
        EXPECT_NE(board().getShotBubble()->getPosition(), at) << "still standing";
        settle();
        EXPECT_EQ(board().getGameStatus(), GAME_STATUS_READY);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, PlayKeysTest, ::testing::Values(Board::Line, Board::Wheel),
                         [](const auto& info) {
                             return info.param == Board::Line ? "Line" : "Wheel";
                         });

}  // namespace
