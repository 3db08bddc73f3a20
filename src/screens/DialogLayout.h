#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

class FocusScope;

// The way every dialog takes its layout file: the tree anchored at its centre, placed at the
// centre of the visible area and added to the dialog, then "Panel_root" and its "Panel_popup"
// found by name. A missing node is logged and left null; callers check before they use it.
struct DialogLayout {
    engine::Node* root = nullptr;
    engine::ui::Widget* panelRoot = nullptr;
    engine::ui::Widget* popup = nullptr;

    // Loads `file` into `parent`, above the parent's other children.
    static DialogLayout load(engine::Node* parent, const std::string& file);
    // Loads `file` on its own, anchored and placed as above but added nowhere.
    static DialogLayout build(const std::string& file);

    // The direct child `name` of `parent` as a T; null, and a log line naming `file`, when the
    // parent is null or holds no such child of that kind.
    template <typename T>
    static T* child(engine::Node* parent, const char* name, const std::string& file) {
        engine::Node* node = parent ? parent->getChildByName(name) : nullptr;
        auto* found = dynamic_cast<T*>(node);
        if (found == nullptr) {
            engine::log("DIALOG: \"%s\" has no %s \"%s\"", file.c_str(), node ? "usable" : "node",
                        name);
        }
        return found;
    }

    // The text `name` of `parent` in the language's font and text of `key` (logged when the
    // layout lacks it).
    static void setText(engine::Node* parent, const char* name, const char* key,
                        const std::string& file);

    // Handlers act on the end of a touch that began on their widget and ended on it.
    static bool touchEnded(engine::ui::Widget::TouchEventType type) {
        return type == engine::ui::Widget::TouchEventType::ENDED;
    }

    // The part of a round-ended button a title may take, clear of the round ends.
    static constexpr float kTitleRoom = 0.75f;

    // Shrinks `text` (a node drawn at its own size) so that it is at most `room` points wide; a
    // text that fits keeps its size.
    static void fitWidth(engine::Node* text, float room);

    // The node's box on screen, however it is flipped (never turned).
    static engine::Rect screenBox(const engine::Node* node);

    // The touchable picture `name` of `parent` (a menu entry), its "Text_title" given the
    // language's font and text of `key`; null when the layout lacks it.
    static engine::ui::Widget* touchableEntry(engine::Node* parent, const char* name,
                                              const char* key, const std::string& file);

    // Binds a touch handler of `owner` to the widget (nothing when the widget is null).
    template <typename Owner>
    static void wire(engine::ui::Widget* widget, Owner* owner,
                     void (Owner::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
        if (widget == nullptr) {
            return;
        }
        widget->addTouchEventListener(
            [owner, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                (owner->*handler)(sender, type);
            });
    }

    // Runs `action` when a touch on `widget` ends on it (nothing when the widget is null).
    static void onTap(engine::ui::Widget* widget, std::function<void()> action);

    // Runs `action` when one of `keys` is pressed while `node` (the dialog's modal root, or
    // something drawn above it) is on the top dialog shown; nothing when the node is null.
    static void onKeys(engine::Node* node, std::initializer_list<engine::KeyCode> keys,
                       std::function<void()> action);

    // The focus of the keyboard and the pads on the dialog's buttons below `panelRoot`,
    // starting on `preferred` (its default button; null: the first in reading order).
    static FocusScope* focus(engine::Node* panelRoot, engine::Node* preferred = nullptr);

    // Esc (or the pad's B) on the dialog acts as a touch ended on the widget of `handler` would
    // (its close or back button).
    template <typename Owner>
    static void closeOnEscape(engine::Node* node, Owner* owner,
                              void (Owner::*handler)(engine::Ref*,
                                                     engine::ui::Widget::TouchEventType)) {
        onKeys(node, {engine::KeyCode::Escape, engine::KeyCode::PadB}, [owner, handler] {
            (owner->*handler)(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        });
    }
};
