#pragma once

#include "engine/scene/Layer.h"

// The pause over a play layer: every action and callback of the layer's tree stands still, and
// "PauseLayer.csb" covers it (a dimmed modal "Panel_root", "Text_paused" on a plate above the
// board's hints, "Text_resume" saying how to play on) until P, Esc or a tap on the plate plays
// on. The play layer adds it above its dialogs.
class LayerPause : public engine::Layer {
public:
    static constexpr const char* kLayout = "PauseLayer.csb";
    static constexpr const char* kTextKey = "TEXT_PAUSED";
    static constexpr const char* kResumeTextKey = "TEXT_PAUSED_RESUME";

    // Pauses `host`'s tree at once; the caller adds the pause to `host`.
    static LayerPause* create(engine::Node* host);
    bool init() override;

    // Everything of the host runs on again and the pause goes.
    void playOn();

private:
    explicit LayerPause(engine::Node* host) : host_(host) {}

    engine::Node* host_;  // the pause is its child, so it outlives the pause
};
