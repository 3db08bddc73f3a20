#include "SaveSequence.h"

#include "data/GameConstants.h"
#include "data/DataCenter.h"
#include "engine/storage/KeyValueStore.h"

void SaveSequence::apply(int index) const {
    DataCenter* data = DataCenter::getInstance();
    // A cheap, well-mixed number per change: the same for the writer and the checker.
    const unsigned mix = (static_cast<unsigned>(index) * 2654435761u) ^ (seed_ * 40503u);
    // A locked level would change nothing: the top unlocked one stands in for it.
    int level = 1 + static_cast<int>(mix % 40);
    if (data->isLevelLocked(level))
        level = data->getGameLevel();
    switch (mix % 5) {
        case 0:
            data->switchMusic();
            break;
        case 1:
            data->switchEffect();
            break;
        case 2:
            // Starts take no life: the lives stay full and every start is saved.
            data->playLevel(level);
            break;
        default:
            data->winLevel(level, 1 + static_cast<int>(mix % 3), 100 * (mix % 97), 5 + index % 30);
            break;
    }
}

namespace {

// A fresh DataCenter loaded from `stored`, in an in-memory store.
DataCenter* loadInMemory(const std::string& stored) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.openInMemory();
    if (!stored.empty())
        store.setStringForKey(BUBBLE_SAVE_KEY, stored);
    DataCenter::resetForTests();
    DataCenter::getInstance()->loadData();
    return DataCenter::getInstance();
}

}  // namespace

bool SaveSequence::isUnreadable(const std::string& stored) {
    loadInMemory(stored)->saveData();
    return !engine::KeyValueStore::getInstance()
                .getStringForKey(DataCenter::UNREADABLE_SAVE_KEY)
                .empty();
}

std::vector<std::string> SaveSequence::records(const std::string& stored, int count) const {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    loadInMemory(stored);
    std::vector<std::string> result{stored};
    for (int index = 1; index <= count; ++index) {
        apply(index);
        result.push_back(store.getStringForKey(BUBBLE_SAVE_KEY));
    }
    return result;
}
