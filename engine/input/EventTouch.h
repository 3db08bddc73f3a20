/*
 * Pairs a touch with the stage being reported; it holds a plain pointer, so whoever sends the
 * event must keep the touch alive.
 */
#pragma once

#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}
    EventCode getEventCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

private:
    EventCode code_;
    Touch* touch_;
};

}  // namespace engine
