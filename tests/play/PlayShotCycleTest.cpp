// One shot seen frame by frame, as a player sees and hears it: the flight, the stop beside its
// cell and the glide into it, and what clearing leaves on the board and in the sounds: the
// delayed pops and their burst frames, the bomb's sound at once, the lightning, the pop-ups,
// the bone's flight to its counter, the falls, the praise, and the board scrolling back down
// once rows are gone; and a shot thrown away because it would settle too near the cannon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "PlayLayerTest.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/BitmapLabel.h"
#include "play/BBubble.h"
#include "screens/Tools.h"

namespace {

constexpr int B = BUBBLE_BLUE, G = BUBBLE_GREEN, R = BUBBLE_RED, Y = BUBBLE_YELLOW;
constexpr int BOMB = BUBBLE_BOMB, BONE = BUBBLE_BONE, THUNDER = BUBBLE_THUNDER,
              HUB = BUBBLE_STEERING;

LevelConfig::Matrix rowsOf(std::vector<std::vector<int>> rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].resize(r % 2 == 0 ? 11 : 10, 0);
    return rows;
}

// The name of the frame a sprite shows; empty for none.
std::string frameOf(const engine::Sprite* sprite) {
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr
               ? sprite->getSpriteFrame()->getName()
               : "";
}

class PlayShotCycleTest : public PlayLayerTest {
protected:
    LayerBubbleLine* start(std::vector<std::vector<int>> rows, std::vector<int> shooters) {
        FixtureLevel level;
        level.rows = rowsOf(std::move(rows));
        level.shooters = std::move(shooters);
        return play(level);
    }
    long played(const std::string& sound) {
        const auto effects = audio().effectsPlayed();
        return std::count(effects.begin(), effects.end(), sound);
    }
    // Aims at a cell, lets go and steps until the flight ends (the shot no longer moves 40 a
    // frame); returns the frames flown.
    int flyTo(Pos cell) {
        aimAtCell(cell);
        EXPECT_EQ(layer().getLandingCell(), cell);
        touchEnded(toWorld(layer().getMarixBubblePosition(cell)));
        step();
        int frames = 0;
        while (layer().isScheduled(LayerBubbleBase::kFlightKey) && frames < 200) {
            step();
            ++frames;
        }
        return frames;
    }
    // The sprites the layer shows with `frame` (the praise), anywhere below it.
    int shownWithFrame(const std::string& frame) {
        int n = 0;
        for (engine::Node* child : layer().getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->isVisible() && frameOf(sprite) == frame)
                ++n;
        }
        return n;
    }
    std::vector<engine::BitmapLabel*> popups() {
        std::vector<engine::BitmapLabel*> labels;
        for (engine::Node* child : board().getBoardPanel()->getChildren()) {
            if (auto* label = dynamic_cast<engine::BitmapLabel*>(child))
                labels.push_back(label);
        }
        return labels;
    }
};

// The shot flies 40 units a frame along its aim, stops in the first frame that takes it
// further from its cell once it has come within three radii of it, glides into the cell at
// 1000 units a second, and the stop sound plays when it is there, once.
TEST_F(PlayShotCycleTest, TheShotFliesFortyAFrameStopsPastItsCellAndGlidesIntoIt) {
    ASSERT_NE(start({{B, 0, 0, 0, 0, 0, 0, 0, 0, 0, G}}, {R, Y}), nullptr);
    const Pos cell = cellOf(0, 5);
    const engine::Vec2 target = layer().getMarixBubblePosition(cell);
    aimAtCell(cell);
    touchEnded(toWorld(target));
    step();
    BBubble* shot = layer().getShotBubble();
    ASSERT_NE(shot, nullptr);
    std::vector<engine::Vec2> path{shot->getPosition()};
    while (layer().isScheduled(LayerBubbleBase::kFlightKey) && path.size() < 200) {
        step();
        path.push_back(shot->getPosition());
    }
    ASSERT_GT(path.size(), 3u);
    // Every frame of flight but the last moved 40, the last (the stop) moved it no more.
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_NEAR(path[i].distance(path[i - 1]), 40.0f, 0.01f) << "frame " << i;
    // Closing in every frame until the frame that stops it, and within three radii then.
    const float radius = layer().getRadius();
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_LT(path[i].distance(target), path[i - 1].distance(target)) << "frame " << i;
    const engine::Vec2 closest = path[path.size() - 2];
    EXPECT_LT(closest.distance(target), 3 * radius);
    const engine::Vec2 step40 = closest + (closest - path[path.size() - 3]);
    EXPECT_GE(step40.distance(target), closest.distance(target)) << "stopped before passing";
    EXPECT_EQ(played("music/BubbleStop.mp3"), 0);

    // The glide: 1000 units a second to the cell's centre, then the stop sound.
    const float glide = path.back().distance(target) / 1000.0f;
    stepSeconds(glide - 1.0f / 60);
    EXPECT_EQ(played("music/BubbleStop.mp3"), 0);
    stepSeconds(2.0f / 60);
    EXPECT_EQ(shot->getPosition(), target);
    EXPECT_EQ(played("music/BubbleStop.mp3"), 1);
    settle();
    EXPECT_EQ(layer().bubbleAt(cell), shot);
    EXPECT_EQ(played("music/BubbleStop.mp3"), 1);
}

