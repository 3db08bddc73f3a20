#pragma once

#include <string>

#include "engine/storage/InstanceLock.h"

// The save in the player's data folder, opened into the key-value store for this run. Only
// one run at a time writes a folder: a second one started on it plays on what was saved so
// far, says so, and writes nothing, so the first one's save stays whole.
class SaveFolder {
public:
    static constexpr const char* kStoreFile = "bubble.sqlite";
    static constexpr const char* kLockFile = "bubble.lock";
    // How often values the disk refused are offered to it again, in seconds.
    static constexpr float kRetryInterval = 2.0f;

    enum class Opened {
        Saving,      // this run writes the folder's save
        SecondGame,  // another run holds the folder: its save was read, nothing is written
        InMemory,    // the save could not be opened (logged): this run's values stay in memory
    };
    Opened open(const std::string& folder);
    // Writes what the store could not write before, if anything.
    static void retry();

private:
    engine::InstanceLock lock_;
};
