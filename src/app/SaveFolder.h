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
    // Where the run that holds the folder listens for a second copy (engine::FrontDoor).
    static constexpr const char* kFrontDoorFile = "bubble.front";
    // How often values the disk refused are offered to it again, in seconds.
    static constexpr float kRetryInterval = 2.0f;

    enum class Opened {
        Saving,      // this run writes the folder's save
        SecondGame,  // another run holds the folder: its save was read, nothing is written
        InMemory,    // the save could not be opened (logged): this run's values stay in memory
    };
    SaveFolder() = default;
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Takes the folder (and listens for a second copy) or, when another run holds it, reads
    // its save only.
    Opened open(const std::string& folder);
    // Before a run with a window: whether another run holds `folder` and, asked to, brought its
    // own window to the front (then this copy has nothing to do).
    static bool bringRunningGameToFront(const std::string& folder);
    // Writes what the store could not write before, if anything.
    static void retry();

private:
    engine::InstanceLock lock_;
};
