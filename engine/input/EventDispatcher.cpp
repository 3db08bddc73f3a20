/*
 * Collects input as it arrives and hands it to listeners in one batch when dispatchQueuedInput
 * runs. Keys and pad input both end in dispatchKey, which offers a press down the ordered
 * listeners until one takes it and later sends the release to that taker. Touches work alike,
 * except that several listeners may claim one touch and then share its moves and its end. The
 * order is worked out afresh for each press from what the scene and the overlay draw. Handlers may
 * add or remove listeners, so the delivery loops hold references and check registration before
 * each call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers the visible nodes in the order they are drawn (the same walk as Node::visit), and
// keeps the number of the last modal one drawn.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next,
                          int& topModal) {
    // A hidden node hides its whole subtree, so none of it gets a number.
    if (!node->isVisible())
        return;
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Children with a negative z-order are drawn behind their parent and are numbered before it.
    // The loop stops at the first other child, so it counts on the list being sorted by z-order.
    // Children at -1 and 0 give 0 for the first, 1 for the node and 2 for the second.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], order, next, topModal);
    }
    // Taken just before the node gets this same number. A modal node drawn later overwrites it, so
    // the topmost one remains.
    if (node->isModal())
        topModal = next;
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order, next, topModal);
}

// Whether a listener has the handler that asks it first.
bool asks(const EventListenerTouchOneByOne& listener) {
    // A listener without this handler is left out of the order, so it can claim no touch and hears
    // no moves or end either.
    return static_cast<bool>(listener.onTouchBegan);
}
bool asks(const EventListenerKeyboard& listener) {
    return static_cast<bool>(listener.onKeyPressed);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("INPUT: scene-graph listener needs a listener and a node");
        return;
    }
    if (listener->registered_) {
        log("INPUT: listener registered twice; ignored");
        return;
    }
    // This count belongs to listeners_ and is given back by release().
    listener->retain();
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener)
        return;
    if (listener->registered_) {
        log("INPUT: listener registered twice; ignored");
        return;
    }
    listener->retain();
    listener->node_ = nullptr;
    // Zero is stored as 1, so that the listener comes after the scene graph and is held back by a
    // modal node, a test that looks for priorities above 0.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

// The fields are reset first because giving up the count may delete the listener. A delivery loop
// that still holds a reference sees registered_ false and skips it.
void EventDispatcher::release(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // A listener that is not in the list is ignored, so no count is released that was never taken.
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return;
    listeners_.erase(it);
    release(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node)
        return;
    // Gathered first and released after the erase: a release may run a destructor, which must not
    // meet listeners_ halfway through being rearranged.
    std::vector<EventListener*> removed;
    std::erase_if(listeners_, [&](EventListener* l) {
        if (l->node_ != node)
            return false;
        removed.push_back(l);
        return true;
    });
    for (EventListener* listener : removed) release(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> removed;
    // The list is emptied before the first release, for the same reason as above.
    removed.swap(listeners_);
    for (EventListener* listener : removed) release(listener);
    // With the touch and the held keys forgotten, a move, end or key release that arrives later
    // finds nothing and is dropped. Input already queued stays queued.
    claimers_.clear();
    touch_.reset();
    keyTakers_.clear();
    held_.clear();
}

void EventDispatcher::queueTouch(TouchPhase phase, Vec2 worldPoint) {
    // Moves in a row only matter where they end: the game hears the last one of a frame.
    if (phase == TouchPhase::Moved && !queued_.empty() &&
        queued_.back().phase == TouchPhase::Moved) {
        queued_.back().point = worldPoint;
        return;
    }
    // A press, two moves and a release are queued as three entries, the middle one holding the
    // last point.
    Queued queued;
    queued.phase = phase;
    queued.point = worldPoint;
    queued_.push_back(queued);
}

void EventDispatcher::queueKey(KeyCode key, bool pressed) {
    Queued queued;
    queued.kind = Queued::Kind::Key;
    queued.key = key;
    queued.pressed = pressed;
    queued_.push_back(queued);
}

void EventDispatcher::queueReleaseOfHeldKeys() {
    // This only queues the releases; held_ changes later, in dispatchKey, so the loop does not
    // disturb the set it walks. Pad keys stay held until the pad itself reports a change.
    for (KeyCode key : held_) {
        if (!isPadKey(key))
            queueKey(key, false);
    }
}

void EventDispatcher::queuePadButton(PadButton button, bool pressed) {
    Queued queued;
    queued.kind = Queued::Kind::PadButton;
    queued.padButton = button;
    queued.pressed = pressed;
    queued_.push_back(queued);
}

// The raw value is kept; padKeys_ decides at dispatch which key presses or releases it means.
void EventDispatcher::queuePadAxis(PadAxis axis, float value) {
    Queued queued;
    queued.kind = Queued::Kind::PadAxis;
    queued.padAxis = axis;
    queued.value = value;
    queued_.push_back(queued);
}

void EventDispatcher::queueHover(Vec2 worldPoint) {
    // Only that the mouse moved matters, once a frame.
    if (!queued_.empty() && queued_.back().kind == Queued::Kind::Hover) {
        queued_.back().point = worldPoint;
        return;
    }
    Queued queued;
    queued.kind = Queued::Kind::Hover;
    queued.point = worldPoint;
    queued_.push_back(queued);
}

// Touches and hovers go through their own methods so that they merge with the entry before them.
// Other kinds are appended as they are, since each press and release counts.
void EventDispatcher::queue(const Queued& input) {
    switch (input.kind) {
        case Queued::Kind::Touch:
            return queueTouch(input.phase, input.point);
        case Queued::Kind::Hover:
            return queueHover(input.point);
        default:
            queued_.push_back(input);
    }
}

void EventDispatcher::dispatchQueuedInput() {
    // Input queued by a handler waits for the next frame.
    std::vector<Queued> batch;
    batch.swap(queued_);
    // Pad input comes back through this sink as plain keys, so it shares held_ and keyTakers_ with
    // the keyboard.
    const PadKeys::Sink toKeys = [this](KeyCode key, bool pressed) { dispatchKey(key, pressed); };
    for (const Queued& q : batch) {
        switch (q.kind) {
            case Queued::Kind::Key:
                dispatchKey(q.key, q.pressed);
                break;
            case Queued::Kind::PadButton:
                padKeys_.button(q.padButton, q.pressed, toKeys);
                break;
            case Queued::Kind::PadAxis:
                padKeys_.axis(q.padAxis, q.value, toKeys);
                break;
            case Queued::Kind::Hover:
                // Calls a copy, as the handler may replace onPointer while it runs.
                if (auto pointer = onPointer)
                    pointer();
                break;
            case Queued::Kind::Touch:
                dispatchTouch(q.phase, q.point);
                break;
        }
    }
}

std::vector<EventListenerKeyboard*> EventDispatcher::keyListenersInOrder() const {
    return orderedListeners<EventListenerKeyboard>(true);
}

// True means that a press would be offered to the listener if nobody before it took the key: it is
// enabled, has onKeyPressed and is not behind a modal node.
bool EventDispatcher::wouldHearKeys(const EventListenerKeyboard* listener) const {
    const std::vector<EventListenerKeyboard*> ordered =
        orderedListeners<EventListenerKeyboard>(true);
    return std::find(ordered.begin(), ordered.end(), listener) != ordered.end();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (key == KeyCode::Unknown)
        return;
    if (!pressed) {
        // A release without a recorded press is dropped, for example after
        // removeAllEventListeners.
        if (held_.erase(key) == 0)
            return;
        // The release goes to whoever took the press, even if that listener has since been
        // disabled or covered by a modal node. If nobody took it, nobody hears the release.
        auto taker = keyTakers_.find(key);
        if (taker == keyTakers_.end())
            return;
        // Holds the listener through the call, as the map entry goes away next and the handler may
        // unregister it.
        RefPtr<EventListenerKeyboard> listener = taker->second;
        keyTakers_.erase(taker);
        EventKeyboard event(key, false);
        // A copy: a handler may replace itself.
        auto onReleased = listener->onKeyReleased;
        if (listener->isRegistered() && onReleased)
            onReleased(key, &event);
        return;
    }
    // Repeated presses of a key already down stop here, so listeners hear one press until the
    // release. The key counts as held even when nobody takes it.
    if (!held_.insert(key).second)
        return;
    std::vector<EventListenerKeyboard*> ordered = orderedListeners<EventListenerKeyboard>(true);
    // ordered has bare pointers; these references keep a listener that a handler removes alive
    // until the loop has checked it.
    std::vector<RefPtr<EventListenerKeyboard>> keep(ordered.begin(), ordered.end());
    EventKeyboard event(key, true);
    for (EventListenerKeyboard* listener : ordered) {
        // An earlier handler may have removed or turned off this one.
        if (!listener->isRegistered() || !listener->isEnabled())
            continue;
        auto onPressed = listener->onKeyPressed;
        if (onPressed && onPressed(key, &event)) {
            // Remembered so that the release finds its way back; listeners further down never hear
            // of this key.
            keyTakers_[key] = listener;
            return;
        }
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 worldPoint) {
    if (phase == TouchPhase::Began) {
        if (auto pointer = onPointer)
            pointer();
        began(worldPoint);
    } else {
        deliverToClaimers(phase, worldPoint);
    }
}

// Lists the enabled listeners of type T that have their first handler, in the order they are
// asked. Keys pass modalStops as true, so a modal node cuts off what is behind it; touches pass
// false and reach every drawn node's listeners.
template <typename T>
std::vector<T*> EventDispatcher::orderedListeners(bool modalStops) const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    int topModal = -1;
    Director* director = Director::getInstance();
    // The overlay is numbered after the scene with the same counter, so its nodes lie above all of
    // the scene's and a modal node in it outranks one there.
    if (Scene* scene = director->getRunningScene())
        numberInDrawingOrder(scene, order, next, topModal);
    if (Node* overlay = director->getNotificationNode())
        numberInDrawingOrder(overlay, order, next, topModal);
    const bool stopped = modalStops && topModal >= 0;

    struct Candidate {
        T* listener;
        int group;  // 0: fixed below 0, 1: scene graph, 2: fixed above 0
        int rank;
        std::size_t registration;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto* listener = dynamic_cast<T*>(listeners_[i]);
        if (!listener || !listener->isEnabled() || !asks(*listener))
            continue;
        if (Node* node = listener->node_) {
            if (!node->isRunning())
                continue;
            // Numbered nodes are exactly those drawn: visible with all their ancestors.
            auto it = order.find(node);
            // With a modal node numbered 5, a listener on node 3 is skipped while those on 5 and 7
            // remain.
            if (it == order.end() || (stopped && it->second < topModal))
                continue;
            // The number is negated so that an ascending sort puts the topmost node first: 7
            // becomes -7 and comes before -3.
            candidates.push_back({listener, 1, -it->second, i});
        } else {
            int priority = listener->fixedPriority_;
            // Listeners with a fixed priority below 0 still hear keys while a modal node is up.
            if (stopped && priority > 0)
                continue;
            candidates.push_back({listener, priority < 0 ? 0 : 2, priority, i});
        }
    }
    // Fixed priorities -5 and 2 with listeners on nodes 3 and 7 come out as -5, node 7, node 3, 2.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.group != b.group)
                             return a.group < b.group;
                         if (a.rank != b.rank)
                             return a.rank < b.rank;
                         // Two listeners on one node: the later one is on top.
                         return a.registration > b.registration;
                     });
    std::vector<T*> result;
    result.reserve(candidates.size());
    for (const Candidate& c : candidates) result.push_back(c.listener);
    return result;
}

void EventDispatcher::began(Vec2 point) {
    if (touch_) {
        // One touch at a time: a new press ends the one that never got its release.
        deliverToClaimers(TouchPhase::Cancelled, touch_->getLocation());
    }
    // Created only after the old touch was cancelled, since deliverToClaimers works on touch_ and
    // claimers_.
    touch_ = Touch::create(nextTouchId_++, point);
    claimers_.clear();
    std::vector<EventListenerTouchOneByOne*> ordered =
        orderedListeners<EventListenerTouchOneByOne>(false);
    std::vector<RefPtr<EventListenerTouchOneByOne>> held(ordered.begin(), ordered.end());
    // A handler may clear touch_ by removing all listeners; this reference keeps the touch valid
    // for the rest of the loop.
    RefPtr<Touch> touch = touch_;
    EventTouch event(EventTouch::EventCode::BEGAN, touch.get());
    for (EventListenerTouchOneByOne* listener : ordered) {
        // An earlier handler may have removed this one.
        if (!listener->isRegistered() || !listener->isEnabled())
            continue;
        auto onBegan = listener->onTouchBegan;
        if (!onBegan || !onBegan(touch.get(), &event))
            continue;
        // A claimer that does not swallow lets the touch go on to the listeners below, so several
        // can claim it; one that swallows ends the search.
        claimers_.push_back(listener);
        if (listener->isSwallowTouches())
            break;
    }
}

void EventDispatcher::deliverToClaimers(TouchPhase phase, Vec2 point) {
    // Moves and ends without a touch in progress are dropped, such as the late release of a
    // cancelled one.
    if (!touch_)
        return;
    RefPtr<Touch> touch = touch_;
    touch->moveTo(point);
    // The loop walks a copy, because claimers_ is cleared for a last phase and may be cleared by a
    // handler too.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = claimers_;
    const bool last = phase != TouchPhase::Moved;
    // The touch is closed before any handler runs, so a handler that calls back into the
    // dispatcher finds no touch in progress.
    if (last) {
        claimers_.clear();
        touch_.reset();
    }
    EventTouch::EventCode code = phase == TouchPhase::Moved   ? EventTouch::EventCode::MOVED
                                 : phase == TouchPhase::Ended ? EventTouch::EventCode::ENDED
                                                              : EventTouch::EventCode::CANCELLED;
    EventTouch event(code, touch.get());
    for (const auto& listener : claimers) {
        // Only registration is checked here: a claimer disabled during the touch still gets its
        // end or cancel and can finish what it began.
        if (!listener->isRegistered())
            continue;
        // A copy: a handler may replace itself.
        auto handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                       : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                    : listener->onTouchCancelled;
        if (handler)
            handler(touch.get(), &event);
    }
}

}  // namespace engine
