#pragma once

#include "engine/core/Vec2.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace engine

// What the in-game menu and the map menu share: the popup that grows out of the button that
// opened the menu and shrinks back into it, and the two sound switches. The menu layer owns
// the nodes; this keeps plain pointers to them.
class MenuPopup {
public:
    // The popup and the switches of the loaded layout; any of them may be null.
    void attach(engine::ui::Widget* popup, engine::ui::Button* music, engine::ui::Button* effect);

    // Where the popup grows from and shrinks back to, in the menu layer's space.
    engine::Vec2 getStartPos() const { return m_startPos; }
    void setStartPos(engine::Vec2 position) { m_startPos = position; }

    // Entering: the popup jumps from the start position, at `fromScale`, to its layout place.
    void growIn(const engine::Node* menu, float fromScale);
    // Shrinks the popup into the start position, then removes `menu` from its parent. Only
    // the first close counts: later presses while the menu goes away do nothing.
    void shrinkOut(engine::Node* menu);
    // Whether the menu is on its way out (shrinking, or left for another dialog or screen).
    bool isClosing() const { return m_closing; }
    void setClosing() { m_closing = true; }

    // Each switch bright when its stored switch is on, dimmed when off.
    void showSwitches();
    // The switch sound, the look of the state about to be taken, then the switch itself.
    void toggleEffect();
    // fromMapMenu: music turned back on is the map's tune, else the play tune.
    void toggleMusic(bool fromMapMenu);

private:
    // The start position in the popup's parent space.
    engine::Vec2 startInPopupSpace(const engine::Node* menu) const;

    engine::Vec2 m_startPos;
    engine::ui::Widget* m_popup = nullptr;
    engine::ui::Button* m_music = nullptr;
    engine::ui::Button* m_effect = nullptr;
    engine::Vec2 m_home;
    bool m_closing = false;
};
