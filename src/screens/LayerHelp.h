#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// The help the title screen's help button opens: the keys of the game, each on a key cap
// beside what it does in the player's language ("HelpLayer.csb"). Close, or Esc, takes it away.
class LayerHelp : public engine::Layer {
public:
    static constexpr const char* kLayout = "HelpLayer.csb";

    static LayerHelp* create();
    bool init() override;

    void closeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

private:
    LayerHelp() = default;
};
