#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/FocusNavigation.h"

namespace engine {
class FiniteTimeAction;
class Node;
namespace ui {
class Button;
}
}  // namespace engine

// What the play layer shows that the layers above it build: its dialogs (level completed and
// failed, the in-game menu, the pause), the tutorial's hints, the refusal of a press, the
// slides of its start banner, the keys and focus of its save offer and the end of the loading
// panel. The app installs the game's own at start-up, so play/ names nothing of screens/,
// tutorial/ or app/. This base shows nothing: a play layer without them opens no dialog.
class PlayScreens {
public:
    virtual ~PlayScreens() = default;

    // The installed ones, or this base until then.
    static PlayScreens& get();
    static void install(std::unique_ptr<PlayScreens> screens);

    virtual void stopLoading() {}
    virtual engine::Node* createLevelWin() { return nullptr; }
    virtual engine::Node* createLevelLost() { return nullptr; }
    // The failed dialog's mascot, when the dialog shows.
    virtual void showLostMascot(engine::Node*) {}
    // The in-game menu, sliding out from `startPos` (the menu button, in the play layer's space).
    virtual engine::Node* createMenu(engine::Vec2) { return nullptr; }
    // The in-game menu or its quit question.
    virtual bool isMenu(engine::Node*) { return false; }
    // The pause over `host`, the play layer it stops.
    virtual engine::Node* createPause(engine::Node*) { return nullptr; }
    virtual engine::Node* createTutorial() { return nullptr; }
    // Hint `step` on a tutorial layer that is in the scene.
    virtual void showTutorial(engine::Node*, int) {}
    // `key` is a text key, its "{}" replaced by `value`.
    virtual void refuse(engine::Node*, const std::string&, const std::string&) {}
    // The banner's slide to `target` from the left and its slide out to the right (here it
    // stands still).
    virtual engine::FiniteTimeAction* slideIn(engine::Vec2 target);
    virtual engine::FiniteTimeAction* slideOut();
    // The keyboard's focus on the buttons below `panelRoot`, starting on `preferred`, and Esc
    // (or the pad's B) doing `onEscape`.
    virtual void dialogKeys(engine::Node*, engine::Node*, std::function<void()>) {}

    // A row of buttons the keys and the pads walk, over the board: the focus on those of
    // `buttons` that can be pressed, starting on `preferred`; a move that finds no button
    // that way goes to onEdge, a key the ring does not take to onKey (true: taken), the mouse
    // to onMouse.
    struct FocusBar {
        std::vector<engine::ui::Button*> buttons;
        engine::Node* preferred = nullptr;
        std::function<bool(engine::ui::FocusMove)> onEdge;
        std::function<bool(engine::KeyCode)> onKey;
        std::function<void()> onMouse;
    };
    // The bar's node, added to `owner` with its ring shown at once; null when none opens.
    virtual engine::Node* openFocusBar(engine::Node*, engine::Node*, FocusBar) { return nullptr; }
};
