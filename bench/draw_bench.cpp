// Cost of one frame of the busiest picture the game shows: a full-screen background, 150 board
// bubbles, 20 aim dots, the HUD (a plate, bitmap-font and TrueType labels, a progress bar) and a
// particle system, while a shot flies, the dots pulse and the particles stream. Each iteration
// steps the frame and draws it through SDL's software renderer into an off-screen picture of the
// window's pixel format (XRGB8888), as the window does without a GPU. Run at the design size
// (640 x 1136) and at a smaller window (480 x 852); and each kind of change alone, drawn where it
// changed and drawn whole (change: 0 the shot, 1 the dots, 2 the particles, 3 a score label,
// 4 the aim turned by held keys: the cannon and the dots along its line turned 1.25 degrees a
// frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/action/ActionManager.h"
#include "engine/schedule/Scheduler.h"

#include "data/CDes32.h"
#include "data/ResourceCipher.h"
#include "engine/action/Actions.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

// Eleven bubbles of two radii each fill the 640 width, so the radius is about 29.09.
constexpr float kRadius = 640.0f / 22.0f;
constexpr const char* kColours[] = {"Bubble_Blue.png",   "Bubble_Green.png",  "Bubble_Red.png",
                                    "Bubble_Yellow.png", "Bubble_Purple.png", "Bubble_Orange.png"};

// Rows of 11 and 10 alternate until 150 bubbles are placed: seven pairs of rows hold 7 * 21 = 147,
// so the fifteenth row gets the last 3. The count is tested in both loops, which lets that row end
// early.
void addBoard(engine::Node* scene) {
    auto* board = engine::Node::create();
    board->setPosition(0, 100);
    scene->addChild(board, 1, "Board");
    int placed = 0;
    for (int row = 0; placed < 150; ++row) {
        const int across = row % 2 == 0 ? 11 : 10;
        for (int c = 0; c < across && placed < 150; ++c, ++placed) {
            // Halving c gives neighbours in pairs the same colour, and each row shifts the pattern
            // by one. Row 0 runs blue, blue, green, green and so on to a single orange at c = 10.
            auto* bubble = engine::Sprite::createWithSpriteFrameName(kColours[(row + c / 2) % 6]);
            // Odd rows start one radius further right, so they sit in the gaps of the row above:
            // row 0 spans x = 29.09 to 610.9, row 1 spans 58.2 to 581.8. Rows are radius *
            // sqrt(3), about 50.4, apart, which puts touching bubbles exactly two radii from
            // centre to centre.
            bubble->setPosition(kRadius * (row % 2 == 0 ? 2 * c + 1 : 2 * c + 2),
                                850 - row * kRadius * 1.7320508f);
            board->addChild(bubble);
        }
    }
    // The shot in flight.
    auto* shot = engine::Sprite::createWithSpriteFrameName("Bubble_Red.png");
    shot->setPosition(320, 140);
    board->addChild(shot, 2);
    auto* up = engine::MoveBy::create(0.5f, {120, 300});
    // Half a second out and half a second back returns the shot to its start, so it stays in the
    // picture however many iterations run.
    shot->runAction(engine::RepeatForever::create(engine::Sequence::create(up, up->reverse())));
}

// Each dot is 6 further left and 24 higher than the one before, a slanted line from (320, 340) to
// (206, 796).
void addDots(engine::Node* scene) {
    for (int i = 0; i < 20; ++i) {
        auto* dot = engine::Sprite::createWithSpriteFrameName("Bubble_Trans.png");
        dot->setScale(0.25f);
        dot->setPosition(320 - i * 6.0f, 340 + i * 24.0f);
        scene->addChild(dot, 3);
        // The delay is inside the repeated sequence, so it lengthens every cycle and not just the
        // first: dot 0 pulses every 0.6 s, dot 19 every 1.55 s. The dots drift out of step, and
        // their opacities differ within a frame.
        dot->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.05f * i), engine::FadeTo::create(0.3f, 90),
            engine::FadeTo::create(0.3f, 255))));
    }
}

// The plate is at z 5 and the labels and bar at 6, so they are drawn over it. Nothing here changes
// them after this, so the HUD stands still while the rest moves.
void addHud(engine::Node* scene) {
    auto* plate = engine::ui::ImageView::create("ui_plate.png", engine::ui::TextureResType::PLIST);
    plate->ignoreContentAdaptWithSize(false);
    plate->setContentSize({640, 140});
    plate->setPosition(320, 1066);
    scene->addChild(plate, 5);
    auto* score = engine::ui::TextBMFont::create("1234567", "common/font/battlestepcount.fnt");
    score->setPosition(200, 1080);
    scene->addChild(score, 6);
    auto* bones = engine::ui::TextBMFont::create("2/3", "common/font/battlestepcount.fnt");
    bones->setPosition(520, 1080);
    scene->addChild(bones, 6);
    auto* shots = engine::ui::TextBMFont::create("25", "common/font/battlestepcount.fnt");
    shots->setPosition(320, 60);
    scene->addChild(shots, 6);
    auto* level = engine::ui::Text::create("Level 120", "common/font/1.ttf", 30);
    level->setTextColor({107, 58, 16, 255});
    level->setPosition(320, 1110);
    scene->addChild(level, 6);
    auto* bar =
        engine::ui::LoadingBar::create("ui_btn_green.png", engine::ui::TextureResType::PLIST, 60);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize({400, 24});
    bar->setPosition(320, 1030);
    scene->addChild(bar, 6);
}

