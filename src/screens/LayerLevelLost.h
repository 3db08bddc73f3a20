#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
}

// The level failed dialog over the board: the sad dog, Retry (the same level again, or the
// shop on its life item when no life is left) and Close (the map on the level's page). The
// play layer adds it hidden, shows it a second later and starts the dog with showDogiAM.
class LayerLevelLost : public engine::Layer {
public:
    static constexpr const char* kLayout = "BubbleFailLevel.csb";

    static LayerLevelLost* create();
    bool init() override;

    void initLayout();
    void loadLoading();
    // Plays the dog's animation once from its first frame.
    void showDogiAM();
    void closeButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void retryButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    LayerLevelLost() = default;

private:
    engine::Node* m_root = nullptr;
    engine::Timeline* m_timeline = nullptr;
    engine::Node* m_loading = nullptr;
    // A button has started the one scene change this dialog may make.
    bool m_leaving = false;
};
