#pragma once

// F11, or Enter with Alt held, switches the view between full screen and the window, on every
// screen and over every dialog: the listener is asked before those of the scenes.
class FullscreenKeys {
public:
    static constexpr int kPriority = -1;

    // Adds the listener to the director's event dispatcher.
    static void install();
};
