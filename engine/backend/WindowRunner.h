#pragma once

#include "engine/backend/Application.h"
#include "engine/backend/RunScript.h"

namespace engine {

// The desktop run loop: SDL events, the left mouse button as the one touch, the keys the engine
// knows (SdlKeys) and the game controllers (SdlGamepads, hot-plugged) through the event
// dispatcher, frames paced at
// the director's animation interval. Minimising the window or losing its focus sends the
// application to the background (no frame is stepped or drawn until it comes back);
// closing the window ends the run, and the window's placement is saved then.
class WindowRunner {
public:
    // Launches the application (which creates the window view) and runs until the window is
    // closed, the director ends or script.frames frames have been shown. Returns the exit
    // code: 1 when there is no window to run in, else ScriptPlayer::finish().
    static int run(Application& application, const RunScript& script);
};

}  // namespace engine
