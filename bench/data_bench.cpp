// Costs of the player data paths that run on every change: writing the save record with 480
// played levels, loading that record, and parsing one level text.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

namespace {

void quiet() {
    engine::setLogSink([](const std::string&) {});
    engine::Device::setClockOverride(1'700'000'000);
    engine::Device::setLanguageOverride("en");
    engine::KeyValueStore::getInstance().openInMemory();
}

// A player who has started, lost and won every one of the 480 levels.
DataCenter* seasonedPlayer() {
    quiet();
    DataCenter::resetForTests();
    DataCenter* dc = DataCenter::getInstance();
    for (int level = 1; level <= DataCenter::LEVEL_COUNT; ++level) {
        dc->recoverAllLife();
        dc->playLevel(level);
        dc->lostLevel(level);
        dc->playLevel(level);
        dc->winLevel(level, 1 + level % 3, 1000u + static_cast<unsigned>(level) * 37u, 20);
    }
    return dc;
}

void BM_SaveData480Levels(benchmark::State& state) {
    DataCenter* dc = seasonedPlayer();
    for (auto _ : state) {
        dc->saveData();
    }
    state.counters["bytes"] = static_cast<double>(dc->buildSaveRecord().size());
}
BENCHMARK(BM_SaveData480Levels)->Unit(benchmark::kMicrosecond);

void BM_LoadData480Levels(benchmark::State& state) {
    seasonedPlayer()->saveData();
    for (auto _ : state) {
        DataCenter::resetForTests();
        DataCenter::getInstance()->loadData();
    }
}
BENCHMARK(BM_LoadData480Levels)->Unit(benchmark::kMicrosecond);

void BM_ParseOneLevelText(benchmark::State& state) {
    quiet();
    // A tall, full board: sixteen rows of the widest kind.
    std::string text =
        "{\"id\":300,\"maxUseBubble\":60,\"maxScore\":0,\"winWay\":2,\"playType\":1,\"bubbles\":[";
    for (int r = 0; r < 16; ++r) {
        text += r ? ",[" : "[";
        for (int c = 0; c < (r % 2 ? 10 : 11); ++c) {
            text += std::to_string(1 + (r * 7 + c) % 6) + (c + 1 < (r % 2 ? 10 : 11) ? "," : "");
        }
        text += "]";
    }
    text += "]}";
    for (auto _ : state) {
        auto config = DataCenter::parseLevelText(text, 300);
        benchmark::DoNotOptimize(config);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseOneLevelText)->Unit(benchmark::kMicrosecond);

}  // namespace
