#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListener;
class Node;

// Delivers touches and keys to listeners, one touch at a time. Every touch and key of the back
// ends, of scripts and of tests is queued here (queueTouch(), queueKey()) and delivered, in the
// order queued, during the director's next step; moves queued one after another are merged into
// the last, so a frame delivers at most one move between its other touches.
// Order of a began: fixed-priority listeners below 0 (lowest first), then the scene-graph
// listeners topmost first (reverse drawing order), then fixed priorities above 0.
// A scene-graph listener takes part only while its node is running and it and all its
// ancestors are visible. Listeners are retained while registered.
// A key press is offered in the same order to keyboard listeners until one takes it, except that
// a shown modal node (Node::isModal) ends the scene-graph part at itself: listeners of nodes
// drawn below the topmost modal node, and fixed priorities above 0, hear nothing then. A key's
// release goes to the listener that took its press. A key held down is pressed once; the
// back end leaves out the keyboard's repeats.
// Gamepads are queued as their buttons and stick (several pads already merged into one by the
// back end) and heard as the Pad keys PadKeys makes of them, as keys are.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener can be registered once; registering it again is logged and ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is treated as 1).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Removes the listeners attached to `node` (not those of its children).
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void queueTouch(TouchPhase phase, Vec2 worldPoint);
    // A press of a key already down, or a release of one that is up, is dropped when it is
    // delivered.
    void queueKey(KeyCode key, bool pressed);
    // Releases every keyboard key held down (queued): the window lost the keyboard. The back
    // end lets go of the pads' buttons itself.
    void queueReleaseOfHeldKeys();
    void queuePadButton(PadButton button, bool pressed);
    void queuePadAxis(PadAxis axis, float value);
    // The mouse moved with no button held. The back end queues it only while onPointer is
    // set: nothing else listens to a mouse that only moves.
    void queueHover(Vec2 worldPoint);
    // Delivers every queued touch and key now (the director calls this once a frame).
    void dispatchQueuedInput();
    void clearQueuedInput() { queued_.clear(); }
    std::size_t getQueuedInputCount() const { return queued_.size(); }

    // Delivers one touch event at once, bypassing the queue.
    void dispatchTouch(TouchPhase phase, Vec2 worldPoint);
    // Delivers one key event at once, bypassing the queue.
    void dispatchKey(KeyCode key, bool pressed);
    // Down as delivered so far (queued presses do not count yet).
    bool isKeyPressed(KeyCode key) const { return held_.count(key) != 0; }
    // Whether a key pressed now would be offered to `listener` (registered, enabled, its node
    // shown and not below the topmost modal node).
    bool wouldHearKeys(const EventListenerKeyboard* listener) const;
    // The keyboard listeners a key pressed now is offered to, in that order.
    std::vector<EventListenerKeyboard*> keyListenersInOrder() const;
    // The left stick as the pads hold it now, the dead zone taken out.
    float getPadAxis(PadAxis axis) const { return padKeys_.axisValue(axis); }

    // Called when the mouse moves (queueHover) or a touch begins, before the touch is
    // delivered: the player turned to the mouse. Null for nobody.
    std::function<void()> onPointer;

    // What waits for the next frame: a touch (phase, point), a key (key, pressed), a pad's
    // button (padButton, pressed) or stick (padAxis, value), or the mouse moving (point).
    struct Queued {
        enum class Kind { Touch, Key, PadButton, PadAxis, Hover };
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;
        KeyCode key = KeyCode::Unknown;
        bool pressed = false;
        PadButton padButton = PadButton::A;
        PadAxis padAxis = PadAxis::LeftX;
        float value = 0;
    };
    // Queues any of them (a replay puts back what was recorded).
    void queue(const Queued& input);
    // What the next frame delivers, in order (a recorded session keeps it).
    const std::vector<Queued>& getQueuedInput() const { return queued_; }

private:
    void began(Vec2 point);
    void deliverToClaimers(TouchPhase phase, Vec2 point);
    // The listeners of kind T that may hear a touch or a key now, in the order they are asked;
    // with `modalStops` the scene-graph part ends at the topmost shown modal node.
    template <typename T>
    std::vector<T*> orderedListeners(bool modalStops) const;
    void release(EventListener* listener);

    std::vector<EventListener*> listeners_;  // retained
    std::vector<Queued> queued_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers_;
    RefPtr<Touch> touch_;
    int nextTouchId_ = 0;
    std::set<KeyCode> held_;
    std::map<KeyCode, RefPtr<EventListenerKeyboard>> keyTakers_;
    PadKeys padKeys_;
};

}  // namespace engine