// Three reds: each pops after its own delay of 0.05 to 0.24 s, going through its three burst
// frames 0.05 s apart; then a pop-up of "10" in the score font grows to 1.2 over 0.3 s and adds
// its points. A bomb's sound comes in the frame the shot lands.
TEST_F(PlayShotCycleTest, ClearedBubblesPopLateThroughTheirFramesAndTheBombAtOnce) {
    ASSERT_NE(start({{R, R, 0, 0, 0, 0, 0, 0, B, BOMB, B}}, {R, G, Y}), nullptr);
    const engine::RefPtr<BBubble> first = layer().bubbleAt(cellOf(0, 0));
    flyTo(cellOf(1, 0));
    // The frame it lands in (the stop sound): nothing pops yet.
    for (int f = 0; f < 30 && played("music/BubbleStop.mp3") == 0; ++f) step();
    ASSERT_EQ(played("music/BubbleStop.mp3"), 1);
    EXPECT_EQ(played("music/BubbleCrash.mp3"), 0);
    std::vector<std::string> frames{frameOf(first.get())};
    std::vector<int> popFrames;
    for (int f = 1; f <= 36; ++f) {
        const long before = played("music/BubbleCrash.mp3");
        step();
        for (long n = before; n < played("music/BubbleCrash.mp3"); ++n) popFrames.push_back(f);
        if (frames.back() != frameOf(first.get()))
            frames.push_back(frameOf(first.get()));
    }
    // Each pop 0.05 to 0.24 s after the landing (3 to 15 frames), and the burst frames of the
    // first, 0.05 s apart, from its own pop on.
    ASSERT_EQ(popFrames.size(), 3u);
    for (int f : popFrames) {
        EXPECT_GE(f, 3);
        EXPECT_LE(f, 15);
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"Bubble_Red.png", "Bubble_Red1.png",
                                                "Bubble_Red2.png", "Bubble_Red3.png"}));

    settle();
    EXPECT_EQ(layer().getScore(), 30u);
    EXPECT_TRUE(popups().empty());

    // The bomb: a green landing beside it sets it off, heard in the frame the shot lands.
    EXPECT_EQ(played("music/Bomb.mp3"), 0);
    const long stops = played("music/BubbleStop.mp3");
    flyTo(cellOf(1, 8));
    for (int f = 0; f < 30 && played("music/BubbleStop.mp3") == stops; ++f) {
        EXPECT_EQ(played("music/Bomb.mp3"), 0) << "before the landing";
        step();
    }
    ASSERT_EQ(played("music/BubbleStop.mp3"), stops + 1);
    EXPECT_EQ(played("music/Bomb.mp3"), 1);
    EXPECT_EQ(played("music/BubbleCrash.mp3"), 3) << "the bomb's bubbles pop later";
    settle();
    EXPECT_GT(played("music/BubbleCrash.mp3"), 3);
    EXPECT_EQ(played("music/Bomb.mp3"), 1);
}

