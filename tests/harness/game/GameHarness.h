#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "data/GameConstants.h"
#include "engine/EngineHarness.h"

namespace engine {
class RecordingAudioEngine;
}
namespace umeng {
class RecordingAnalyticsSink;
}

// Base fixture for tests that run the real game: it boots AppDelegate on the headless back
// end, the way `bubble --headless` does, with everything a test must control kept apart:
//   - the key-value store in memory (empty at the start of every test),
//   - a fresh data folder of its own under the system's temporary folder,
//     bubble-game-tests/<pid>/<Suite>.<Test>/ (the desktop host's outbox lands there), removed
//     again by TearDown,
//   - the recording audio engine (audio()) and a recording analytics sink (analytics()),
//   - fresh DataCenter, AudioManager and SceneManager singletons, an empty host bridge, default
//   search
//     paths and no read filter, so start-up installs them itself.
// The game is not launched by SetUp: set the store up first if the test needs a save record,
// then call launch(). Time is virtual (EngineTest's step(), stepSeconds(), dt = 1/60 s) and
// touches are injected at design points (touchBegan/Moved/Ended, tap).
//
//   class MyGameTest : public GameTest {};
//   TEST_F(MyGameTest, Example) {
//       engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", record);
//       launch();                                  // start-up + one frame: the scene runs
//       tap({320, 300});
//       EXPECT_NE(find("Panel_root/Button_play"), nullptr);
//       EXPECT_FALSE(analytics().calls().empty());
//   }
class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the application's start-up (surface attributes, then launch) and steps one frame so
    // that the first scene has entered. `services` defaults to none of the desktop's.
    void launch();
    void launch(const AppDelegate::Services& services);
    // Launches without a view, so start-up opens a real window, on SDL's dummy video driver (a
    // window without a display). False when SDL has no video: the test should skip.
    // closeWindow() closes it before the video goes.
    bool launchInWindow();
    void closeWindow();
    // The background and foreground hooks, as the window back end calls them.
    void enterBackground();
    void enterForeground();

    AppDelegate& app() { return *app_; }
    engine::Scene* runningScene() const;
    // findNode() from the running scene.
    engine::Node* find(const std::string& path) const;
    // The booster shop open over the running scene on `item` (after the frame that swaps a
    // scene in, the shop of the running scene).
    bool shopOpenOn(_BUY_ITEM_TYPE item) const;
    // Whether the running scene is a level being played on the line board.
    bool playingLineLevel() const;
    engine::RecordingAudioEngine& audio() { return *audio_; }
    umeng::RecordingAnalyticsSink& analytics() { return *analytics_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // No desktop service: the store, analytics and audio stay as the fixture set them.
    static AppDelegate::Services testServices();

private:
    std::unique_ptr<AppDelegate> app_;
    engine::RecordingAudioEngine* audio_ = nullptr;
    umeng::RecordingAnalyticsSink* analytics_ = nullptr;
    std::filesystem::path dataDir_;
};
