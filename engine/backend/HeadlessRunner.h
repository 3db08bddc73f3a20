#pragma once

#include "engine/backend/Application.h"
#include "engine/backend/RunScript.h"

namespace engine {

// Runs an application with no window on a virtual clock: every frame is exactly 1/60 s, so
// a run with the same script always shows the same frames.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Puts a headless view into the director (unless one is set), launches the application and
    // steps script.frames frames (0: until the director ends), playing the script. SIGINT or
    // SIGTERM ends it before the next frame, as the game's own end would. Returns the exit
    // code: ScriptPlayer::finish(), or 128 and the signal when one stopped the run.
    static int run(Application& application, const RunScript& script);
};

}  // namespace engine