// At 40 particles a second living 1 s each, the stream levels off at about 40 alive, which is also
// the cap. Raising the rate or the life alone would run into setTotalParticles().
void addParticles(engine::Node* scene) {
    auto* system = engine::ParticleSystem::create();
    system->setSpriteFrame(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Bubble_Yellow.png"));
    system->setTotalParticles(40);
    system->setEmissionRate(40);
    system->setLife(1.0f);
    system->setSpeed(120);
    system->setSpeedVar(40);
    system->setAngleVar(60);
    system->setStartSize(16);
    system->setEndSize(4);
    system->setPosition(540, 1040);
    scene->addChild(system, 7);
}

// Needs the search path, the cipher and both sprite sheets in place, since the nodes look up their
// frames by name as they are created.
engine::Scene* busyScene() {
    auto* scene = engine::Scene::create();
    auto* background = engine::Sprite::create("imgs/bg/bubble_bg_bg1.jpg");
    background->setPosition(320, 568);
    scene->addChild(background, -10, "Background");
    addBoard(scene);
    addDots(scene);
    addHud(scene);
    addParticles(scene);
    return scene;
}

// The busy scene running after its first frame, on a fresh director; null (the benchmark
// skipped) without the art.
engine::Scene* runBusyScene(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // The window's view: the design at 640 x 1136, the damage measured against it.
    engine::View* view = engine::View::create();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setView(view);
    engine::FileUtils::getInstance().addSearchPath("res");
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    installResourceCipher();
    for (const char* sheet : {"imgs/Bubble.plist", "imgs/ui_common.plist"}) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }
    engine::Scene* scene = busyScene();
    auto* background = static_cast<engine::Sprite*>(scene->getChildByName("Background"));
    if (!background->getSpriteFrame()) {
        state.SkipWithError("no art: run from the build folder after building the resources");
        director->reset();
        return nullptr;
    }
    director->runWithScene(scene);
    director->step(1.0f / 60);
    return scene;
}

void BM_DrawBusyFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    if (!runBusyScene(state))
        return;

    const int height = static_cast<int>(state.range(0));
    const int width = height * 640 / 1136;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    {
        engine::SdlRenderer renderer(software, target->format->format);
        renderer.setOutput(width, height, {}, 1136);
        for (auto _ : state) {
            director->step(1.0f / 60);
            renderer.beginDrawing();
            director->drawScene(renderer);
            renderer.endDrawing();
        }
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    state.counters["pixels_high"] = height;
    director->reset();
}

// The argument is the picture's height in pixels; the width follows from it.
BENCHMARK(BM_DrawBusyFrame)->Arg(1136)->Arg(852)->Unit(benchmark::kMillisecond);

// One kind of change at a time in the busy picture at 640 x 1136, everything else still: a
// frame drawn only where it changed (the director's damage, as a window drawn in software
// draws it) beside the same frame drawn whole.
enum class Change { Shot, Dots, Particles, Score, Aim };

// The cannon and the aim dots along its line, turned `degrees` clockwise from straight up.
void aimAt(engine::Node* scene, engine::Node* cannon, float degrees) {
    cannon->setRotation(degrees);
    const float radians = degrees * 3.14159265f / 180.0f;
    int i = 0;
    for (engine::Node* child : scene->getChildren()) {
        if (child->getLocalZOrder() != 3)
            continue;
        const float along = 140.0f + 26.0f * static_cast<float>(i++);
        child->setPosition(cannon->getPosition() +
                           engine::Vec2(std::sin(radians), std::cos(radians)) * along);
        child->setRotation(degrees);
    }
}

void BM_DrawOneChange(benchmark::State& state) {
    const auto change = static_cast<Change>(state.range(0));
    const bool whole = state.range(1) != 0;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = runBusyScene(state);
    if (!scene)
        return;
    // Everything stands still but the change measured.
    director->getActionManager()->pauseAllTargets();
    engine::Node* board = scene->getChildByName("Board");
    for (engine::Node* child : scene->getChildren()) {
        auto* system = dynamic_cast<engine::ParticleSystem*>(child);
        if (system && change != Change::Particles)
            director->getScheduler()->pauseTarget(system);
        if (change == Change::Dots && child->getLocalZOrder() == 3)
            director->getActionManager()->resumeTarget(child);
    }
    if (change == Change::Shot)
        director->getActionManager()->resumeTarget(board->getChildren().back());
    engine::ui::TextBMFont* score = nullptr;
    if (change == Change::Score) {
        score = engine::ui::TextBMFont::create("0", "common/font/battlestepcount.fnt");
        score->setPosition(200, 1000);
        scene->addChild(score, 6);
    }
    engine::Sprite* cannon = nullptr;
    if (change == Change::Aim) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            "imgs/am/Bubble_Cannon.plist");
        cannon = engine::Sprite::createWithSpriteFrameName("Cannon_0.png");
        cannon->setScale(1.2f);
        cannon->setPosition(320, 150);
        scene->addChild(cannon, 4);
        aimAt(scene, cannon, 0.0f);
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    {
        engine::SdlRenderer renderer(software, target->format->format);
        renderer.setOutput(640, 1136, {}, 1136);
        director->setRenderer(&renderer);
        // Settled: the looks that hold have their pictures.
        for (int frame = 0; frame < 30; ++frame) {
            director->setNeedsDrawing();
            director->step(1.0f / 60);
        }
        int frame = 0;
        float turn = 0.0f, step = 1.25f;
        for (auto _ : state) {
            if (score)
                score->setString(std::to_string(++frame));
            if (cannon) {
                // Left and right in turn, as keys held for a second each.
                if (std::fabs(turn + step) > 37.5f)
                    step = -step;
                turn += step;
                aimAt(scene, cannon, turn);
            }
            if (whole)
                director->setNeedsDrawing();
            director->step(1.0f / 60);
        }
        director->setRenderer(nullptr);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    director->reset();
}

BENCHMARK(BM_DrawOneChange)
    ->ArgNames({"change", "whole"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