TEST_F(PlayShotCycleTest, APopUpShowsItsPointsInTheScoreFontAndGrowsForAThirdOfASecond) {
    ASSERT_NE(start({{R, R, 0, 0, 0, 0, 0, 0, 0, 0, B}}, {R, Y}), nullptr);
    flyTo(cellOf(1, 0));
    engine::BitmapLabel* popup = nullptr;
    for (int f = 0; f < 60 && popup == nullptr; ++f) {
        step();
        const auto shown = popups();
        if (!shown.empty())
            popup = shown.front();
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getString(), "10");
    EXPECT_EQ(popup->getFntFile(), "common/font/battlestepcount.fnt");
    const unsigned scoreAtStart = layer().getScore();
    stepSeconds(0.15f);
    EXPECT_GT(popup->getScale(), 1.0f);
    EXPECT_LT(popup->getScale(), 1.2f);
    EXPECT_EQ(layer().getScore(), scoreAtStart) << "the points come at the end of the grow";
    stepSeconds(0.25f);
    EXPECT_GT(layer().getScore(), scoreAtStart);
}

// A thunder's lightning is shown across its row and hidden again a second later.
TEST_F(PlayShotCycleTest, TheLightningShowsForASecond) {
    ASSERT_NE(start({{R, R, R, THUNDER, R, R, R, R, R, R, R}}, {B, Y}), nullptr);
    engine::Node* lightning = findNode(layer().getBoardPanel(), "Sprite_lighting");
    ASSERT_NE(lightning, nullptr);
    EXPECT_FALSE(lightning->isVisible());
    flyTo(cellOf(1, 3));
    int frames = 0;
    while (!lightning->isVisible() && frames++ < 30) step();
    ASSERT_TRUE(lightning->isVisible());
    EXPECT_NEAR(lightning->getPositionX(), layer().getBoardPanel()->getBoundingBox().size.width / 2,
                0.01f);
    stepSeconds(0.95f);
    EXPECT_TRUE(lightning->isVisible());
    stepSeconds(0.1f);
    EXPECT_FALSE(lightning->isVisible());
}

