#pragma once

// Whether this run was started for a level designer (`bubble --designer`): the level map then
// shows its two buttons that are hidden in the game as shipped, the edit-mode switch and the
// export of every level. Set once before the first scene; lives for the run.
class DesignerMode {
public:
    static void setEnabled(bool enabled);
    static bool isEnabled();
};
