#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/Touch.h"

namespace engine {

// What a run does besides the game itself: how many frames it lasts, the touches it plays
// and the screenshots it takes. Frames are counted from 1, the first frame the loop steps; a
// touch of frame N is queued just before frame N is stepped, so the game sees it during that
// frame, and a screenshot of frame N is drawn right after it.
struct RunScript {
    struct ScriptedTouch {
        long frame = 1;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;  // design points, origin lower left, y up
    };
    struct Shot {
        long frame = 1;
        std::string path;
    };

    long frames = 0;                     // 0: until the game ends (or the window closes)
    std::vector<ScriptedTouch> touches;  // ordered by frame
    std::vector<Shot> screenshots;       // ordered by frame
};

}  // namespace engine
