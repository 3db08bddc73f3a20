#include "engine/backend/HeadlessRunner.h"

#include "engine/backend/ScriptPlayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

int HeadlessRunner::run(Application& application, const RunScript& script) {
    Director* director = Director::getInstance();
    if (!director->getView())
        director->setView(View::create());
    application.getSurfaceAttributes();  // asked for like any back end; nothing to apply
    application.applicationDidFinishLaunching();

    ScriptPlayer player(script);
    for (long frame = 1; !director->isEnding(); ++frame) {
        player.queueInputFor(frame);
        // A stopped frame loop still counts its frames, as wall time would pass in a window.
        if (director->isAnimating())
            director->step(kFrameTime);
        player.afterFrame(frame);
        if (player.isLastFrame(frame))
            break;
    }
    return player.exitCode();
}

}  // namespace engine
