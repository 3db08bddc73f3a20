#include "engine/schedule/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

namespace {
// Frame times summed in float drift; a due time within this many seconds counts as reached.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

struct Scheduler::Entry {
    Ref* target = nullptr;  // retained
    std::string key;
    Callback callback;
    double interval = 0;
    unsigned repeat = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned timesRun = 0;
    bool firstRunDone = false;
    bool paused = false;
    bool removed = false;
    // Scheduled during an update: waits for the next one.
    bool fresh = false;
    // Bumped by every schedule(), so a callback that replaced itself is not overwritten.
    unsigned generation = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
}

bool Scheduler::hasEntries(const Ref* target) const {
    return perTarget_.count(target) > 0;
}

Scheduler::Entry* Scheduler::find(const std::string& key, Ref* target) const {
    if (!hasEntries(target))
        return nullptr;
    for (const auto& entry : entries_) {
        if (!entry->removed && entry->target == target && entry->key == key)
            return entry.get();
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    Entry* entry = find(key, target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->key = key;
        ++perTarget_[target];
        if (target)
            target->retain();
        entry->paused = paused;
    }
    entry->callback = std::move(callback);
    entry->interval = interval > 0 ? interval : 0;
    entry->repeat = repeat;
    entry->delay = delay > 0 ? delay : 0;
    entry->elapsed = 0;
    entry->timesRun = 0;
    entry->firstRunDone = false;
    entry->fresh = inFrame_ || updating_;
    ++entry->generation;
}

void Scheduler::remove(Entry& entry) {
    if (entry.removed)
        return;
    entry.removed = true;
    if (updating_) {
        // The callback may be the one running now; it dies in compact().
        needsCompact_ = true;
    } else {
        compact();
    }
}

void Scheduler::compact() {
    std::vector<Ref*> toRelease;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    for (auto it = keep; it != entries_.end(); ++it) {
        Ref* target = (*it)->target;
        auto count = perTarget_.find(target);
        if (count != perTarget_.end() && --count->second == 0)
            perTarget_.erase(count);
        if (target)
            toRelease.push_back(target);
    }
    entries_.erase(keep, entries_.end());
    needsCompact_ = false;
    // Released last: a dying target may unschedule more in its destructor.
    for (Ref* target : toRelease) target->release();
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Entry* entry = find(key, target))
        remove(*entry);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!hasEntries(target))
        return;
    bool any = false;
    for (auto& entry : entries_) {
        if (!entry->removed && entry->target == target) {
            entry->removed = true;
            any = true;
        }
    }
    if (!any)
        return;
    if (updating_) {
        needsCompact_ = true;
    } else {
        compact();
    }
}

void Scheduler::unscheduleAll() {
    for (auto& entry : entries_) entry->removed = true;
    if (updating_) {
        needsCompact_ = true;
    } else {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(Ref* target) {
    // Called for every node entering or leaving the scene: most have no callbacks.
    if (!hasEntries(target))
        return;
    for (auto& entry : entries_) {
        if (entry->target == target)
            entry->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    if (!hasEntries(target))
        return;
    for (auto& entry : entries_) {
        if (entry->target == target)
            entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    for (const auto& entry : entries_) {
        if (!entry->removed && entry->target == target)
            return entry->paused;
    }
    return false;
}

void Scheduler::run(Entry& entry, float passed) {
    // The callback is moved out while it runs: it may unschedule or replace itself.
    Callback callback = std::move(entry.callback);
    unsigned generation = entry.generation;
    Ref* target = entry.target;
    if (target)
        target->retain();
    callback(passed);
    if (entry.generation == generation && !entry.removed)
        entry.callback = std::move(callback);
    if (target)
        target->release();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Index loop: callbacks may append entries (which wait, being fresh).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        if (entry->removed || entry->paused)
            continue;
        if (entry->fresh) {
            entry->fresh = false;
            continue;
        }
        double passed = dt;
        if (entry->interval > 0 || entry->delay > 0 || entry->repeat != kRepeatForever) {
            entry->elapsed += dt;
            double due = entry->firstRunDone ? entry->interval
                                             : (entry->delay > 0 ? entry->delay : entry->interval);
            if (entry->elapsed + kTimeEpsilon < due)
                continue;
            entry->elapsed = std::max(0.0, entry->elapsed - due);
            entry->firstRunDone = true;
            ++entry->timesRun;
            if (due > 0)
                passed = due;
            // Retired before it runs, so that it may schedule a successor under its own key.
            if (entry->repeat != kRepeatForever && entry->timesRun > entry->repeat) {
                entry->removed = true;
                needsCompact_ = true;
            }
        }
        run(*entry, static_cast<float>(passed));
    }
    for (auto& entry : entries_) entry->fresh = false;
    updating_ = false;
    inFrame_ = false;
    if (needsCompact_)
        compact();
}

}  // namespace engine
