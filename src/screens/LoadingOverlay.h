#pragma once

namespace engine {
class Node;
}

// The loading panel shown while the next scene is built: "LayerLoading.csb" with "Text_loading"
// in the language's font and text, covering the screen so no touch reaches what lies below.
class LoadingOverlay {
public:
    static constexpr const char* kLayout = "LayerLoading.csb";
    static constexpr const char* kTextKey = "TEXT_GAME_LOADING";

    // A new panel, shown, anchored at its centre at the centre of the visible area; the caller
    // adds it where it belongs. Never null (a missing layout gives an empty node and a log).
    static engine::Node* create();
    // A new panel added to `parent` above its other children and hidden until a button that
    // leaves the screen shows it.
    static engine::Node* addHidden(engine::Node* parent);
    // A new panel in the director's overlay slot, drawn above every scene until
    // SceneManager::stopLoading empties the slot.
    static engine::Node* show();
};
