// The play layer's board: building a level, the cell geometry and the opening scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayLayerTest.h"
#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "screens/LayerBubbleMenu.h"
#include "game/BoardRows.h"

namespace {

// Each test lays out level rows as plain numbers, has the fixture's play() build a live board from
// them, then steps frames and reads the board's cells, status and scroll. Cells are named by Pos
// with both indices starting at 10, so row i, column j of the level is Pos{10 + i, 10 + j}. The
// expected positions are worked out from the cell radius and the panel height instead of being
// copied from the board. Tests on tall levels must let the opening scroll finish before they shoot
// or compare positions.
class PlayBoardTest : public PlayLayerTest {};

// Builds a row of one bubble type. The width must not be negative, since the cast to size_t would
// turn it into a huge length.
std::vector<int> row(int width, int type) {
    return std::vector<int>(static_cast<std::size_t>(width), type);
}

TEST_F(PlayBoardTest, LevelCellsAreBoardCellsFromTheTopLeft) {
    FixtureLevel level;
    // Zero is an empty cell and a minus sign puts the bubble under ice, so -5 becomes an iced
    // bubble of type 5. The second row holds ten cells and ends at column 19.
    level.rows = {{4, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 3}};
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getGameStatus(), GAME_STATUS_READY);
    const float r = layer->getRadius();
    const float hp = layer->getBoardPanel()->getBoundingBox().size.height;
    // Eleven cells of two radii each span the 640 wide board, so a radius is about 29.09.
    EXPECT_FLOAT_EQ(r, 640.0f / 22);

    BBubble* first = layer->bubbleAt(Pos{10, 10});
    ASSERT_NE(first, nullptr);
    // Y grows upwards, so the top row's centres lie one radius below the panel's height.
    EXPECT_EQ(first->getPosition(), engine::Vec2(r, hp - r));
    EXPECT_EQ(first->getPos(), (Pos{10, 10}));
    BBubble* second = layer->bubbleAt(Pos{11, 10});
    ASSERT_NE(second, nullptr);
    // The shorter row is shifted right by one radius, which puts its first centre at 2r instead of
    // r.
    EXPECT_FLOAT_EQ(second->getPositionX(), 2 * r);
    // Touching bubbles have centres 2r apart; with a sideways shift of r, the rows are r times the
    // square root of 3 apart.
    EXPECT_FLOAT_EQ(second->getPositionY(), hp - r - r * 1.7320508f);
    for (Pos cell : {Pos{10, 10}, Pos{10, 20}, Pos{11, 10}, Pos{11, 19}}) {
        EXPECT_FLOAT_EQ(layer->bubbleAt(cell)->getPositionX(),
                        layer->getMarixBubblePosition(cell).x);
        EXPECT_FLOAT_EQ(layer->bubbleAt(cell)->getPositionY(),
                        layer->getMarixBubblePosition(cell).y);
    }

    BBubble* iced = layer->bubbleAt(Pos{10, 20});
    ASSERT_NE(iced, nullptr);
    EXPECT_EQ(iced->getBubbleType(), BUBBLE_ORANGE);
    EXPECT_TRUE(iced->getICE());
    // Only the four non-zero cells make bubbles.
    EXPECT_EQ(layer->getBubbleList().size(), 4u);
    EXPECT_EQ(layer->getBubbleList().front(), first);
}

TEST_F(PlayBoardTest, RowsLongerThanTheBoardAreCutToElevenCells) {
    FixtureLevel level;
    // Fourteen values: the eleventh, 2, lands in the last column, 20, and the three 3s after it
    // are dropped.
    level.rows = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3}};
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBubbleList().size(), 11u);
    EXPECT_EQ(layer->bubbleAt(Pos{10, 20})->getBubbleType(), BUBBLE_GREEN);
    EXPECT_EQ(layer->bubbleAt(Pos{10, 21}), nullptr);
    // Column 20 is the eleventh cell, so its centre is at (2 * 10 + 1) radii.
    EXPECT_FLOAT_EQ(layer->bubbleAt(Pos{10, 20})->getPositionX(), 21 * layer->getRadius());
}

