/*
 * Turns key and pad presses into moves of a focus among buttons, and draws the ring that marks it.
 * Scopes on screen stand in one shared list, and one shared flag says whether the keyboard is in
 * use. A key runs from a scope's listener through handleKey to a move or a press and ends in
 * refreshAll, which gives the ring to one scope at most. Buttons are gathered afresh at each step,
 * so the focus is remembered as a node and looked up again by focusedIndex. A pointer event clears
 * the flag, hides the rings and then tells the scopes.
 */
#include "screens/FocusScope.h"

#include <algorithm>
#include <limits>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "screens/DialogLayout.h"

namespace {

using engine::KeyCode;
using engine::ui::FocusMove;

// The rings, drawn with a glow round the line: the line lies kRingInset texels inside the
// picture's edge, and goes kRingMargin points outside the button's box.
constexpr const char* kRoundRing = "imgs/ui_focus_round.png";
constexpr const char* kPillRing = "imgs/ui_focus_pill.png";
constexpr float kRingInset = 14.0f;
constexpr float kRingMargin = 6.0f;
// A button wider than this for its height takes the pill.
constexpr float kPillAspect = 1.6f;
// A widget covering more of the screen than this is a backdrop, not a button.
constexpr float kBackdropShare = 0.5f;
// The timer is scheduled and unscheduled under this same name; leaveKeyboardMode could not stop it
// otherwise.
constexpr const char* kRefreshKey = "focusRefresh";
// Before every other listener, the full screen keys' included.
constexpr int kAnyKeyPriority = -1000;
// Refreshing on a timer lets the ring follow changes no key caused, such as a button that hides or
// a dialog that opens on top.
constexpr float kRefreshSeconds = 0.1f;

// Holds plain pointers, which stay valid because onEnter adds a scope and onExit takes it out.
std::vector<FocusScope*>& liveScopes() {
    static std::vector<FocusScope*> scopes;
    return scopes;
}
// Shared by all scopes and kept when they leave, so a scope that enters later finds the keyboard
// already in use.
bool keyboardMode = false;

engine::EventDispatcher* events() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Box i belongs to item i, so an index from the navigation functions can be used on the item list
// directly.
std::vector<engine::Rect> boxesOf(const std::vector<FocusScope::Item>& items) {
    std::vector<engine::Rect> boxes;
    boxes.reserve(items.size());
    for (const FocusScope::Item& item : items) boxes.push_back(DialogLayout::screenBox(item.node));
    return boxes;
}

// No value means the key is not a direction, and handleKey goes on to its other cases.
std::optional<FocusMove> moveOf(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::PadLeft:
            return FocusMove::Left;
        case KeyCode::Right:
        case KeyCode::PadRight:
            return FocusMove::Right;
        case KeyCode::Up:
        case KeyCode::PadUp:
            return FocusMove::Up;
        case KeyCode::Down:
        case KeyCode::PadDown:
            return FocusMove::Down;
        default:
            return std::nullopt;
    }
}

// Walks depth first. A hidden node hides its whole subtree from the search, and a widget taken as
// a button ends the descent, so touchable parts inside it are not offered separately. A widget
// that fails the test is still searched. `backdrop` is an area in square points.
void collectButtons(engine::Node* node, float backdrop, std::vector<FocusScope::Item>& out) {
    if (!node->isVisible())
        return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        const engine::Rect box = DialogLayout::screenBox(widget);
        if (widget->isTouchEnabled() && widget->hasTouchEventListener() && !widget->isModal() &&
            box.size.width * box.size.height <= backdrop && widget->isInteractive()) {
            out.push_back({widget, [widget] { widget->press(); }});
            return;
        }
    }
    for (engine::Node* child : node->getChildren()) collectButtons(child, backdrop, out);
}

}  // namespace

FocusScope* FocusScope::attach(engine::Node* owner, engine::Node* itemsRoot) {
    if (owner == nullptr || itemsRoot == nullptr)
        return nullptr;
    auto* scope = engine::initAndAutorelease(new FocusScope());
    if (scope == nullptr)
        return nullptr;
    scope->setName("Focus_scope");
    scope->itemsRoot_ = itemsRoot;
    // The highest z-order keeps the scope behind none of its siblings in the child order; its
    // place there ranks its key listener.
    owner->addChild(scope, std::numeric_limits<int>::max());
    return scope;
}

// Defined here because the header only forward declares the sprite and listener types that the
// RefPtr members release.
FocusScope::~FocusScope() = default;

std::vector<FocusScope::Item> FocusScope::buttonsUnder(engine::Node* root) {
    std::vector<Item> found;
    if (root == nullptr)
        return found;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With a visible area of 1000 by 600, a widget above 300000 square points is passed over,
    // though its children are still searched.
    collectButtons(root, visible.width * visible.height * kBackdropShare, found);
    return found;
}

