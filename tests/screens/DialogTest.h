#pragma once

#include <string>

#include "data/GameConstants.h"

#include "engine/LogCapture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/GameHarness.h"

class LayerSelectLevel;

// Runs the real game and puts a dialog over a plain layer standing in for the screen it is
// opened from (the play layer or the map), in a scene of its own.
class DialogTest : public GameTest {
protected:
    // Launches the game and runs a new scene holding a new empty layer, returned.
    engine::Layer* launchWithHost();
    // A tap on the centre of the node as drawn now.
    void tapNode(engine::Node* node);
    void tapNode(const std::string& path) { tapNode(find(path)); }
    // The node at `path` below `root`, as a T (null if missing or of another kind).
    template <typename T>
    static T* nodeAs(engine::Node* root, const std::string& path) {
        return dynamic_cast<T*>(findNode(root, path));
    }
    // The centre of a node in world space.
    static engine::Vec2 worldCentre(const engine::Node* node);
    // A touch-enabled widget over the whole host, below everything on it, standing for the
    // board or the map; touchesBelow() counts the touch events it gets.
    void addBoardBelow(engine::Layer* host);
    int touchesBelow() const { return touchesBelow_; }
    // Taps the corners of the screen and points on the dim around a dialog.
    void tapAroundTheDialog();

    // How often the click sound was asked for.
    int clicks();

    // Level attempts started, as the player data counts them: a play layer records its start
    // when it is built.
    static int levelStarts(int level);
    // The level map running now (after the frame that swaps a scene in), or null.
    LayerSelectLevel* runningMap() const;
    // Scene changes refused because another was asked for in the same frame: a dialog that
    // asks twice.
    std::size_t repeatedRequests() const { return log_.count("SCENE: a scene change is already"); }

    const harness::LogCapture& log() const { return log_; }

private:
    harness::LogCapture log_;
    int touchesBelow_ = 0;
};
