#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// Asks whether to give the level up, warning that it costs a life. Yes records the level as
// lost (taking the life) and returns to the map on its page; No goes back to the board.
class LayerBubbleQuitLevel : public engine::Layer {
public:
    static constexpr const char* kLayout = "BubbleQuitLayer.csb";

    static LayerBubbleQuitLevel* create();
    bool init() override;

    void yesButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void noButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    LayerBubbleQuitLevel() = default;

private:
    engine::Node* m_root = nullptr;
};
