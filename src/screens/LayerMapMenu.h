#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "screens/MenuPopup.h"

// The map's menu that grows out of the map's menu button: back to the title screen, contact,
// rate, quit the game, close, and the sound switches. The map sets the start position (in its
// own space) and adds the menu on top.
class LayerMapMenu : public engine::Layer {
public:
    static constexpr const char* kLayout = "MapMenuLayer.csb";

    static LayerMapMenu* create();
    bool init() override;
    void onEnter() override;

    virtual engine::Vec2 getStartPos() const { return m_menu.getStartPos(); }
    virtual void setStartPos(engine::Vec2 position) { m_menu.setStartPos(position); }

    void mainButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void fbButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void rateButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void exitButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void effectButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void musicButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    LayerMapMenu() = default;

private:
    MenuPopup m_menu;
    engine::Node* m_root = nullptr;
};
