#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once a frame, in the order the targets first got an action and
// then in the order the actions were added. Retains targets and actions while they run.
// Actions may be added or stopped from inside an action's step.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // The action starts on the target now; it waits while `paused`.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Pauses every target that has actions now (until it is resumed, as on entering again).
    void pauseAllTargets();

    // Marks the start of a frame: actions added from now until the end of update() step by
    // zero in this frame (their instant parts happen) and count time from the next frame,
    // since the frame's time had passed before they started.
    void beginFrame() { inFrame_ = true; }
    void update(float dt);

private:
    struct Slot {
        Action* action;  // null marks an action removed while updating
        bool fresh;
        bool operator==(const Action* other) const { return action == other; }
    };
    struct TargetEntry {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
        bool removed = false;
    };
    TargetEntry* findEntry(const Node* target) const;
    void detach(TargetEntry& entry, std::size_t index);
    void compact();

    std::vector<TargetEntry*> entries_;
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    std::vector<Action*> graveyard_;  // removed while updating, released after it
    bool updating_ = false;
    bool inFrame_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
