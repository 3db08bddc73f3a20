/*
 * Runs the real game inside this process and plays single attempts in it. The constructor puts the
 * in-memory store, the recording audio and the fixed clock in place before it launches the app.
 * For each attempt, play() restores the level's definition, seeds the game, has the level's scene
 * shown and hands its play layer to LabAttempt.
 */
#include "LabGame.h"

#include <cstdio>

#include "LabAttempt.h"
#include "LabSeed.h"
#include "LevelKind.h"
#include "app/AppDelegate.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/storage/KeyValueStore.h"
#include "play/LayerBubbleBase.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Any fixed second will do: lives, the idle mascot and the clock never move during a run.
constexpr long kFrozenClock = 1700000000;

}  // namespace

LabGame::LabGame() {
    // Thousands of attempts repeat the same few lines; each is worth reading once.
    engine::setLogSink([this](const std::string& line) {
        // The insertion succeeds only for a line not seen before, so a repeated one is dropped.
        if (logged_.insert(line).second)
            std::fprintf(stderr, "level_lab: the game logs: %s\n", line.c_str());
    });
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View* view = engine::View::create();
    view->setFrameSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight);
    director->setView(view);
    engine::KeyValueStore::getInstance().openInMemory();
    audio_ = &engine::RecordingAudioEngine::install();
    engine::Device::setClockOverride(kFrozenClock);
    AppDelegate::Services none;
    none.fileStore = false;
    none.analyticsFile = false;
    none.mixerAudio = false;
    none.desktopHost = false;
    app_ = std::make_unique<AppDelegate>(none);
    app_->applicationDidFinishLaunching();
    director->step(kFrame);
}

LabGame::~LabGame() {
    engine::Director::getInstance()->reset();
    // The sink captures this object. Members are destroyed in reverse order, logged_ before app_,
    // so it has to be gone before that begins.
    engine::setLogSink({});
}

bool LabGame::useLevelText(int level, const std::string& text) {
    // Parsing comes first, so a text that is refused leaves the current definition alone.
    std::unique_ptr<LevelConfig> parsed = DataCenter::parseLevelText(text, level);
    if (parsed == nullptr)
        return false;
    *DataCenter::getInstance()->getLevelConfig(level) = *parsed;
    // Without this, the next attempt would put the old definition back from the kept copy.
    pristine_.erase(level);
    return true;
}

// The first call for a level keeps a copy of its definition; later calls write that copy back over
// what an attempt may have changed. The result refers to the data centre's own object, not to the
// copy.
LevelConfig& LabGame::freshDefinition(int level) {
    LevelConfig& config = *DataCenter::getInstance()->getLevelConfig(level);
    const auto [kept, first] = pristine_.try_emplace(level, config);
    if (!first)
        config = kept->second;
    return config;
}

AttemptResult LabGame::play(int level, LabBot::Skill skill, int attempt, std::uint64_t series) {
    const LevelConfig& config = freshDefinition(level);
    const std::uint64_t seed = LabSeed::forAttempt(series, level, static_cast<int>(skill), attempt);
    // Seeding comes before the level is shown, so random choices made while it is set up also
    // follow this attempt's seed.
    LabSeed::seedGame(seed);
    // Nothing listens to the sounds; the list of them would only grow.
    audio_->clear();
    DataCenter::getInstance()->setPlayLevelID(level);
    engine::Director* director = engine::Director::getInstance();
    // Held, so a scene the level replaces cannot be mistaken for the level's own.
    const engine::RefPtr<engine::Scene> before(director->getRunningScene());
    SceneManager::getInstance()->showLevel();
    director->step(kFrame);
    // The layer counts only if a new scene is running and its first child is a play layer; in all
    // other cases it is null.
    engine::Scene* scene = director->getRunningScene();
    auto* layer = scene != nullptr && scene != before.get() && !scene->getChildren().empty()
                      ? dynamic_cast<LayerBubbleBase*>(scene->getChildren().front())
                      : nullptr;
    // A level that does not open still yields a full result with its own reason, so the caller
    // gets one result per attempt.
    if (layer == nullptr) {
        AttemptResult none;
        none.level = level;
        none.skill = static_cast<int>(skill);
        none.attempt = attempt;
        none.seed = seed;
        none.kind = levelKind(config);
        none.shotLimit = config.getMaxUseBubble();
        none.reason = loss::kUnplayable;
        return none;
    }
    AttemptResult result = LabAttempt(*layer, skill, seed).run();
    // LabAttempt is not given the attempt's number, so it is filled in here.
    result.attempt = attempt;
    return result;
}
