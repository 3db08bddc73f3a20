#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class SessionRecorder;
struct SessionRecording;

// What a run does besides the game itself: how many frames it lasts, the touches and keys it
// plays and the screenshots and scene dumps it takes. Frames are counted from 1, the first frame
// the loop steps; a touch, key or pad input of frame N is queued just before frame N is stepped
// (the touches of a frame before its keys, its keys before its pad input), so the game sees it
// during that frame, and a screenshot or dump of frame N is taken right after it.
struct RunScript {
    enum class Target {
        Point,     // `point` itself
        Node,      // the world centre of the topmost shown node `path` names, plus `point`
        TapStart,  // where the began of the same line went (the end of a tap of a node)
    };
    struct ScriptedTouch {
        // A touch at a design point.
        static ScriptedTouch at(long frame, TouchPhase phase, Vec2 point) {
            ScriptedTouch touch;
            touch.frame = frame;
            touch.phase = phase;
            touch.point = point;
            return touch;
        }

        long frame = 1;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;  // design points, origin lower left, y up (an offset for a node)
        Target target = Target::Point;
        std::string path;
        // A node that is not on screen is then no error: the touch is quietly left out.
        bool quiet = false;
        int line = 0;  // of the input script, for messages
    };
    struct ScriptedKey {
        long frame = 1;
        KeyCode key = KeyCode::Unknown;
        bool pressed = true;
        int line = 0;  // of the input script
    };
    // A gamepad's button pressed or released, or its stick moved (axis, value -1 to 1).
    struct ScriptedPad {
        long frame = 1;
        bool isAxis = false;
        PadButton button = PadButton::A;
        bool pressed = true;
        PadAxis axis = PadAxis::LeftX;
        float value = 0;
        int line = 0;  // of the input script
    };
    struct Shot {
        long frame = 1;
        std::string path;
    };

    long frames = 0;  // 0: until the game ends (or the window closes)
    // After this frame every running action is paused, so the screen stands still while the
    // game runs on (to measure an idle screen); 0: never.
    long freezeAt = 0;
    // The window reports its frames stepped and drawn once a second.
    bool frameStats = false;
    std::string inputName;               // names the input script in messages
    std::vector<ScriptedTouch> touches;  // ordered by frame
    std::vector<ScriptedKey> keys;       // ordered by frame
    std::vector<ScriptedPad> pads;       // ordered by frame
    std::vector<Shot> screenshots;       // ordered by frame, PNG files
    std::vector<Shot> dumps;             // ordered by frame, JSON files of the scene's tree
    // Writes the session as it runs (--record); null for none.
    SessionRecorder* recorder = nullptr;
    // A recorded session to play in place of the back end's own time steps and input
    // (--replay), to its last frame unless `frames` ends it sooner; null for none.
    const SessionRecording* replay = nullptr;
};

}  // namespace engine
