// Feeds arbitrary bytes to the level text parser, then uses the definition as the play layer
// and the editor would: draws shooter bubbles, asks for its derived fields and writes it back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<LevelConfig> config = DataCenter::parseLevelText(text, 7);
    if (!config) {
        return 0;
    }
    engine::Random::seed(1);
    for (int i = 0; i < 8; ++i) {
        (void)config->drawBubbleType();
    }
    (void)config->isLineMost(config->getBoneCount());
    const std::string written = DataCenter::writeLevelText(config->getLevelID(), *config);
    // What the game writes it must read back.
    if (!DataCenter::parseLevelText(written, 7)) {
        std::abort();
    }
    return 0;
}
