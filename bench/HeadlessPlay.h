#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "play/LayerBubbleBase.h"

// Steps a benchmark's play layer in virtual time.
namespace headless_play {

constexpr float kFrame = 1.0f / 60;

// Steps until the layer is ready for a shot, at most `mostFrames` frames; the frames stepped.
inline int stepUntilReady(engine::Director* director, const LayerBubbleBase* layer,
                          int mostFrames) {
    int frames = 0;
    for (; frames < mostFrames && layer->getGameStatus() != GAME_STATUS_READY; ++frames)
        director->step(kFrame);
    return frames;
}

// A touch at `aim` released in the next frame, then every frame until the next bubble is
// ready (at most 1200 frames in all); the frames the shot took.
inline int shoot(engine::Director* director, const LayerBubbleBase* layer, engine::Vec2 aim) {
    engine::EventDispatcher* touches = director->getEventDispatcher();
    touches->queueTouch(engine::TouchPhase::Began, aim);
    director->step(kFrame);
    touches->queueTouch(engine::TouchPhase::Ended, aim);
    director->step(kFrame);
    return 2 + stepUntilReady(director, layer, 1198);
}

}  // namespace headless_play
