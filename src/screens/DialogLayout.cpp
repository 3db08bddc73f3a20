/*
 * Turns a layout file into a centred dialog and gives its widgets text, taps, keys and focus. The
 * tree is built detached, so a caller can place the root itself or have it added to a parent at
 * once. The helpers keep no state of their own: they work on the nodes passed in, and closures
 * hold what taps and keys run later.
 */
#include "screens/DialogLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/FocusScope.h"
#include "text/BubbleLanguage.h"

namespace {

// A window wider than the design shows more than the layout's 640 points: the dim full-screen
// panel grows to the visible width about its centre, and what it holds stays where it was.
void widenToVisible(engine::Node* panel, float visibleWidth) {
    const engine::Size size = panel->getContentSize();
    const float extra = visibleWidth - size.width;
    if (extra <= 0) {
        return;
    }
    panel->setContentSize(engine::Size(visibleWidth, size.height));
    // The two shifts cancel out for the children: at 800 visible points extra is 160, the panel
    // moves 80 left and each child 80 right inside it.
    panel->setPositionX(panel->getPositionX() - extra / 2);
    for (engine::Node* child : panel->getChildren()) {
        child->setPositionX(child->getPositionX() + extra / 2);
    }
}

}  // namespace

DialogLayout DialogLayout::build(const std::string& file) {
    DialogLayout layout;
    layout.root = engine::LayoutReader::createNode(file);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    layout.root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout.root->setPosition(visible.width / 2, visible.height / 2);
    layout.panelRoot = child<engine::ui::Widget>(layout.root, "Panel_root", file);
    layout.popup = child<engine::ui::Widget>(layout.panelRoot, "Panel_popup", file);
    if (layout.panelRoot != nullptr) {
        widenToVisible(layout.panelRoot, visible.width);
    }
    return layout;
}

DialogLayout DialogLayout::load(engine::Node* parent, const std::string& file) {
    DialogLayout layout = build(file);
    parent->addChild(layout.root);
    return layout;
}

engine::ui::Widget* DialogLayout::touchableEntry(engine::Node* parent, const char* name,
                                                 const char* key, const std::string& file) {
    auto* entry = child<engine::ui::ImageView>(parent, name, file);
    if (entry != nullptr) {
        entry->setTouchEnabled(true);
    }
    setText(entry, "Text_title", key, file);
    return entry;
}

void DialogLayout::fitWidth(engine::Node* text, float room) {
    const float width = text->getContentSize().width;
    // A text that fits is set back to 1, so a label reused for a shorter string regains its full
    // size. 300 points in a room of 240 scale to 0.8; a room of 0 or less leaves the text
    // unscaled.
    text->setScale(width > room && room > 0 ? room / width : 1.0f);
}

engine::Rect DialogLayout::screenBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    // A mirrored node swaps its corners, so the smaller coordinates and absolute differences keep
    // the origin at the lower left and the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void DialogLayout::setText(engine::Node* parent, const char* name, const char* key,
                           const std::string& file) {
    BubbleLanguage::changeLanguage(child<engine::ui::Text>(parent, name, file), key);
}

void DialogLayout::onTap(engine::ui::Widget* widget, std::function<void()> action) {
    if (widget == nullptr)
        return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (touchEnded(type))
                action();
        });
}

void DialogLayout::onKeys(engine::Node* node, std::initializer_list<engine::KeyCode> keys,
                          std::function<void()> action) {
    if (node == nullptr) {
        return;
    }
    auto* listener = engine::EventListenerKeyboard::create();
    // The keys are copied into a vector because an initializer_list does not own its elements, and
    // the listener runs long after this call has returned. The result tells whether the key was
    // one of them.
    listener->onKeyPressed = [taken = std::vector<engine::KeyCode>(keys),
                              action = std::move(action)](engine::KeyCode key, engine::Event*) {
        if (std::find(taken.begin(), taken.end(), key) == taken.end()) {
            return false;
        }
        action();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, node);
}

FocusScope* DialogLayout::focus(engine::Node* panelRoot, engine::Node* preferred) {
    FocusScope* scope = FocusScope::attach(panelRoot, panelRoot);
    // Without a preferred button the scope keeps its own choice; a null scope is handed back as it
    // is.
    if (scope != nullptr && preferred != nullptr) {
        // The scope lives inside the dialog, so the button outlives it.
        scope->preferred = [preferred] { return preferred; };
    }
    return scope;
}
