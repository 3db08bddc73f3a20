#pragma once

#include "engine/scene/Layer.h"

// The pause over a play layer: every action and callback of the layer's tree stands still, and
// "PauseLayer.csb" covers it (a dimmed modal "Panel_root", "Text_paused" on a plate) until P or
// Esc plays on. The play layer adds it above its dialogs.
class LayerPause : public engine::Layer {
public:
    static constexpr const char* kLayout = "PauseLayer.csb";
    static constexpr const char* kTextKey = "TEXT_PAUSED";

    // Pauses `host`'s tree at once; the caller adds the pause to `host`.
    static LayerPause* create(engine::Node* host);
    bool init() override;

    // Everything of the host runs on again and the pause goes.
    void playOn();

private:
    explicit LayerPause(engine::Node* host) : host_(host) {}

    engine::Node* host_;  // the pause is its child, so it outlives the pause
};
