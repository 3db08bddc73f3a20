#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"
#include "engine/ui/FocusNavigation.h"

namespace engine {
class EventListenerKeyboard;
class Sprite;
}  // namespace engine

// The focus of the keyboard and the pads on one screen or dialog: a glowing ring on one of its
// buttons. The arrows, the d-pad and the stick move it to the nearest button that way, Tab and
// Shift+Tab through the buttons in reading order; Enter, Space and the pad's A press it as a
// tap would. The ring shows once a key or a pad is used (the first press already acts) and
// hides when the mouse moves; of all scopes on screen only the one that hears the keys first
// (the topmost dialog's) shows it.
//
// A scope is a node of its own, added last to the node it serves: a dialog's modal root, or a
// screen's layout root (below the dialogs the screen opens over it).
class FocusScope : public engine::Node {
public:
    struct Item {
        engine::Node* node = nullptr;
        std::function<void()> press;
    };

    // A scope for the buttons below `itemsRoot`, added to `owner` (often the same node).
    static FocusScope* attach(engine::Node* owner, engine::Node* itemsRoot);

    // What can be focused; by default buttonsUnder(itemsRoot).
    std::function<std::vector<Item>()> items;
    // Where the focus starts, and goes back to when its button has gone; null or not among
    // the items: the first in reading order.
    std::function<engine::Node*()> preferred;
    // A move that found no button that way; true when the screen did something with it (the
    // map turns a page). The focus then goes where the screen puts it (focus()).
    std::function<bool(engine::ui::FocusMove)> onEdge;
    // A key the scope does not take itself (the map's Page Up and Page Down); true: taken.
    std::function<bool(engine::KeyCode)> onKey;
    // The mouse moved or a touch began, and the ring hid (play puts the keys back on the aim).
    std::function<void()> onMouse;

    // Every touch-enabled, interactive widget with a handler below `root` (not modal roots,
    // nor ones that cover most of the screen), pressed as a tap would.
    static std::vector<Item> buttonsUnder(engine::Node* root);

    void focus(engine::Node* node);
    // The button the focus is on (the preferred one before any key).
    engine::Node* getFocused();
    bool isRingShown() const;
    // Shows the ring at once, as a key the scope takes would: for a scope a screen opens by a
    // key of its own.
    void reveal();
    // Acts on a key as the scope's listener does; false when the scope does not take it.
    bool handleKey(engine::KeyCode key);

    // The player turned to the mouse: every ring hides until the next key.
    static void leaveKeyboardMode();
    static bool isKeyboardMode();
    // The ring's node, a child of the focused button.
    static constexpr const char* kRingName = "Focus_ring";

    void onEnter() override;
    void onExit() override;

private:
    FocusScope() = default;
    ~FocusScope() override;
    std::vector<Item> currentItems() const;
    // The index of the focused button among `list`, putting the focus on the preferred one
    // (or the first in reading order) when it is on none of them; nothing for an empty list.
    std::optional<std::size_t> focusedIndex(const std::vector<Item>& list);
    void move(engine::ui::FocusMove direction);
    void tab(bool backwards);
    void pressFocused();
    // The ring on the focused button, or hidden.
    void showRing(bool shown);
    static void enterKeyboardMode();
    // Shows the ring of the scope that hears the keys first while the keyboard is in use,
    // hides every other.
    static void refreshAll();

    engine::Node* itemsRoot_ = nullptr;
    engine::RefPtr<engine::Node> focused_;
    engine::RefPtr<engine::Sprite> ring_;
    const char* ringPicture_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> listener_;
};