// A bone cut loose flies to the counter: on the layer, growing to twice its size and turning
// once in half a second, then to the counter in another half; there it counts, with its sound.
// The blue cut loose with it falls 10 to 209 units after a delay of at most 0.1 s.
TEST_F(PlayShotCycleTest, ABoneFliesToItsCounterAndALooseBubbleFalls) {
    FixtureLevel level;
    level.rows = rowsOf({{R, R, 0, 0, 0, 0, 0, 0, 0, 0, B}, {BONE, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                         {B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    level.shooters = {R, Y};
    level.winWay = WIN_WAY_BONES;
    ASSERT_NE(play(level), nullptr);
    const engine::RefPtr<BBubble> loose = layer().bubbleAt(cellOf(2, 0));
    ASSERT_TRUE(loose);
    const float hung = loose->getPositionY();
    flyTo(cellOf(0, 2));
    // Held, so it can be looked at after it is gone from the layer.
    engine::RefPtr<BBubble> flying;
    float lowest = hung;
    int fallFrames = 0;
    for (int f = 0; f < 30 && !flying; ++f) {
        step();
        for (engine::Node* child : layer().getChildren()) {
            if (auto* b = dynamic_cast<BBubble*>(child); b && b->getBubbleType() == BUBBLE_BONE_FLYING)
                flying = b;
        }
    }
    ASSERT_TRUE(flying);
    const engine::Vec2 from = flying->getPosition();
    const engine::Vec2 counter = [this] {
        engine::Node* icon = findNode(game(), "Panel_top/Image_bone");
        return icon ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : engine::Vec2();
    }();
    // Half a second growing and turning where it was, the loose blue falling meanwhile.
    for (int f = 0; f < 30; ++f) {
        step();
        if (loose->getParent() != nullptr && loose->getPositionY() < lowest) {
            lowest = loose->getPositionY();
            ++fallFrames;
        }
    }
    EXPECT_NEAR(flying->getScale(), 2.0f, 0.05f);
    EXPECT_LT(flying->getPosition().distance(from), 1.0f) << "it grows in place first";
    EXPECT_EQ(played("music/WinBone.mp3"), 0);
    EXPECT_EQ(layer().getBonesCollected(), 0);
    EXPECT_GE(hung - lowest, 10.0f - 1000.0f / 60);
    EXPECT_LE(hung - lowest, 209.0f);
    EXPECT_GE(fallFrames, 1);
    // Another half second to the counter, where it counts with its sound.
    stepSeconds(0.5f);
    EXPECT_EQ(played("music/WinBone.mp3"), 1);
    EXPECT_EQ(layer().getBonesCollected(), 1);
    if (counter != engine::Vec2()) {
        EXPECT_LT(layer().convertToWorldSpace(flying->getPosition()).distance(counter), 1.0f);
    }
    settle();
    EXPECT_EQ(layer().getBonesCollected(), 1);
}

// Praise shows on the layer where a shot scores well (six bubbles: "good"), with its sound, and
// fades away; in the win's finale, however much it scores, none.
TEST_F(PlayShotCycleTest, PraiseShowsForAGoodShotButNotInTheFinale) {
    ASSERT_NE(start({{R, R, R, R, R, 0, 0, 0, 0, 0, B}, {0, 0, 0, 0, 0, 0, 0, 0, 0, G}},
                    {R, B, G, Y}),
              nullptr);
    flyTo(cellOf(1, 0));
    int shown = 0;
    for (int f = 0; f < 90; ++f) {
        step();
        shown = std::max(shown, shownWithFrame("bubble_effect_good.png"));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(played("music/CartoonGood.mp3"), 1);
    stepSeconds(2.0f);
    EXPECT_EQ(shownWithFrame("bubble_effect_good.png"), 0) << "it fades and goes";

    // Three reds win the level with 19 shots left: 30 points, then 380 in the finale.
    TearDown();
    SetUp();
    ASSERT_NE(start({{R, R, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {R, Y}), nullptr);
    flyTo(cellOf(1, 0));
    int praised = 0;
    for (int f = 0; f < 300; ++f) {
        step();
        for (const char* frame : {"bubble_effect_good.png", "bubble_effect_great.png",
                                  "bubble_effect_awesome.png", "bubble_effect_amazing.png"})
            praised += shownWithFrame(frame);
    }
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_WON);
    EXPECT_GE(layer().getScore(), 30u + 19 * 20);
    EXPECT_EQ(praised, 0);
    for (const char* sound : {"music/CartoonGood.mp3", "music/CartoonGreat.mp3",
                              "music/CartoonAwesome.mp3", "music/CartoonAmazing.mp3"})
        EXPECT_EQ(played(sound), 0) << sound;
}

// Sixteen rows start scrolled by six lines, so the lowest (board row 25) is the tenth from the
// top. A red shot under the red chain of rows 13-15 clears it and leaves row 12 (board row 22)
// the lowest: the board scrolls back down to three lines at 200 units a second, taking no aim
// meanwhile, and only then is the next bubble ready, with every bubble where its cell is drawn.
TEST_F(PlayShotCycleTest, ClearingTheLowestRowsScrollsTheBoardBackDown) {
    std::vector<std::vector<int>> rows;
    for (int r = 0; r < 13; ++r) rows.emplace_back(11, r % 2 == 0 ? B : G);
    rows.push_back({0, 0, 0, 0, R, R});
    rows.push_back({0, 0, 0, 0, 0, R});
    rows.push_back({0, 0, 0, 0, R, R});
    ASSERT_NE(start(rows, {R, Y, Y}), nullptr);
    settle();
    ASSERT_EQ(layer().getScrolledLines(), 6);
    const std::size_t hanging = layer().getBubbleList().size();
    const engine::RefPtr<BBubble> anchor = layer().bubbleAt(cellOf(12, 0));
    ASSERT_TRUE(anchor);
    const float before = anchor->getPositionY();

    flyTo(cellOf(16, 5));
    int frames = 0;
    while (layer().getGameStatus() != GAME_STATUS_BOARD_MOVING && frames++ < 120) step();
    ASSERT_EQ(layer().getGameStatus(), GAME_STATUS_BOARD_MOVING);
    EXPECT_EQ(layer().getScrolledLines(), 3);
    EXPECT_EQ(layer().getBubbleList().size(), hanging - 5) << "the chain is gone";
    EXPECT_EQ(layer().getScore(), 60u);
    // Through the scroll: three row heights down in 3 Hr / 200 s, and no aim taken.
    const float hr = layer().getRadius() * 1.7320508f;
    const float duration = 3 * hr / 200;
    stepSeconds(duration / 2);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_BOARD_MOVING);
    EXPECT_NEAR(before - anchor->getPositionY(), 1.5f * hr, 200.0f / 60);
    touchBegan(toWorld(aimPoint(90)));
    step();
    EXPECT_TRUE(layer().getDotList().empty());
    touchEnded(toWorld(aimPoint(90)));
    step();
    EXPECT_EQ(layer().getShotsLeft(), 19) << "no shot fired while it scrolled";
    stepSeconds(duration / 2 - 3.0f / 60);
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_BOARD_MOVING);
    settle();
    EXPECT_EQ(layer().getGameStatus(), GAME_STATUS_READY);
    EXPECT_NEAR(before - anchor->getPositionY(), 3 * hr, 0.01f);
    for (BBubble* b : layer().getBubbleList())
        EXPECT_NEAR(b->getPositionY(), layer().getMarixBubblePosition(b->getPos()).y, 0.01f);
    const float hp = layer().getBoardPanel()->getBoundingBox().size.height;
    EXPECT_NEAR(anchor->getPositionY(), hp - layer().getRadius() - 9 * hr, 0.01f)
        << "the lowest row is the tenth from the top again";
}

// On a wheel, a shot aimed at 50 degrees bounces off the right wall and the top and comes back
// down to a cell just above the cannon, less than three radii above its line: it is thrown
// away. It bursts with its pop but shows and scores nothing, leaves the board and the wheel as
// they were, and play goes on with the next bubble, or after the last shot to the save offer.
TEST_F(PlayShotCycleTest, AShotThatWouldSettleNearTheCannonLineIsThrownAway) {
    for (const int shots : {2, 1}) {
        SCOPED_TRACE(testing::Message() << shots << " shots");
        FixtureLevel level;
        level.rows = rowsOf({{}, {}, {}, {}, {}, {0, 0, 0, 0, B, G}, {0, 0, 0, 0, R, HUB, B},
                             {0, 0, 0, 0, G, R}});
        level.shots = shots;
        level.shooters = {Y, Y, Y};
        ASSERT_NE(playWheel(level), nullptr);
        const std::vector<BBubble*> wheelBubbles = wheel().getBubbleList();
        touchBegan(toWorld(aimPoint(50)));
        step();
        const Pos landing = wheel().getLandingCell();
        ASSERT_FALSE(isNullPos(landing));
        ASSERT_LT(wheel().getMarixBubblePosition(landing).y,
                  wheel().getBottomBorder() + 3 * wheel().getRadius());
        touchEnded(toWorld(aimPoint(50)));
        step();
        const engine::RefPtr<BBubble> shot = wheel().getShotBubble();
        ASSERT_TRUE(shot);
        std::size_t shown = 0;
        for (int f = 0; f < 600 && wheel().getGameStatus() != GAME_STATUS_READY &&
                        wheel().getSaveLayer() == nullptr;
             ++f) {
            step();
            shown += popups().size();
        }
        stepSeconds(1.0f);
        EXPECT_EQ(shot->getParent(), nullptr) << "it is gone";
        EXPECT_EQ(frameOf(shot.get()), "Bubble_Yellow3.png") << "after its burst frames";
        EXPECT_EQ(played("music/BubbleCrash.mp3"), 1);
        EXPECT_EQ(shown, 0u) << "no pop-up";
        EXPECT_EQ(wheel().getScore(), 0u);
        EXPECT_EQ(wheel().bubbleAt(landing), nullptr);
        EXPECT_EQ(wheel().getBubbleList(), wheelBubbles);
        EXPECT_EQ(wheel().getTotalTurn(), 0.0f) << "the wheel did not turn";
        EXPECT_EQ(wheel().getShotsLeft(), shots - 1);
        if (shots > 1) {
            EXPECT_EQ(wheel().getGameStatus(), GAME_STATUS_READY);
            EXPECT_NE(wheel().getShotBubble(), nullptr) << "the next one is in the cannon";
            EXPECT_NE(wheel().getShotBubble(), shot.get());
        } else {
            EXPECT_NE(wheel().getSaveLayer(), nullptr);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
