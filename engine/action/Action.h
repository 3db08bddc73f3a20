#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. An action object runs on one target at a time;
// the ActionManager retains both while it runs. Build actions with their static create().
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Prepares the action to run on `target` from its current state (restarts it).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    // The node that asked for the action (the same as the target for our actions).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

}  // namespace engine
