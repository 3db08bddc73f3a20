#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {
class Node;
class RecordingAudioEngine;
}  // namespace engine

// The text said for `widget` leaves it in sight (beside it, or over it in place of its labels,
// on none of its pictures still shown) and covers no other button, plate or text beside it on
// its dialog.
void expectSaidInSight(const engine::Node* widget);

// Watches a press the game should refuse. Made before the press (it notes where the widget
// stands and the sounds so far); after it, expectRefused() checks what a refusal shows: the
// refusal sound once, `text` on screen and in sight (as expectSaidInSight checks), the widget
// shaken off its place and back on it, and the widget's parts it showed shown again once the
// text has gone.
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
    std::vector<const engine::Node*> shownParts_;
};
