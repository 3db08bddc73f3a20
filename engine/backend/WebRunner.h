#pragma once

#include <memory>

#include "engine/backend/Application.h"
#include "engine/backend/RunScript.h"

namespace engine {

// The browser run loop: the page's animation frames drive the game, one frame stepped (and
// drawn when something changed) per animation frame, never a blocking loop. Input arrives as
// SDL events as in a window: the left mouse button or a finger on a touch screen is the one
// touch, the keys the engine knows through the event dispatcher. A hidden tab or a page that
// lost the focus sends the application to the background until it comes back.
//
// Every value the key-value store commits is handed to the page (Module.onSaved) after the
// frame that wrote it, so the page can keep the save folder in the browser's storage. A text
// that asks for a font file which is not there tells the page (Module.onFontMissing): the
// page writes the fonts it fetches after the start into the game's files.
class WebRunner {
public:
    // Launches the application (which creates the window view on the page's canvas) and
    // returns at once; the runner keeps the application and the browser calls it every
    // animation frame from then on. Returns 1 when there is no window to run in, else 0.
    static int start(std::unique_ptr<Application> application, const RunScript& script);
};

}  // namespace engine
