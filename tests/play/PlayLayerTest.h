#pragma once

#include <string>
#include <vector>

#include "data/LevelConfig.h"
#include "engine/core/Vec2.h"
#include "game/GameHarness.h"
#include "play/LayerBubbleLine.h"
#include "play/LayerBubbleSteer.h"

// A small level played in the real play layer of its mode on the headless game. The level text goes
// into the store under "LEVELCONFIG<n>" before launch, as an edited level would, so the layer
// builds it through the data store like any other.
struct FixtureLevel {
    int id = 20;
    LevelConfig::Matrix rows;
    int shots = 20;
    // The three-star score; 0 keeps the one the level derives from its rows and shots.
    unsigned int maxScore = 0;
    int winWay = WIN_WAY_CLEAR;
    // The shooter bubbles, in order; random colours of the board follow.
    std::vector<int> shooters;
};

class PlayLayerTest : public GameTest {
protected:
    // A player's record with every level up to `currentLevel` open.
    static std::string saveRecord(int currentLevel, int coins, int lives = 5);

    void TearDown() override;

    // Launches the game, enters the level in a scene of its own and steps one frame.
    LayerBubbleLine* play(const FixtureLevel& level);
    // The same after `save` has been stored as the player's record.
    LayerBubbleLine* play(const FixtureLevel& level, const std::string& save);
    // The same for a wheel (the level holds a hub), in the steer-mode layer.
    LayerBubbleSteer* playWheel(const FixtureLevel& level, const std::string& save = "");

    LayerBubbleLine& layer() { return *line_; }
    LayerBubbleSteer& wheel() { return *wheel_; }
    // The layer in play, whichever its mode.
    LayerBubbleBase& board() { return *board_; }
    engine::Vec2 toWorld(engine::Vec2 boardPoint) const;
    engine::Vec2 cannonPosition() const;
    // A point 300 units from the cannon in a direction given in degrees (counter-clockwise
    // from +x), in board panel coordinates.
    engine::Vec2 aimPoint(double degrees) const;
    // A touch that begins and ends at a board point (one frame each).
    void touchAt(engine::Vec2 boardPoint);
    void shootAt(double degrees) { touchAt(aimPoint(degrees)); }
    // Aims at the centre of a board cell and shoots.
    void shootAtCell(Pos cell) { touchAt(board_->getMarixBubblePosition(cell)); }
    // Only the aim: a touch that begins there (and stays down).
    void aimAtCell(Pos cell);
    // Aims at `target`, checks that the aim line ends there, releases and settles.
    void shootInto(Pos target);
    // Steps until the layer is ready for the next shot, or the level ended (at most 20 s).
    void settle();
    // The type in a level cell, 0 when empty.
    int typeAt(int levelRow, int levelColumn) const;
    // The game panel that holds the board and the bottom panel.
    engine::Node* game() { return board_->getBoardPanel()->getParent(); }
    static engine::Vec2 centreOf(engine::Node* node);
    // Taps a booster's button, "Panel_rainbow/Button_colorfull" and the like.
    void tapBooster(const char* panelAndButton);

private:
    // Stores the level and the record, launches the game and shows a new layer of that mode.
    template <typename Layer>
    Layer* start(const FixtureLevel& level, const std::string& save);

    LayerBubbleBase* board_ = nullptr;
    LayerBubbleLine* line_ = nullptr;
    LayerBubbleSteer* wheel_ = nullptr;
};
