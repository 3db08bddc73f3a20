// Cost of one whole shot on a full line-mode board, in virtual time and without drawing: the aim
// trace, the flight, the landing, matching, the search for cut-loose bubbles and every
// animation to the moment the next bubble is ready.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "HeadlessDirector.h"
#include "HeadlessPlay.h"
#include "app/AppDelegate.h"
#include "data/DataCenter.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "play/LayerBubbleLine.h"

namespace {

constexpr int kLevel = 200;
constexpr int kRows = 30;
using headless_play::kFrame;

// Thirty rows of four colours, the same every run: the board scrolls to show its lowest row.
std::string fullLevelText() {
    engine::Random::seed(11);
    std::ostringstream text;
    text << "{\"id\":" << kLevel
         << ",\"maxUseBubble\":60,\"winWay\":2,\"playType\":1,\"bubbles\":[";
    for (int r = 0; r < kRows; ++r) {
        text << (r ? "," : "") << "[";
        for (int c = 0; c < (r % 2 == 0 ? 11 : 10); ++c)
            text << (c ? "," : "") << (engine::Random::next() % 4 + 1);
        text << "]";
    }
    text << "],\"appointbubbles\":[1]}";
    return text.str();
}

void BM_WholeShotOnAFullBoard(benchmark::State& state) {
    engine::Director* director = resetHeadlessDirector();
    engine::KeyValueStore::getInstance().setStringForKey("LEVELCONFIG" + std::to_string(kLevel),
                                                         fullLevelText());
    AppDelegate::Services none{false, false, false, false};
    AppDelegate app(none);
    app.applicationDidFinishLaunching();
    DataCenter::getInstance()->setPlayLevelID(kLevel);
    director->step(kFrame);

    const engine::Vec2 aim{300.0f, 700.0f};
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* layer = LayerBubbleLine::create();
        auto* scene = engine::Scene::create();
        scene->addChild(layer);
        director->replaceScene(scene);
        // Enter, and let the opening scroll end.
        headless_play::stepUntilReady(director, layer, 240);
        state.ResumeTiming();

        frames += headless_play::shoot(director, layer, aim);
        benchmark::DoNotOptimize(layer->getScore());
    }
    state.counters["frames/shot"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    director->reset();
}

BENCHMARK(BM_WholeShotOnAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
