#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node: its content size is the visible size. Screens and dialogs derive from it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // A modal layer claims and swallows every touch that reaches it while it is shown, wherever
    // the finger is, so nothing drawn below it gets one. Touch-enabled widgets drawn above it
    // (its children of z-order 0 and more) still get theirs first. Keys likewise reach only the
    // listeners of the layer and of what is drawn above it (see EventDispatcher).
    void setModal(bool modal);
    bool isModal() const override { return modal_; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    void updateBlocker();

    bool modal_ = false;
    RefPtr<EventListenerTouchOneByOne> blocker_;
};

}  // namespace engine
