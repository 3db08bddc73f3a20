#include "engine/backend/HeadlessRunner.h"

#include "engine/backend/FrontDoor.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/backend/SessionDriver.h"
#include "engine/backend/SessionRecording.h"
#include "engine/backend/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

int HeadlessRunner::run(Application& application, const RunScript& script) {
    const StopSignals stop;
    Director* director = Director::getInstance();
    if (!director->getView())
        director->setView(View::create());
    // A replayed session lays its first scene out in the frame it started with.
    if (script.replay)
        director->getView()->setFrameSize(script.replay->size.width, script.replay->size.height);
    application.getSurfaceAttributes();  // asked for like any back end; nothing to apply
    application.applicationDidFinishLaunching();

    ScriptPlayer player(script);
    SessionDriver session(script, application);
    long last = 0;  // the last frame run
    for (long frame = 1; !director->isEnding(); ++frame) {
        if (stop.received() != 0) {
            log("HEADLESS: stopped by signal %d before frame %ld", stop.received(), frame);
            break;
        }
        last = frame;
        FrontDoor::getInstance().serve(nullptr);  // no window to bring to the front
        player.queueInputFor(frame);
        const float step = session.beforeFrame(frame, kFrameTime);
        // A stopped frame loop still counts its frames, as wall time would pass in a window.
        if (director->isAnimating())
            director->step(step);
        player.afterFrame(frame);
        if (player.isLastFrame(frame))
            break;
    }
    const int status = session.finish(last, player.finish());
    // Stopped from outside, as a tool says so: 128 and the signal.
    return stop.received() != 0 ? 128 + stop.received() : status;
}

}  // namespace engine
