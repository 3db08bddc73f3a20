/*
 * Decides how this run may use a data folder and opens the key-value store to match. The lock file
 * is tried first, and its result chooses between the real save and a read-only start from a
 * snapshot. The run that holds the lock also opens the front door, through which a later copy can
 * ask for its window.
 */
#include "app/SaveFolder.h"

#include "engine/backend/FrontDoor.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Long enough for a busy running game to reach its next frame.
constexpr int kFrontDoorMilliseconds = 2000;

}  // namespace

SaveFolder::~SaveFolder() {
    // Only a run that holds the lock has opened the door. It closes before `lock_` is destroyed,
    // as members go after this body.
    if (lock_.isHeld())
        engine::FrontDoor::getInstance().close();
}

SaveFolder::Opened SaveFolder::open(const std::string& folder) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const std::string file = folder + "/" + kStoreFile;
    if (lock_.acquire(folder + "/" + kLockFile) == engine::InstanceLock::Result::HeldElsewhere) {
        engine::log(
            "APP: another game is running on the data folder \"%s\"; this one starts from its "
            "save and saves nothing",
            folder.c_str());
        store.openSnapshot(file);
        return Opened::SecondGame;
    }
    // A lock can fail without another holder; the save is then still opened, but without a front
    // door.
    if (lock_.isHeld())
        engine::FrontDoor::getInstance().open(folder + "/" + kFrontDoorFile);
    return store.openFile(file) ? Opened::Saving : Opened::InMemory;
}

bool SaveFolder::bringRunningGameToFront(const std::string& folder) {
    engine::InstanceLock probe;
    // When no other run holds the folder there is nobody to ask, and the caller goes on starting.
    if (probe.acquire(folder + "/" + kLockFile) != engine::InstanceLock::Result::HeldElsewhere)
        return false;
    const engine::FrontDoor::Answer answer =
        engine::FrontDoor::ask(folder + "/" + kFrontDoorFile, kFrontDoorMilliseconds);
    if (answer == engine::FrontDoor::Answer::Raised)
        return true;
    engine::log("APP: the game running on \"%s\" cannot come to the front here (%s)",
                folder.c_str(),
                answer == engine::FrontDoor::Answer::NoWindow       ? "it has no window"
                : answer == engine::FrontDoor::Answer::OtherSession ? "it shows in another session"
                                                                    : "it does not answer");
    return false;
}

void SaveFolder::retry() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (store.hasPendingWrites())
        store.flush();
}
