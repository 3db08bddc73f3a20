// The level map: building and entering it (480 level buttons), one idle frame, and one whole
// page turn (the picture of the page beyond is decoded when the turn starts), without drawing.
// The counters give the decoded textures held (every sheet and picture the game has loaded),
// idle and at the peak of a turn.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "HeadlessDirector.h"
#include "app/AppDelegate.h"
#include "data/DataCenter.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/LayerSelectLevel.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kMiB = 1024.0 * 1024.0;

engine::Director* startGame() {
    engine::Director* director = resetHeadlessDirector();
    // Level 200 reached: the map opens in the middle of the strip.
    engine::KeyValueStore::getInstance().setStringForKey(
        "BUBBLE_DATA", R"({"currentLevel":200,"playTimes":300,"levels":[]})");
    static AppDelegate app(AppDelegate::Services{false, false, false, false});
    app.applicationDidFinishLaunching();
    director->step(kFrame);
    return director;
}

LayerSelectLevel* enterMap(engine::Director* director) {
    auto* map = LayerSelectLevel::create();
    auto* scene = engine::Scene::create();
    scene->addChild(map);
    director->replaceScene(scene);
    director->step(kFrame);
    return map;
}

void BM_MapBuildAndEnter(benchmark::State& state) {
    engine::Director* director = startGame();
    for (auto _ : state) {
        enterMap(director);
    }
    director->reset();
}
BENCHMARK(BM_MapBuildAndEnter)->Unit(benchmark::kMillisecond);

void BM_MapIdleFrame(benchmark::State& state) {
    engine::Director* director = startGame();
    enterMap(director);
    for (int i = 0; i < 60; ++i) director->step(kFrame);
    for (auto _ : state) {
        director->step(kFrame);
    }
    state.counters["textures_MiB"] = engine::TextureCache::getInstance().getCachedBytes() / kMiB;
    director->reset();
}
BENCHMARK(BM_MapIdleFrame)->Unit(benchmark::kMicrosecond);

// Next, then the frames until the turn has ended; turning back and forth keeps the strip on
// two pages, so every turn decodes the picture beyond the page it comes to.
void BM_MapPageTurn(benchmark::State& state) {
    engine::Director* director = startGame();
    LayerSelectLevel* map = enterMap(director);
    std::size_t peak = 0;
    bool forward = true;
    for (auto _ : state) {
        forward ? map->nextBG() : map->foreBG();
        forward = !forward;
        for (int i = 0; i < 32; ++i) {
            director->step(kFrame);
            peak = std::max(peak, engine::TextureCache::getInstance().getCachedBytes());
        }
    }
    state.counters["peak_MiB"] = peak / kMiB;
    state.counters["idle_MiB"] = engine::TextureCache::getInstance().getCachedBytes() / kMiB;
    director->reset();
}
BENCHMARK(BM_MapPageTurn)->Unit(benchmark::kMillisecond);

}  // namespace
