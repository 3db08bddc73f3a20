// Feeds arbitrary bytes to the save record loader, then plays with the loaded state: lives
// recovery, a start, a loss, a win and a save, as a damaged save would meet them in play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        engine::Device::setClockOverride(1'700'000'000);
        engine::Device::setLanguageOverride("en");
        return true;
    }();
    (void)ready;
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.openInMemory();
    const std::string record(reinterpret_cast<const char*>(data), size);
    store.setStringForKey("BUBBLE_DATA", record);
    DataCenter::resetForTests();
    DataCenter* dc = DataCenter::getInstance();
    dc->loadData();

    const int lives = dc->getLifeNum();
    if (lives < 0 || lives > DataCenter::MAX_LIFE) {
        std::abort();
    }
    (void)dc->getRecoverTime();
    const int level = dc->getGameLevel();
    if (dc->playLevel(level)) {
        dc->lostLevel(level);
    }
    dc->winLevel(level, 3, 1000, 10);
    (void)dc->consumeRainbowlBall();
    dc->saveData();
    // A record we wrote must load back to itself.
    const std::string saved = store.getStringForKey("BUBBLE_DATA", "");
    DataCenter::resetForTests();
    DataCenter::getInstance()->loadData();
    if (DataCenter::getInstance()->buildSaveRecord() != saved) {
        std::abort();
    }
    return 0;
}
