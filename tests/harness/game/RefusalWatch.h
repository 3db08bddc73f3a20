#pragma once

#include <functional>
#include <string>

#include "engine/core/Vec2.h"

namespace engine {
class Node;
class RecordingAudioEngine;
}  // namespace engine

// Watches a press the game should refuse. Made before the press (it notes where the widget
// stands and the sounds so far); after it, expectRefused() checks what a refusal shows: the
// refusal sound once, `text` on screen, and the widget shaken off its place and back on it.
class RefusalWatch {
public:
    RefusalWatch(engine::Node* widget, engine::RecordingAudioEngine& audio);
    // `stepSeconds` steps the game on; the shake is over when this returns.
    void expectRefused(const std::string& text, const std::function<void(float)>& stepSeconds);

private:
    engine::Node* widget_;
    engine::RecordingAudioEngine& audio_;
    engine::Vec2 home_;
    std::size_t soundsBefore_;
};
