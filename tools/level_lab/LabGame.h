#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "AttemptResult.h"
#include "LabBot.h"
#include "data/LevelConfig.h"

class AppDelegate;
namespace engine {
class RecordingAudioEngine;
}

// The game, started once per process as `bubble --headless` starts it but with the save in
// memory, no sound and a frozen wall clock, so that the lab's attempts depend on their seeds
// alone. Each attempt enters its level the way the level map does (SceneManager::showLevel)
// and plays it in the real play layer. The game keeps singletons and runs on one thread, so one
// process holds one LabGame; the lab runs several processes side by side.
class LabGame {
public:
    LabGame();
    ~LabGame();
    LabGame(const LabGame&) = delete;
    LabGame& operator=(const LabGame&) = delete;

    // From now on `level` is the definition of this level text (as the editor's copy of a
    // level would be); false, and nothing changed, when the text is no level.
    bool useLevelText(int level, const std::string& text);

    // One attempt. Every attempt starts from the level as first loaded (its appointed bubbles
    // and random history afresh) with its own seed from `series`.
    AttemptResult play(int level, LabBot::Skill skill, int attempt, std::uint64_t series);

private:
    LevelConfig& freshDefinition(int level);

    std::unique_ptr<AppDelegate> app_;
    engine::RecordingAudioEngine* audio_ = nullptr;
    // Each level as it was before its first attempt.
    std::map<int, LevelConfig> pristine_;
    // What the game has logged so far in this process.
    std::set<std::string> logged_;
};
