#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "screens/MenuPopup.h"

// The in-game menu that grows out of the play screen's menu button: back to the game, quit
// the level (through the confirmation), close, and the sound switches. The play layer sets the
// start position (in its own space) and adds the menu; nothing of the play changes under it.
class LayerBubbleMenu : public engine::Layer {
public:
    static constexpr const char* kLayout = "BubbleMenuLayer.csb";

    static LayerBubbleMenu* create();
    bool init() override;
    void onEnter() override;

    virtual engine::Vec2 getStartPos() const { return m_menu.getStartPos(); }
    virtual void setStartPos(engine::Vec2 position) { m_menu.setStartPos(position); }

    void backButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void quitButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void effectButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void musicButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    LayerBubbleMenu() = default;

private:
    // Back and Close: the menu shrinks into the button and goes.
    void close();

    MenuPopup m_menu;
    engine::Node* m_root = nullptr;
};
