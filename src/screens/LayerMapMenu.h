#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "screens/MenuPopup.h"

// The map's menu that grows out of the map's menu button: back to the title screen, contact
// (the home page in the browser, or its address on screen), rate (which steps the language; a
// label under it names the language in effect in its own script, and the menu's texts follow at
// once), quit the game, close, and the sound switches. The map sets the start position (in its
// own space) and adds the menu on top.
class LayerMapMenu : public engine::Layer {
public:
    static constexpr const char* kLayout = "MapMenuLayer.csb";
    static constexpr const char* kLanguageLabel = "Text_language";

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
    // The menu's texts and the language label in the language now in effect.
    void showLanguage();

    MenuPopup m_menu;
    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_popup = nullptr;
};