TEST_F(PlayBoardTest, ALevelWithoutADefinitionPlaysTheDefaultOne) {
    // The capture has to exist before the layer is created, or the fallback's message could be
    // missed.
    harness::LogCapture logs;
    launch();
    // Level 0 has neither a file nor an edited copy.
    DataCenter::getInstance()->setPlayLevelID(0);
    LayerBubbleLine* layer = LayerBubbleLine::create();
    ASSERT_NE(layer, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    runScene(scene);
    EXPECT_EQ(layer->getGameStatus(), GAME_STATUS_READY);
    EXPECT_TRUE(layer->getBubbleList().empty());
    EXPECT_EQ(layer->getShotsLeft(), 40);
    EXPECT_EQ(logs.count("LEVEL: level 0 has no definition; the default one stands in"), 1u);
}

TEST_F(PlayBoardTest, TallLevelStartsScrolledSoItsLowestRowIsTheTenthAndRunsNoWinCheck) {
    FixtureLevel level;
    for (int r = 0; r < 14; ++r)
        level.rows.push_back(row(board_rows::rowWidth(r), r % 2 == 0 ? 1 : 2));
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    // Fourteen rows less the ten that stay in view leaves four lines to scroll.
    EXPECT_EQ(layer->getScrolledLines(), 4);
    EXPECT_EQ(layer->getGameStatus(), GAME_STATUS_BOARD_MOVING);
    const float hr = layer->getRadius() * 1.7320508f;
    // Four lines are about 201.6 units; at 200 units a second and 60 frames a second that is 60.5
    // frames, rounded up to 61.
    const int frames = static_cast<int>(std::ceil(4 * hr / 200 * 60));
    step(frames);
    EXPECT_EQ(layer->getGameStatus(), GAME_STATUS_READY);
    // Every bubble sits where its cell is now drawn: the lowest row is the tenth from the top.
    for (BBubble* b : layer->getBubbleList()) {
        EXPECT_NEAR(b->getPositionY(), layer->getMarixBubblePosition(b->getPos()).y, 0.01f);
    }
    const float hp = layer->getBoardPanel()->getBoundingBox().size.height;
    // Row 23 is the fourteenth; with four lines scrolled away it is drawn nine row steps below the
    // top one.
    EXPECT_NEAR(layer->getMarixBubblePosition(Pos{23, 10}).y, hp - layer->getRadius() - 9 * hr,
                0.01f);
    // The opening scroll shot nothing: the next bubble is still waiting.
    EXPECT_NE(layer->getNextBubble(), nullptr);
    EXPECT_EQ(layer->getShotsLeft(), 20);
}

TEST_F(PlayBoardTest, AShotBelowTheLowestRowScrollsTheBoardOneLineMore) {
    FixtureLevel level;
    for (int r = 0; r < 14; ++r)
        level.rows.push_back(row(board_rows::rowWidth(r), r % 2 == 0 ? 1 : 2));
    // The search below finds the shot by its colour, so it relies on no row of the level being
    // yellow.
    level.shooters = {BUBBLE_YELLOW};
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    settle();
    ASSERT_EQ(layer->getScrolledLines(), 4);
    shootAt(90);
    settle();
    BBubble* shot = nullptr;
    for (BBubble* b : layer->getBubbleList()) {
        if (b->getBubbleType() == BUBBLE_YELLOW)
            shot = b;
    }
    ASSERT_NE(shot, nullptr);
    // The level fills rows 10 to 23, so the shot hangs in a new row, 24.
    EXPECT_EQ(shot->getPosX(), 24);
    EXPECT_EQ(layer->getScrolledLines(), 5);
    EXPECT_EQ(layer->getGameStatus(), GAME_STATUS_READY);
    for (BBubble* b : layer->getBubbleList())
        EXPECT_NEAR(b->getPositionY(), layer->getMarixBubblePosition(b->getPos()).y, 0.01f);
    // The lowest row is the tenth from the top again.
    const float hp = layer->getBoardPanel()->getBoundingBox().size.height;
    EXPECT_NEAR(shot->getPositionY(), hp - layer->getRadius() - 9 * layer->getRadius() * 1.7320508f,
                0.01f);
}

TEST_F(PlayBoardTest, TheMascotStirsEveryFiveSecondsAndHumsOnlyAfterFortyWithoutAShot) {
    // The override freezes the device clock, while stepSeconds still runs the frames. The test can
    // thus set the idle time apart from the five-second checks.
    engine::Device::setClockOverride(1000);
    // A fixed seed makes the random hums the same on each run.
    engine::Random::seed(5);
    FixtureLevel level;
    level.rows = {row(11, 1)};
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    engine::Node* dogi = findNode(layer->getBoardPanel(), "Panel_dogi");
    auto shown = [&](const char* figure) { return findNode(dogi, figure)->isVisible(); };
    // Counts over all effects recorded so far, so the number adds up across checks.
    auto hums = [&] {
        const auto effects = audio().effectsPlayed();
        return std::count(effects.begin(), effects.end(), "music/CartoonNah.mp3");
    };
    EXPECT_TRUE(shown("Image_dogi"));
    // The first check only takes the time.
    stepSeconds(5.0f);
    EXPECT_TRUE(shown("Image_dogi"));
    EXPECT_FALSE(shown("Sprite_dogi_idle"));
    // Later checks show the idle figure for a second, and never hum before 40 s.
    engine::Device::setClockOverride(1039);
    stepSeconds(5.0f);
    EXPECT_TRUE(shown("Sprite_dogi_idle"));
    stepSeconds(1.0f);
    EXPECT_TRUE(shown("Image_dogi"));
    EXPECT_EQ(hums(), 0);
    // After 45 s a check hums half of the time, on an even random number.
    engine::Device::setClockOverride(1045);
    long checks = 0;
    for (int i = 0; i < 20; ++i) {
        stepSeconds(5.0f);
        ++checks;
    }
    // Strict bounds on both sides: among 20 checks at least one hums and at least one stays
    // silent.
    EXPECT_GT(hums(), 0);
    EXPECT_LT(hums(), checks);
    engine::Device::clearClockOverride();
}

TEST_F(PlayBoardTest, MenuButtonOpensTheInGameMenu) {
    FixtureLevel level;
    level.rows = {row(11, 1)};
    LayerBubbleLine* layer = play(level);
    ASSERT_NE(layer, nullptr);
    engine::Node* button =
        findNode(layer->getBoardPanel()->getParent(), "Panel_bottom/Button_menu");
    ASSERT_NE(button, nullptr);
    // The tap takes world coordinates, so the button's local centre is converted first.
    tap(button->convertToWorldSpace(
        {button->getContentSize().width / 2, button->getContentSize().height / 2}));
    bool menu = false;
    for (engine::Node* child : layer->getChildren())
        menu = menu || dynamic_cast<LayerBubbleMenu*>(child) != nullptr;
    EXPECT_TRUE(menu);
    // The board takes no aim through the menu.
    EXPECT_TRUE(layer->getDotList().empty());
}

TEST_F(PlayBoardTest, EachSceneOfFortyEightLevelsHasItsBackground) {
    // 48 and 49 sit on either side of the change of scene.
    for (const auto& [id, picture] :
         {std::pair{48, "imgs/bg/bubble_bg_bg1.jpg"}, std::pair{49, "imgs/bg/bubble_bg_bg2.jpg"}}) {
        FixtureLevel level;
        level.id = id;
        level.rows = {row(11, 1)};
        LayerBubbleLine* layer = play(level);
        ASSERT_NE(layer, nullptr);
        auto* background = dynamic_cast<engine::Sprite*>(
            findNode(layer->getBoardPanel()->getParent(), "Image_bg"));
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->getTexture(), nullptr);
        // Searches within the name, so a folder put in front of the picture's path does not
        // matter.
        EXPECT_NE(background->getTexture()->getName().find(picture), std::string::npos)
            << background->getTexture()->getName();
        // The fixture is renewed by hand so the second level starts from a fresh game; the last
        // SetUp is matched by the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

}  // namespace
