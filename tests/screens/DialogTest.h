#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/GameHarness.h"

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
};
