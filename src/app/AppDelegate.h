#pragma once

#include <map>
#include <string>

#include "app/SaveFolder.h"
#include "engine/backend/Application.h"
#include "engine/core/RefPtr.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The game's application object: reports the surface it wants, runs the start-up sequence
// once at launch and answers the background and foreground hooks. It keeps no game state.
class AppDelegate : public engine::Application {
public:
    // Where the platform services come from. The defaults are the desktop's; the test harness
    // turns them off to keep the save in memory, the analytics in the sink it installed and
    // the sound in the recording engine.
    struct Services {
        bool fileStore = true;      // <data folder>/bubble.sqlite
        bool analyticsFile = true;  // <data folder>/analytics.jsonl
        bool mixerAudio = true;     // SDL_mixer, silent when no device opens
        bool desktopHost = true;    // the desktop's "rateGame" and "sendInfoToAdmin"
    };

    static constexpr const char* kWindowTitle = "BUBBLE";
    // In the data folder: where the window was and how big (engine::WindowPlacement).
    static constexpr const char* kWindowPlacementFile = "window.txt";
    // The data folder's name under the player's data home, and the first word of a recording.
    static constexpr const char* kDataFolderName = "bubble";
    static constexpr const char* kRecordingMarker = "bubble-session";
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr const char* kResourceFolder = "res";
    // The res/ of an installed game, relative to the executable's folder.
    static constexpr const char* kInstalledResourceFolder = BUBBLE_INSTALLED_RES;
    // The scheduler key of the analytics frame tick (its target is getAnalyticsTickTarget()).
    static constexpr const char* kAnalyticsTickKey = "analytics.mainloop";
    // The scheduler key of the retry of refused saves (same target).
    static constexpr const char* kSaveRetryKey = "save.retry";

    AppDelegate();
    explicit AppDelegate(const Services& services);
    ~AppDelegate() override;

    // Red, green, blue and alpha 8 bits each, depth 24, stencil 8.
    engine::SurfaceAttributes getSurfaceAttributes() const override;
    // Never fails: missing data or resources fall back to defaults.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    engine::Ref* getAnalyticsTickTarget() const;

    // Developer start (--level): the launch opens this level instead of the title; 0 for the
    // title.
    void setStartLevel(int level) { startLevel_ = level; }

    // A recorded session (--record) keeps a copy of every value of the save store as it opens,
    // before the game reads it; a replayed one (--replay) puts the recorded values into the
    // store it opens (the replay's own data folder), so it starts from the same progress.
    using StoreValues = std::map<std::string, std::string>;
    void keepStartOfStore(StoreValues* copy) { storeCopy_ = copy; }
    void startStoreWith(const StoreValues* values) { storeStart_ = values; }

private:
    void installPlatformServices();

    // Above the title's own dialogs.
    static constexpr int kNoticeZOrder = 1000;

    Services services_;
    SaveFolder saveFolder_;
    bool secondCopy_ = false;  // another run holds the data folder: this one saves nothing
    int startLevel_ = 0;
    StoreValues* storeCopy_ = nullptr;
    const StoreValues* storeStart_ = nullptr;
    engine::RefPtr<engine::Node> analyticsTicker_;
};
