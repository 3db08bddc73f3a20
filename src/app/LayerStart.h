#pragma once

#include "engine/core/Size.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}

// The title screen from "StartScene.csb": the game's name as a picture in the player's
// language, a pulsing play button over a looping background, the help button (the keys,
// LayerHelp), and the loading panel, shown once play is pressed.
class LayerStart : public engine::Layer {
public:
    static constexpr const char* LAYOUT_FILE = "StartScene.csb";

    static engine::Scene* createScene();
    static LayerStart* create();
    bool init() override;

    void initLayout();
    void playButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void helpButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The title picture of a language code; empty for a language without one of its own.
    static const char* titlePicture(int language);

private:
    LayerStart() = default;
    void pulse(engine::Node* button);

    engine::Node* m_root = nullptr;
    engine::Size m_visibleSize;
    engine::Node* m_loading = nullptr;
};
