// Cost of one frame of the first wheel level (level 3) drawn as the window draws it without a
// GPU: SDL's software renderer into an off-screen picture of the window's pixel format
// (XRGB8888) at the design size. The wheel stands turned by the first shot (its ring and hub
// turned, its bubbles upright) while something else on the screen moves, so every frame is
// drawn whole: each iteration steps a frame and draws it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "HeadlessDirector.h"
#include "HeadlessPlay.h"
#include "app/AppDelegate.h"
#include "data/DataCenter.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "play/LayerBubbleSteer.h"

namespace {

constexpr int kLevel = 3;
using headless_play::kFrame;
constexpr int kWidth = 640, kHeight = 1136;

void BM_DrawTurnedWheelFrame(benchmark::State& state) {
    engine::Director* director = resetHeadlessDirector();
    AppDelegate::Services none{false, false, false, false};
    AppDelegate app(none);
    app.applicationDidFinishLaunching();
    DataCenter::getInstance()->setPlayLevelID(kLevel);
    director->step(kFrame);
    auto* layer = LayerBubbleSteer::create();
    if (!layer) {
        state.SkipWithError("level 3 did not start: run from the build folder");
        director->reset();
        return;
    }
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    director->replaceScene(scene);
    headless_play::stepUntilReady(director, layer, 240);
    // One shot up the middle; the wheel turns and comes to rest.
    headless_play::shoot(director, layer, {320, 700});
    if (layer->getTotalTurn() == 0.0f) {
        state.SkipWithError("the shot did not turn the wheel");
        director->reset();
        return;
    }

    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    {
        engine::SdlRenderer renderer(software, target->format->format);
        renderer.setOutput(kWidth, kHeight, {}, kHeight);
        director->setRenderer(&renderer);
        // As a window has drawn the screen for a while: the looks that hold have their pictures.
        for (int i = 0; i < engine::SdlTextureCache::kFramesBeforeMaking; ++i) {
            director->setNeedsDrawing();
            director->step(kFrame);
        }
        for (auto _ : state) {
            director->setNeedsDrawing();
            director->step(kFrame);
        }
        state.counters["turned_by_sdl"] = renderer.getFrameStats().turned;
        director->setRenderer(nullptr);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    state.counters["wheel_turn"] = layer->getTotalTurn();
    director->reset();
}

BENCHMARK(BM_DrawTurnedWheelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
