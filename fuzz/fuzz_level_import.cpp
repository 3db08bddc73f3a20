// Feeds arbitrary bytes to the level importer as a designer's document, then checks that every
// level it takes is one the game reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/DataCenter.h"
#include "editor/LevelImporter.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LevelImporter::Result result = LevelImporter::check(text);
    (void)LevelImporter::report(result);
    for (const LevelImporter::Taken& taken : result.taken) {
        std::unique_ptr<LevelConfig> config = DataCenter::parseLevelText(taken.text, taken.level);
        if (!config || DataCenter::writeLevelText(taken.level, *config) != taken.text) {
            std::abort();
        }
    }
    return 0;
}
