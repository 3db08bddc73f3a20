/*
 * Keeps one heap-allocated entry per target, listed in stepping order in entries_ and indexed by
 * node in byTarget_, and steps the actions of each entry once per update(). While update() runs, a
 * removal only empties its slot and parks the action in graveyard_, so the loops' indices and
 * entry pointers stay valid. compact() then drops empty slots and entries and gives up the
 * references. Outside update(), detach() removes at once.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// `paused` counts only when the target has no entry yet; an existing entry keeps its own state.
// The target is retained once per entry, however many actions it has, and released in compact().
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    // The running action may belong to any target, so every entry is searched. An action that has
    // no target or is done skips the search and can be started again.
    if (action->getTarget() && !action->isDone()) {
        // Running one action object on two targets would corrupt both runs.
        for (TargetEntry* entry : entries_) {
            if (std::find(entry->actions.begin(), entry->actions.end(), action) !=
                entry->actions.end()) {
                log("ACTION: an action that is already running was run again; ignored");
                return;
            }
        }
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->target = target;
        entry->paused = paused;
        target->retain();
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    action->retain();
    // Fresh covers actions added between beginFrame() and the end of update(), including those
    // added by another action's step. One added outside a frame takes the whole of the next dt.
    entry->actions.push_back(Slot{action, inFrame_ || updating_});
    action->startWithTarget(target);
}

// Expects the caller to have called stop(). Outside update(), removing the last action also
// deletes the entry, so callers must not use `entry` afterwards without finding it again.
void ActionManager::detach(TargetEntry& entry, std::size_t index) {
    Action* action = entry.actions[index].action;
    if (!action)
        return;
    if (updating_) {
        // The action may be stepping right now; it is released in compact().
        entry.actions[index].action = nullptr;
        // The graveyard takes over the slot's reference, so the retain() from addAction() is still
        // matched by one release().
        graveyard_.push_back(action);
        needsCompact_ = true;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
        action->release();
    }
    if (!updating_ && entry.actions.empty()) {
        needsCompact_ = true;
        compact();
    }
}

// An action that is not running is left alone, without a call to stop().
void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    TargetEntry* entry = findEntry(action->getTarget());
    if (!entry)
        return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end())
        return;
    action->stop();
    detach(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    // Retained so that stop() hooks cannot delete the target under us.
    target->retain();
    // Goes backwards because detach() may erase the slot, which shifts only the later ones. The
    // index is checked again since a stop() hook may have removed further actions.
    for (std::size_t i = entry->actions.size(); i-- > 0;) {
        if (i >= entry->actions.size())
            continue;
        if (Action* action = entry->actions[i].action) {
            action->stop();
            detach(*entry, i);
            // Looked up again because detaching the last action deletes the entry.
            entry = findEntry(target);
            if (!entry)
                break;
        }
    }
    target->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    // The targets are copied first, since removing actions shrinks entries_.
    for (TargetEntry* entry : entries_) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    // Slots emptied during update() are skipped; among equal tags the action added first wins.
    for (const Slot& slot : entry->actions) {
        if (slot.action && slot.action->getTag() == tag)
            return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const Slot& slot) { return slot.action != nullptr; }));
}

// Without an entry this does nothing and is not remembered: a later addAction() goes by its own
// `paused` argument.
void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target))
        entry->paused = false;
}

void ActionManager::pauseAllTargets() {
    for (TargetEntry* entry : entries_) entry->paused = true;
}

void ActionManager::compact() {
    std::vector<Ref*> toRelease(graveyard_.begin(), graveyard_.end());
    graveyard_.clear();
    for (TargetEntry* entry : entries_) {
        std::erase_if(entry->actions, [](const Slot& slot) { return slot.action == nullptr; });
    }
    // A stable partition keeps the stepping order of the remaining targets and leaves the empty
    // entries intact behind them, still to be read and deleted.
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const TargetEntry* e) { return !e->actions.empty(); });
    for (auto it = keep; it != entries_.end(); ++it) {
        byTarget_.erase((*it)->target);
        toRelease.push_back((*it)->target);
        delete *it;
    }
    entries_.erase(keep, entries_.end());
    needsCompact_ = false;
    // Released last: a dying target or action may stop more actions from its destructor.
    for (Ref* object : toRelease) object->release();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Index loops: steps may add targets and actions, which are reached in this same loop.
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        // This pointer survives growth of entries_, which moves only pointers, and no entry is
        // deleted before compact().
        TargetEntry* entry = entries_[e];
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            // Tested before each action, so a step that pauses its own target holds back the
            // actions after it.
            if (entry->paused)
                break;
            Action* action = entry->actions[i].action;
            if (!action)
                continue;
            // An action started during this frame has seen none of its time: it steps by zero,
            // so instant actions at its head still happen in this frame.
            action->step(entry->actions[i].fresh ? 0.0f : dt);
            // The step may have stopped it already.
            if (entry->actions[i].action == action && action->isDone()) {
                action->stop();
                // stop() may have removed the action itself, which leaves nothing to detach.
                if (entry->actions[i].action == action)
                    detach(*entry, i);
            }
        }
    }
    // Also clears slots of paused targets, so an action added while paused takes full time once
    // resumed.
    for (TargetEntry* entry : entries_) {
        for (Slot& slot : entry->actions) slot.fresh = false;
    }
    // Cleared before compact(), so actions stopped by a dying object's destructor are removed
    // directly instead of waiting in the graveyard.
    updating_ = false;
    inFrame_ = false;
    if (needsCompact_)
        compact();
}

}  // namespace engine
