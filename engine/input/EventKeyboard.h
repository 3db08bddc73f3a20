/*
 * Tells a keyboard listener which key changed and whether it went down or up, both fixed when the
 * event is built.
 */
#pragma once

#include "engine/input/Event.h"
#include "engine/input/KeyCode.h"

namespace engine {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace engine
