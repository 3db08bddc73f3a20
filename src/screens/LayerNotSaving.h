#pragma once

#include "engine/scene/Layer.h"

// Over the title of a second copy of the game (another run holds the data folder): a dimmed
// modal plate says, in the player's language, that this copy will not save. A tap on it, Esc,
// Enter or Space takes it away and play goes on, saving nothing.
class LayerNotSaving : public engine::Layer {
public:
    static constexpr const char* kLayout = "PauseLayer.csb";
    static constexpr const char* kTextKey = "TEXT_NOT_SAVING";
    static constexpr const char* kPlayTextKey = "TEXT_NOT_SAVING_PLAY";

    static LayerNotSaving* create();
    bool init() override;
};
