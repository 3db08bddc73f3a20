/*
 * Lets the folder's lock decide how the store is opened: HeldElsewhere leads to a read-only start,
 * while any other lock result goes on to open the save for writing.
 */
#include "app/SaveFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

SaveFolder::Opened SaveFolder::open(const std::string& folder) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const std::string file = folder + "/" + kStoreFile;
    // The lock comes before the store, so a second game never opens the file for writing.
    if (lock_.acquire(folder + "/" + kLockFile) == engine::InstanceLock::Result::HeldElsewhere) {
        engine::log(
            "APP: another game is running on the data folder \"%s\"; this one starts from its "
            "save and saves nothing",
            folder.c_str());
        store.openSnapshot(file);
        return Opened::SecondGame;
    }
    return store.openFile(file) ? Opened::Saving : Opened::InMemory;
}

void SaveFolder::retry() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (store.hasPendingWrites())
        store.flush();
}
