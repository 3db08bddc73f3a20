// Cost of one frame of a busy scene: 1,000 sprites, each turning for ever and moving back and
// forth, stepped without a renderer.
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// The argument is the number of sprites. Each runs two endless actions, so 1000 sprites keep 2000
// actions running.
void BM_FrameOfThousandAnimatedSprites(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    auto* scene = engine::Scene::create();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* sprite = engine::Sprite::create();
        // Forty sprites to a row: sprite 999 lands at column 39, row 24, which is (624, 960).
        sprite->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 40);
        scene->addChild(sprite);
        sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
        // The move and its reverse cancel out every second, so positions do not wander over a long
        // run.
        auto* there = engine::MoveBy::create(0.5f, engine::Vec2(30, 0));
        sprite->runAction(
            engine::RepeatForever::create(engine::Sequence::create(there, there->reverse())));
    }
    director->runWithScene(scene);
    // One untimed step keeps the scene's first frame out of the measurement.
    director->step(1.0f / 60);
    for (auto _ : state) {
        director->step(1.0f / 60);
    }
    state.counters["sprites"] = static_cast<double>(count);
    director->reset();
}

BENCHMARK(BM_FrameOfThousandAnimatedSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
