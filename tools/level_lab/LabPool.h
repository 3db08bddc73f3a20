#pragma once

#include <functional>
#include <vector>

#include "AttemptResult.h"
#include "LabTask.h"

// Runs the lab's attempts on several processes. The game keeps its state in singletons and
// runs on one thread, so each worker is a process of its own with its own game, made by the
// factory after the fork; the workers take batches from a queue, so a slow level holds up one
// worker only. With one job everything runs in this process.
class LabPool {
public:
    using Runner = std::function<AttemptResult(int level, int skill, int attempt)>;
    using RunnerFactory = std::function<Runner()>;
    using Sink = std::function<void(const AttemptResult&)>;

    // Every attempt of every task reaches `sink` exactly once, in the order they finish. An
    // attempt a worker could not report (the worker died) comes back lost, with the reason.
    // False when a worker could not be started or died.
    static bool run(const std::vector<LabTask>& tasks, int jobs, const RunnerFactory& factory,
                    const Sink& sink);
};
