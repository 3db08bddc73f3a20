#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

// Per-frame and interval callbacks keyed by (target, key). Targets are retained while they
// have callbacks. Callbacks run in the order they were first scheduled; a callback scheduled
// during a frame (see beginFrame) starts counting in the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 means every frame. The callback runs repeat + 1 times; the first run comes
    // `delay` seconds after scheduling when delay > 0, else `interval` seconds after (per-frame
    // callbacks run in the next update). Scheduling an existing (target, key) again replaces
    // its callback and timing but keeps its place in the order.
    // `target` may be null (a global callback); paused callbacks do not advance.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Marks the start of a frame: callbacks scheduled from now until the end of update() first
    // count time in the next frame, since the frame's time had passed before they existed.
    void beginFrame() { inFrame_ = true; }
    // Advances every callback by dt seconds.
    void update(float dt);

private:
    struct Entry;
    bool hasEntries(const Ref* target) const;
    Entry* find(const std::string& key, Ref* target) const;
    void remove(Entry& entry);
    void run(Entry& entry, float passed);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries (removed ones included until compacted) per target, for quick pause and resume.
    std::unordered_map<const Ref*, unsigned> perTarget_;
    bool updating_ = false;
    bool inFrame_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
