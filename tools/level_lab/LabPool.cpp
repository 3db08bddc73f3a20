/*
 * Plays the batches either in this process or spread over forked workers. Each worker has two
 * pipes, one bringing it batches and one taking attempt lines back, and holds one batch at a time;
 * its end line earns it the next, so faster workers take more. The parent waits on all result
 * pipes in a single loop and is the only one to call the sink, so results of different batches
 * arrive mixed. Attempts that a dead worker left open are reported as lost.
 */
#include "LabPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "AttemptLine.h"

namespace {

// This must never equal a line that AttemptLine writes, since the parent tells the two apart by
// the whole line.
constexpr const char* kBatchEnd = "end";

// A write may take only part of the text, so it is repeated from where the last one stopped.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The worker's side: batches in ("level skill first count"), attempt lines out, each batch
// closed by kBatchEnd.
[[noreturn]] void serve(int tasks, int results, const LabPool::RunnerFactory& factory) {
    // The runner is made after the fork, so each worker builds its own, and only once for all its
    // batches.
    const LabPool::Runner runner = factory();
    FILE* in = fdopen(tasks, "r");
    LabTask task;
    // The loop ends when the parent's end of the pipe is closed and nothing is left to read.
    while (in != nullptr && std::fscanf(in, "%d %d %d %d", &task.level, &task.skill, &task.first,
                                        &task.count) == 4) {
        for (int a = task.first; a < task.first + task.count; ++a) {
            // Each line goes out at once, unbuffered, so attempts finished before a crash still
            // count.
            if (!writeAll(results, AttemptLine::write(runner(task.level, task.skill, a)) + "\n"))
                _exit(1);
        }
        if (!writeAll(results, std::string(kBatchEnd) + "\n"))
            _exit(1);
    }
    // This skips the exit handlers and stream buffers inherited from the parent, which are not the
    // worker's to run or flush.
    _exit(0);
}

// A descriptor of -1 is closed or was never opened. While a batch is set, reported counts its
// attempts that have come back; pending holds the start of a line whose end has not arrived.
struct Worker {
    pid_t pid = -1;
    int tasks = -1;
    int results = -1;
    std::string pending;
    std::optional<LabTask> batch;
    int reported = 0;
};

bool startWorker(Worker& w, const LabPool::RunnerFactory& factory) {
    int down[2];
    int up[2];
    if (pipe(down) != 0)
        return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    // Output still in the buffers would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        close(down[1]);
        close(up[0]);
        serve(down[0], up[1], factory);
    }
    // These ends must be closed before the next fork. Then the child alone holds the writing end
    // of its results, and its death shows up as end of file.
    close(down[0]);
    close(up[1]);
    w.pid = pid;
    w.tasks = down[1];
    w.results = up[0];
    return true;
}

bool give(Worker& w, std::deque<LabTask>& queue) {
    if (w.tasks < 0)
        return false;
    if (queue.empty()) {
        close(w.tasks);  // no more work: the worker ends
        w.tasks = -1;
        return false;
    }
    // The batch is noted before it is sent, so it can still be reported as lost if the write
    // fails.
    w.batch = queue.front();
    queue.pop_front();
    w.reported = 0;
    const LabTask& t = *w.batch;
    return writeAll(w.tasks, std::to_string(t.level) + " " + std::to_string(t.skill) + " " +
                                 std::to_string(t.first) + " " + std::to_string(t.count) + "\n");
}

// The attempts of a batch its worker never reported, as lost attempts.
void reportLost(const Worker& w, const LabPool::Sink& sink) {
    if (!w.batch)
        return;
    // Attempts come back in order, so the count tells which are missing: a batch of 5 from 10 with
    // 2 reported loses 12, 13 and 14.
    for (int a = w.batch->first + w.reported; a < w.batch->first + w.batch->count; ++a) {
        AttemptResult lost;
        lost.level = w.batch->level;
        lost.skill = w.batch->skill;
        lost.attempt = a;
        lost.reason = loss::kWorkerDied;
        sink(lost);
    }
}

}  // namespace

bool LabPool::run(const std::vector<LabTask>& tasks, int jobs, const RunnerFactory& factory,
                  const Sink& sink) {
    // With one job nothing is forked, and results reach the sink in the order of the tasks.
    if (jobs <= 1) {
        const Runner runner = factory();
        for (const LabTask& t : tasks) {
            for (int a = t.first; a < t.first + t.count; ++a) sink(runner(t.level, t.skill, a));
        }
        return true;
    }
    // A worker that dies must not take the lab with it through a write to its closed pipe.
    std::signal(SIGPIPE, SIG_IGN);
    std::deque<LabTask> queue(tasks.begin(), tasks.end());
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    bool sound = true;
    for (Worker& w : workers) {
        // The lab carries on with the workers that did start; they share the whole queue.
        if (!startWorker(w, factory)) {
            sound = false;
            continue;
        }
        give(w, queue);
    }
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Worker*> owners;
        for (Worker& w : workers) {
            if (w.results >= 0) {
                watched.push_back({w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        }
        if (watched.empty())
            break;
        // An interrupted wait is no reason to stop; the lists are built again and the wait
        // repeated.
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            Worker& w = *owners[i];
            char buffer[4096];
            const ssize_t n = ::read(w.results, buffer, sizeof buffer);
            // End of file is expected only after the worker was told to finish and its batch is
            // complete. Otherwise it died early, and the rest of its batch is lost.
            if (n <= 0) {
                close(w.results);
                w.results = -1;
                if (w.tasks >= 0 || (w.batch && w.reported < w.batch->count)) {
                    sound = false;
                    reportLost(w, sink);
                    w.batch.reset();
                }
                continue;
            }
            // A read can end in the middle of a line, so the remainder waits here for the next
            // one.
            w.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            while ((end = w.pending.find('\n')) != std::string::npos) {
                const std::string line = w.pending.substr(0, end);
                w.pending.erase(0, end + 1);
                if (line == kBatchEnd) {
                    w.batch.reset();
                    give(w, queue);
                } else if (const auto result = AttemptLine::read(line)) {
                    ++w.reported;
                    sink(*result);
                }
            }
        }
    }
    for (Worker& w : workers) {
        if (w.tasks >= 0)
            close(w.tasks);
        if (w.pid > 0) {
            int status = 0;
            waitpid(w.pid, &status, 0);
            // A worker killed by a signal has no exit status, so that is checked first; either
            // failure makes the run count as unsound.
            sound = sound && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    // Batches no worker was left to take.
    for (const LabTask& t : queue) {
        Worker orphan;
        orphan.batch = t;
        reportLost(orphan, sink);
    }
    return sound;
}
