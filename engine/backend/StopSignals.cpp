/*
 * Swaps in a handler that does no more than store the signal's number for received() to poll, and
 * restores the saved actions on destruction.
 */
#include "engine/backend/StopSignals.h"

#include <csignal>

namespace engine {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t stopSignal = 0;

void noteSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls carry on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

int StopSignals::received() const {
    return stopSignal;
}

}  // namespace engine