void FocusScope::onEnter() {
    Node::onEnter();
    liveScopes().push_back(this);
    // Any key at all turns to the keyboard, heard first and taken by none.
    static engine::RefPtr<engine::EventListenerKeyboard> anyKey;
    if (!anyKey) {
        anyKey = engine::EventListenerKeyboard::create();
        anyKey->onKeyPressed = [](KeyCode, engine::Event*) {
            enterKeyboardMode();
            return false;
        };
    }
    // Checked each time a scope enters, so a listener that is no longer registered comes back with
    // the next scope.
    if (!anyKey->isRegistered())
        events()->addEventListenerWithFixedPriority(anyKey.get(), kAnyKeyPriority);
    if (!listener_) {
        listener_ = engine::EventListenerKeyboard::create();
        listener_->onKeyPressed = [this](KeyCode key, engine::Event*) { return handleKey(key); };
    }
    // The scene graph order ranks the scopes' listeners, and refreshAll reads that ranking to
    // choose who shows the ring.
    events()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    // enterKeyboardMode returns early once the mode is on, so a scope entering later has to start
    // its own timer.
    if (keyboardMode)
        schedule([](float) { refreshAll(); }, kRefreshSeconds, kRefreshKey);
}

void FocusScope::onExit() {
    std::erase(liveScopes(), this);
    // The ring is a child of the focused button, which may stay on screen.
    if (ring_)
        ring_->setVisible(false);
    if (listener_)
        events()->removeEventListener(listener_.get());
    Node::onExit();
}

std::vector<FocusScope::Item> FocusScope::currentItems() const {
    return items ? items() : buttonsUnder(itemsRoot_);
}

// Tries the remembered node, then the preferred one, then the first in reading order. The result
// is stored in focused_, so calling this can move the focus.
std::optional<std::size_t> FocusScope::focusedIndex(const std::vector<Item>& list) {
    if (list.empty())
        return std::nullopt;
    auto indexOf = [&list](const engine::Node* node) -> std::optional<std::size_t> {
        for (std::size_t i = 0; node != nullptr && i < list.size(); ++i) {
            if (list[i].node == node)
                return i;
        }
        return std::nullopt;
    };
    std::optional<std::size_t> index = indexOf(focused_.get());
    if (!index && preferred)
        index = indexOf(preferred());
    if (!index) {
        // front() is valid here because an empty list has already returned.
        index = engine::ui::readingOrder(boxesOf(list)).front();
    }
    focused_ = list[*index].node;
    return index;
}

engine::Node* FocusScope::getFocused() {
    const std::vector<Item> list = currentItems();
    const auto index = focusedIndex(list);
    return index ? list[*index].node : nullptr;
}

void FocusScope::focus(engine::Node* node) {
    // The node is not checked against the items; if it is not among them, the next focusedIndex
    // falls back to the preferred button.
    focused_ = node;
    if (isRingShown())
        showRing(true);
}

bool FocusScope::isRingShown() const {
    // The RefPtr keeps the ring alive after its button has gone, still flagged visible, so the
    // parent has to be checked too.
    return ring_ && ring_->isVisible() && ring_->getParent() != nullptr;
}

bool FocusScope::handleKey(KeyCode key) {
    // A press may close the dialog this scope is on.
    engine::RefPtr<FocusScope> keepAlive(this);
    const std::vector<Item> list = currentItems();
    const auto direction = moveOf(key);
    const bool tabs = key == KeyCode::Tab;
    const bool presses = key == KeyCode::Enter || key == KeyCode::Space || key == KeyCode::PadA;
    if (direction || tabs || presses) {
        // With nothing to focus, the key is left for other listeners.
        if (list.empty())
            return false;
        enterKeyboardMode();
        if (direction) {
            move(*direction);
        } else if (tabs) {
            tab(events()->isKeyPressed(KeyCode::Shift));
        } else {
            pressFocused();
        }
    } else if (!onKey || !onKey(key)) {
        return false;
    } else {
        enterKeyboardMode();
    }
    // The action may have opened or closed a dialog, so the scope that hears the keys first may
    // now be another.
    refreshAll();
    return true;
}

void FocusScope::move(FocusMove direction) {
    const std::vector<Item> list = currentItems();
    const auto from = focusedIndex(list);
    if (!from)
        return;
    const std::vector<engine::Rect> boxes = boxesOf(list);
    // When no button lies that way the focus stays put, unless onEdge moves it by calling focus().
    if (const auto to = engine::ui::nearestInDirection(boxes, *from, direction)) {
        focus(list[*to].node);
    } else if (onEdge) {
        onEdge(direction);
    }
}

void FocusScope::tab(bool backwards) {
    const std::vector<Item> list = currentItems();
    const auto from = focusedIndex(list);
    if (!from)
        return;
    const std::vector<engine::Rect> boxes = boxesOf(list);
    const std::vector<std::size_t> order = engine::ui::readingOrder(boxes);
    const auto at =
        static_cast<std::size_t>(std::find(order.begin(), order.end(), *from) - order.begin());
    // Wraps round both ends. With four buttons, backwards from 0 gives (0 + 3) % 4 = 3 and
    // forwards from 3 gives 0. Adding the size before subtracting keeps the unsigned value from
    // going below zero.
    const std::size_t next =
        backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    focus(list[order[next]].node);
}

