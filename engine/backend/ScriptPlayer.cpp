#include "engine/backend/ScriptPlayer.h"

#include "engine/backend/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

void ScriptPlayer::queueTouchesFor(long frame) {
    // Touches of frames already gone (a script starting before the loop) are dropped.
    while (nextTouch_ < script_.touches.size() && script_.touches[nextTouch_].frame < frame) {
        ++nextTouch_;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    while (nextTouch_ < script_.touches.size() && script_.touches[nextTouch_].frame == frame) {
        const auto& touch = script_.touches[nextTouch_++];
        dispatcher->queueTouch(touch.phase, touch.point);
    }
}

void ScriptPlayer::takeScreenshotsFor(long frame) {
    while (nextShot_ < script_.screenshots.size() &&
           script_.screenshots[nextShot_].frame <= frame) {
        const auto& shot = script_.screenshots[nextShot_++];
        if (shot.frame < frame)
            continue;
        if (saveRunningScene(shot.path)) {
            log("SCREENSHOT: frame %ld saved to %s", frame, shot.path.c_str());
        } else {
            ++screenshotsFailed_;
        }
    }
}

}  // namespace engine
