#pragma once

#include <signal.h>

namespace engine {

// While alive, SIGINT and SIGTERM sent to a run without a window are noted, so that the run
// loop ends at its next frame as if the game had quit, and the save, the recording and the
// other files are closed as they are then. (A window hears them from SDL as a request to
// close.) Made before SDL starts: SDL leaves a signal alone that is no longer at its default,
// where it would turn it into a quit event that no headless loop reads.
class StopSignals {
public:
    StopSignals();
    // Gives both signals back their earlier actions.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, 0 while none did.
    int received() const;

private:
    struct sigaction previous_[2] {};
};

}  // namespace engine