void FocusScope::pressFocused() {
    const std::vector<Item> list = currentItems();
    if (const auto index = focusedIndex(list)) {
        // A local copy stays alive while it runs, even when the press closes the dialog.
        const std::function<void()> press = list[*index].press;
        if (press)
            press();
    }
}

void FocusScope::showRing(bool shown) {
    engine::Node* target = nullptr;
    if (shown) {
        const std::vector<Item> list = currentItems();
        if (const auto index = focusedIndex(list))
            target = list[*index].node;
    }
    if (target == nullptr) {
        if (ring_ && ring_->isVisible())
            ring_->setVisible(false);
        return;
    }
    const engine::Size size = target->getContentSize();
    // A 100 by 50 button takes the pill, as 100 is more than 80; a 60 by 50 one takes the round
    // ring.
    const bool pill = size.width > kPillAspect * size.height;
    const char* picture = pill ? kPillRing : kRoundRing;
    // Compares addresses, not text, which is enough because ringPicture_ is only ever set from the
    // two constants above.
    if (!ring_ || ringPicture_ != picture) {
        if (ring_)
            ring_->removeFromParent();
        ring_ = engine::Sprite::create(picture);
        // ring_ stays null on failure, so the next refresh tries to load the picture again.
        if (!ring_)
            return;
        ring_->setName(kRingName);
        ringPicture_ = picture;
    }
    // The ring moves with the focus by changing parent, and must leave the old button before it
    // joins the new one.
    if (ring_->getParent() != target) {
        ring_->removeFromParent();
        target->addChild(ring_.get(), std::numeric_limits<int>::max());
    }
    const engine::Size texture = ring_->getContentSize();
    ring_->setPosition(size.width / 2, size.height / 2);
    // Scales so that the line, not the picture's edge, lands kRingMargin outside the button. For a
    // width of 100 and a 128 texel picture this is 112 / 100 = 1.12, and the 100 texels between
    // the lines cover 112 points. The lower bound of 1 avoids dividing by zero for a tiny picture.
    ring_->setScaleX((size.width + 2 * kRingMargin) /
                     std::max(1.0f, texture.width - 2 * kRingInset));
    ring_->setScaleY((size.height + 2 * kRingMargin) /
                     std::max(1.0f, texture.height - 2 * kRingInset));
    ring_->setVisible(true);
}

// The ring appears on this scope only if it is the one that hears the keys first.
void FocusScope::reveal() {
    enterKeyboardMode();
    refreshAll();
}

bool FocusScope::isKeyboardMode() {
    return keyboardMode;
}

void FocusScope::enterKeyboardMode() {
    if (keyboardMode)
        return;
    keyboardMode = true;
    // The pointer hook is set only while the mode is on; leaving the mode clears it.
    events()->onPointer = [] { leaveKeyboardMode(); };
    for (FocusScope* scope : liveScopes())
        scope->schedule([](float) { refreshAll(); }, kRefreshSeconds, kRefreshKey);
}

void FocusScope::leaveKeyboardMode() {
    keyboardMode = false;
    events()->onPointer = nullptr;
    // A copy: a scope's onMouse may take it off the screen.
    std::vector<engine::RefPtr<FocusScope>> scopes(liveScopes().begin(), liveScopes().end());
    // All rings hide before the first onMouse runs, so no callback sees one still showing.
    for (const auto& scope : scopes) {
        scope->unschedule(kRefreshKey);
        scope->showRing(false);
    }
    for (const auto& scope : scopes) {
        const auto& live = liveScopes();
        // An earlier callback may have taken this scope off the screen, so it is looked up in the
        // current list again.
        if (scope->onMouse && std::find(live.begin(), live.end(), scope.get()) != live.end())
            scope->onMouse();
    }
}

// Walks the key listeners in the order they hear a key and stops at the first that belongs to a
// live scope. Listeners of other kinds match none and are passed over. Outside keyboard mode the
// owner stays null, which hides every ring.
void FocusScope::refreshAll() {
    FocusScope* owner = nullptr;
    if (keyboardMode) {
        for (engine::EventListenerKeyboard* listener : events()->keyListenersInOrder()) {
            const auto& scopes = liveScopes();
            const auto found =
                std::find_if(scopes.begin(), scopes.end(),
                             [listener](FocusScope* s) { return s->listener_.get() == listener; });
            if (found != scopes.end()) {
                owner = *found;
                break;
            }
        }
    }
    // A copy: showing a ring changes no scope, but keep the walk safe all the same.
    const std::vector<FocusScope*> scopes = liveScopes();
    for (FocusScope* scope : scopes) scope->showRing(scope == owner);
}
