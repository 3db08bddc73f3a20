#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace engine {

class EventListener;
class Node;

// Delivers touches to listeners, one touch at a time. Touches are queued by the back ends and
// tests with queueTouch() and delivered during the director's next step; moves queued one after
// another are merged into the last, so a frame delivers at most one move between its other
// touches.
// Order of a began: fixed-priority listeners below 0 (lowest first), then the scene-graph
// listeners topmost first (reverse drawing order), then fixed priorities above 0.
// A scene-graph listener takes part only while its node is running and it and all its
// ancestors are visible. Listeners are retained while registered.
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
    // Delivers every queued touch now (the director calls this once a frame).
    void dispatchQueuedTouches();
    void clearQueuedTouches() { queued_.clear(); }
    std::size_t getQueuedTouchCount() const { return queued_.size(); }

    // Delivers one touch event at once, bypassing the queue.
    void dispatchTouch(TouchPhase phase, Vec2 worldPoint);

private:
    struct Queued {
        TouchPhase phase;
        Vec2 point;
    };
    void began(Vec2 point);
    void deliverToClaimers(TouchPhase phase, Vec2 point);
    std::vector<EventListenerTouchOneByOne*> orderedTouchListeners() const;
    void release(EventListener* listener);

    std::vector<EventListener*> listeners_;  // retained
    std::vector<Queued> queued_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers_;
    RefPtr<Touch> touch_;
    int nextTouchId_ = 0;
};

}  // namespace engine
