/*
 * Runs the real application delegate against the engine's shared instances and checks start-up
 * order, the background and foreground hooks, the desktop services and the choice of audio engine.
 * For the start-up order, a file reader, an analytics sink and a log sink are swapped in, and they
 * take snapshots of engine state at the moment an event reaches them, so the test can compare
 * moments and not just the end result. The file reader and the analytics sink find the running
 * test's observer through one file-level pointer, which has to be set before start-up and is
 * cleared in the fixture's teardown.
 */
#include "app/AppDelegate.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/LayerStart.h"
#include "audio/AudioManager.h"
#include "data/CDes32.h"
#include "data/DataCenter.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/HostBridge.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/schedule/Scheduler.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameHarness.h"
#include "services/HostActivity.h"
#include "services/MobClickCpp.h"
#include "services/RecordingAnalyticsSink.h"

namespace {

// The title screen the scene holds, if it is the title scene.
LayerStart* titleOf(engine::Scene* scene) {
    // Exactly one child is required: an empty scene has no front element to read, and a title with
    // anything beside it does not count as the title scene.
    if (!scene || scene->getChildrenCount() != 1) {
        return nullptr;
    }
    // The cast gives null for any other kind of child, so callers only need to compare the result
    // with null.
    return dynamic_cast<LayerStart*>(scene->getChildren().front());
}

// What start-up has done, read from the engine and the game at some moment.
struct Snapshot {
    bool resFolderSearched = false;
    bool readFilterInstalled = false;
    // Both keys stay 0 while no read filter is installed, because the snapshot does not ask for
    // them before that.
    unsigned long globalKey = 0;
    unsigned long deviceKey = 0;
    engine::Size design;
    double interval = 0;
    int resourceReads = 0;
    // Still false in the snapshot taken at loadData itself, since the optional is filled only
    // after now() has returned. It is true in snapshots taken later.
    bool loadDataSeen = false;
    bool analyticsTickScheduled = false;
    bool sceneRunRequested = false;
};

class StartUpObserver;
// The engine owns the swapped-in file reader and analytics sink, so they reach the test's observer
// through this pointer. While it is null they record nothing.
StartUpObserver* observer = nullptr;

// Watches start-up from the outside: every resource read, the log and the analytics calls.
class StartUpObserver {
public:
    // Reads the state through getters and copies the observer's own counters. The delegate may be
    // null, in which case the analytics tick counts as not scheduled.
    Snapshot now(const AppDelegate* app) const {
        Snapshot s;
        auto& files = engine::FileUtils::getInstance();
        for (const auto& path : files.getSearchPaths()) {
            // The length check comes first because size() - 4 would wrap around for a shorter
            // path. "data/res/" has 9 characters, so the comparison starts at position 5 and
            // matches "res/". One matching path is enough, as later paths cannot clear the flag.
            s.resFolderSearched |=
                path.size() >= 4 && path.compare(path.size() - 4, 4, "res/") == 0;
        }
        s.readFilterInstalled = files.hasReadFilter();
        if (s.readFilterInstalled) {
            // Asking for the instances before the keys are set would fix a wrong key in them;
            // a correct start-up has set both keys by the time the filter is in.
            s.globalKey = sun::CDes32::getInstanceGlobal()->getKey();
            s.deviceKey = sun::CDes32::getInstanceDevice()->getKey();
        }
        auto* director = engine::Director::getInstance();
        // Without a view the design size keeps its default value, so a snapshot can also be taken
        // before a window exists.
        if (director->getView())
            s.design = director->getView()->getDesignResolutionSize();
        s.interval = director->getAnimationInterval();
        s.resourceReads = reads;
        s.loadDataSeen = loadData.has_value();
        // The scheduler looks the tick up by key and target together, and the target comes from
        // the delegate, hence the null test in front.
        s.analyticsTickScheduled =
            app && director->getScheduler()->isScheduled(AppDelegate::kAnalyticsTickKey,
                                                         app->getAnalyticsTickTarget());
        s.sceneRunRequested = runRequested;
        return s;
    }

    // Set by the test once the delegate has been constructed, and needed before launch, or the
    // tick would look unscheduled in every snapshot.
    const AppDelegate* app = nullptr;
    int reads = 0;
    bool runRequested = false;
    // This and the next two moments are kept from their first occurrence: the hooks fill an
    // optional only while it is empty, so later reads or log lines do not overwrite it.
    std::optional<Snapshot> firstRead;
    std::optional<Snapshot> loadData;
    std::optional<Snapshot> analyticsStart;
    std::vector<std::string> analyticsCalls;
};

// Counts the raw reads and leaves the reading itself to the base class, so start-up gets its real
// resources while being watched.
class ObservedFiles : public engine::FileUtils {
protected:
    bool readRaw(const std::string& fullPath, std::vector<unsigned char>& bytes) override {
        if (observer) {
            // The snapshot is taken before the counter goes up, so the first read reports 0
            // earlier reads. The counter also includes reads that then fail, because it changes
            // before the base class is called.
            if (!observer->firstRead)
                observer->firstRead = observer->now(observer->app);
            ++observer->reads;
        }
        return FileUtils::readRaw(fullPath, bytes);
    }
};

class ObservedSink : public umeng::AnalyticsSink {
public:
    void record(const std::string& call, const std::string& argsJson) override {
        if (!observer)
            return;
        // Name and arguments are joined by one space. The start-up test splits them again at the
        // first space, which works as long as call names contain none.
        observer->analyticsCalls.push_back(call + " " + argsJson);
        // This call marks the start of analytics. The snapshot is taken while the call is still in
        // progress, so it shows what start-up had done before it and nothing that follows.
        if (call == "doNotCallItFromYourCode" && !observer->analyticsStart) {
            observer->analyticsStart = observer->now(observer->app);
        }
    }
};

class AppDelegateTest : public GameTest {
protected:
    // Runs after a failed ASSERT as well. The observer and the log sink refer to locals of the
    // test body, which has ended by now, so both are detached before the base teardown does its
    // own work.
    void TearDown() override {
        observer = nullptr;
        engine::setLogSink({});
        engine::FileUtils::setInstance(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(AppDelegateTest, StartUpRunsItsStepsInOrder) {
    // Declared before the delegate, so it is destroyed after it, and the hooks still have a live
    // observer while the delegate is being torn down.
    StartUpObserver watch;
    observer = &watch;
    // Both replacements go in before the delegate is constructed, so nothing it reads or reports
    // can slip past them.
    engine::FileUtils::setInstance(std::make_unique<ObservedFiles>());
    umeng::MobClickCpp::setSink(std::make_unique<ObservedSink>());
    // An unreadable save record makes loadData say when it runs.
    engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", "{not json");
    // Two events are recognised by the text of their log lines. Rewording either message in the
    // game or the engine makes this test fail, even if the start-up order is unchanged.
    engine::setLogSink([&watch](const std::string& line) {
        if (line.find("save record unreadable") != std::string::npos && !watch.loadData) {
            watch.loadData = watch.now(watch.app);
        }
        watch.runRequested |= line.find("runWithScene while a scene runs") != std::string::npos;
    });
    engine::View* headlessView = engine::Director::getInstance()->getView();
    auto* director = engine::Director::getInstance();
    // A value unlike 1/60, so that finding 1/60 later proves start-up set the interval itself.
    director->setAnimationInterval(0.5);
    // A scene already waiting makes the director log when start-up asks to run its own.
    director->runWithScene(engine::Scene::create());

    AppDelegate app(testServices());
    watch.app = &app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    // The snapshots are complete at this point. Removing the sink keeps the frames stepped below
    // from changing what was recorded.
    engine::setLogSink({});

    // The headless view was there first: start-up keeps it and only sets it up.
    EXPECT_EQ(director->getView(), headlessView);
    EXPECT_EQ(director->getView()->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_EQ(director->getView()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);

    // Loading the player data: screen, frame rate, cipher and "res" are set up, nothing of
    // the first scene has been read yet.
    ASSERT_TRUE(watch.loadData.has_value()) << "loadData did not read the stored record";
    EXPECT_EQ(watch.loadData->design, engine::Size(640, 1136));
    EXPECT_DOUBLE_EQ(watch.loadData->interval, 1.0 / 60.0);
    EXPECT_TRUE(watch.loadData->readFilterInstalled);
    EXPECT_TRUE(watch.loadData->resFolderSearched);
    // Zero reads here, together with loadDataSeen in the first-read snapshot below, pins the order
    // from both sides: player data first, scene resources second.
    EXPECT_EQ(watch.loadData->resourceReads, 0);
    EXPECT_FALSE(watch.loadData->analyticsTickScheduled);

    // The first resource read (building the first scene) finds the cipher armed with both keys.
    ASSERT_TRUE(watch.firstRead.has_value()) << "the first scene read no resource";
    EXPECT_TRUE(watch.firstRead->readFilterInstalled);
    EXPECT_EQ(watch.firstRead->globalKey, static_cast<unsigned long>(BUBBLE_KEY_GLOBAL));
    EXPECT_EQ(watch.firstRead->deviceKey, static_cast<unsigned long>(BUBBLE_KEY_DEVICE));
    EXPECT_TRUE(watch.firstRead->resFolderSearched);
    EXPECT_TRUE(watch.firstRead->loadDataSeen);
    EXPECT_FALSE(watch.firstRead->analyticsTickScheduled);

    // Analytics start: the scene is built, the frame tick already installed, nothing runs yet.
    ASSERT_TRUE(watch.analyticsStart.has_value());
    EXPECT_TRUE(watch.analyticsStart->analyticsTickScheduled);
    // Reads above zero show that the first scene was already being built when analytics started,
    // while the run request was still to come.
    EXPECT_GT(watch.analyticsStart->resourceReads, 0);
    EXPECT_FALSE(watch.analyticsStart->sceneRunRequested);
    EXPECT_TRUE(watch.runRequested) << "start-up did not run its scene";
    // Start-up alone makes exactly one analytics call, since the per-frame reports need frames to
    // run.
    ASSERT_EQ(watch.analyticsCalls.size(), 1u);
    rapidjson::Document args;
    // Everything after the first space is the JSON. The call name has 23 characters, so the space
    // is at index 23 and the arguments start at 24.
    args.Parse(watch.analyticsCalls[0].substr(watch.analyticsCalls[0].find(' ') + 1).c_str());
    ASSERT_TRUE(args.IsObject());
    EXPECT_STREQ(args["appKey"].GetString(), BUBBLE_ANALYTICS_KEY);
    EXPECT_STREQ(args["channel"].GetString(), "googleplay");
    EXPECT_EQ(std::string(BUBBLE_ANALYTICS_KEY).size(), 24u);

    // The first scene is the one run, from the next frame; the tick then reports every frame.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Three frames add three reports to the one start call, which gives the 4 calls checked below.
    step(3);
    EXPECT_NE(titleOf(director->getRunningScene()), nullptr);
    ASSERT_EQ(watch.analyticsCalls.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(watch.analyticsCalls[i].rfind("mainloop ", 0), 0u) << watch.analyticsCalls[i];
    }
}

// On the desktop nothing brings a view: start-up opens the window itself, titled "BUBBLE",
// 640 x 1136 at scale 1 or shrunk to the screen with the same aspect, and sets it up.
// A developer's --level start plays with sound, as the title's way into a level does.
TEST_F(AppDelegateTest, AStartOnALevelLoadsTheSounds) {
    AppDelegate app(testServices());
    // The level has to be chosen before launching, because launching is what builds and runs the
    // first scene.
    app.setStartLevel(1);
    app.getSurfaceAttributes();
    app.applicationDidFinishLaunching();
    step(1);
    ASSERT_TRUE(playingLineLevel());
    // Drops what start-up itself played, so the list below holds only the effect requested here.
    audio().clear();
    AudioManager::getInstance()->playEffectBubbleShootShoot();
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"music/Shoot.mp3"});
    // The delegate is a local of this body and is destroyed before the fixture's teardown, so the
    // shared director is reset while the delegate still exists.
    engine::Director::getInstance()->reset();
}

TEST_F(AppDelegateTest, WithoutAViewStartUpOpensTheWindow) {
    // A machine without a usable display cannot open a window. The test is then skipped with SDL's
    // reason instead of failing.
    if (!launchInWindow())
        GTEST_SKIP() << SDL_GetError();
    engine::Director* director = engine::Director::getInstance();
    auto* window = dynamic_cast<engine::SdlWindowView*>(director->getView());
    ASSERT_NE(window, nullptr) << "no window was opened";
    EXPECT_STREQ(SDL_GetWindowTitle(window->getWindow()), "BUBBLE");
    int w = 0, h = 0;
    SDL_GetWindowSize(window->getWindow(), &w, &h);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_LE(w, 640);
    EXPECT_LE(h, 1136);
    // One limit has to be reached exactly: the full design height, the usable screen height or the
    // usable screen width. A window smaller than it needs to be fails here.
    EXPECT_TRUE(h == 1136 || h == usable.h || w == usable.w) << w << " x " << h;
    // Sizes are whole pixels, so the ratio may be off by up to one pixel of width, which is 1/h.
    // At a height of 1000 the exact width is 563.38; a width of 563 gives 0.5630 against 0.5634,
    // within the tolerance of 0.001.
    EXPECT_NEAR(static_cast<double>(w) / h, 640.0 / 1136.0, 1.0 / h) << w << " x " << h;
    EXPECT_EQ(window->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_EQ(window->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    // The fixed-height policy keeps the full 1136 units visible whatever the window's shape; only
    // the visible width may vary.
    EXPECT_EQ(director->getVisibleSize().height, 1136);
    EXPECT_NE(titleOf(runningScene()), nullptr);
    closeWindow();
}

TEST_F(AppDelegateTest, ReportsTheSurfaceItNeeds) {
    // Asked of a delegate that was never launched, so the answer must not depend on start-up.
    const engine::SurfaceAttributes a = AppDelegate().getSurfaceAttributes();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

// Each hook in its order: the frame loop first, then the analytics call, then the music. The
// sink looks at the loop and the music at the moment the analytics call arrives.
TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesTheMusic) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    audio().playBackgroundMusic("music/Puppy Love.mp3", true);
    // Empties the recorded calls, so the counts taken by the sink start from 0 at the first hook.
    audio().clear();

    struct Seen {
        std::string call;
        bool animating;
        std::size_t audioCalls;
    };
    // Notes the loop state and the number of audio calls made so far for each analytics call. The
    // per-frame "mainloop" reports are left out, so that one entry stands for one hook.
    class HookSink : public umeng::AnalyticsSink {
    public:
        HookSink(std::vector<Seen>& seen, engine::RecordingAudioEngine& audio)
            : seen_(seen), audio_(audio) {}
        void record(const std::string& call, const std::string&) override {
            if (call != "mainloop") {
                seen_.push_back(
                    {call, engine::Director::getInstance()->isAnimating(), audio_.calls().size()});
            }
        }

    private:
        std::vector<Seen>& seen_;
        engine::RecordingAudioEngine& audio_;
    };
    std::vector<Seen> seen;
    umeng::MobClickCpp::setSink(std::make_unique<HookSink>(seen, audio()));

    enterBackground();
    EXPECT_FALSE(director->isAnimating());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].call, "applicationDidEnterBackground");
    EXPECT_FALSE(seen[0].animating) << "the loop stops before the analytics call";
    EXPECT_EQ(seen[0].audioCalls, 0u) << "the music pauses after the analytics call";
    ASSERT_EQ(audio().calls().size(), 1u);
    // Faded out, not cut.
    EXPECT_EQ(audio().calls()[0].op, engine::AudioCall::Op::FadeOutMusic);
    EXPECT_EQ(audio().calls()[0].seconds, AudioManager::kMusicFadeSeconds);
    EXPECT_GT(audio().calls()[0].seconds, 0.0f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    enterForeground();
    EXPECT_TRUE(director->isAnimating());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].call, "applicationWillEnterForeground");
    EXPECT_TRUE(seen[1].animating) << "the loop restarts before the analytics call";
    // The single call counted here is the earlier fade-out. Had the music resumed first, the count
    // would already be 2.
    EXPECT_EQ(seen[1].audioCalls, 1u) << "the music resumes after the analytics call";
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[1].op, engine::AudioCall::Op::ResumeMusic);
    EXPECT_EQ(audio().currentMusic(), "music/Puppy Love.mp3");
}

TEST_F(AppDelegateTest, DesktopServicesLiveInTheDataFolder) {
    AppDelegate::Services desktop;
    desktop.mixerAudio = false;  // the recording engine stays: tests make no sound
    launch(desktop);
    EXPECT_TRUE(engine::KeyValueStore::getInstance().isFileBacked());
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "bubble.sqlite"));

    // The file holds one JSON object per line, and the first line must be the analytics start
    // call.
    std::ifstream lines(dataDir() / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(lines, first)) << "no analytics line written";
    rapidjson::Document line;
    line.Parse(first.c_str());
    ASSERT_TRUE(line.IsObject()) << first;
    EXPECT_STREQ(line["call"].GetString(), "doNotCallItFromYourCode");
    EXPECT_STREQ(line["args"]["channel"].GetString(), "googleplay");

    // The desktop host answers the host activity's calls.
    EXPECT_TRUE(engine::HostBridge::getInstance().hasStaticMethod(
        HostActivity::getClassName(), "sendInfoToAdmin", "(Ljava/lang/String;)V"));
    HostActivity::sendInfoToAdmin("{}");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir() / "outbox"));
    // Takes the shared store off this test's database file, so that later tests do not write into
    // it.
    engine::KeyValueStore::getInstance().openInMemory();
}

TEST_F(AppDelegateTest, AnUnusableDataFolderKeepsTheSaveInMemory) {
    std::filesystem::remove_all(dataDir());
    // A plain file now has the folder's name, so the folder cannot be created and no database can
    // be opened inside it.
    std::ofstream(dataDir()) << "a file where the folder should be";
    std::vector<std::string> logged;
    engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    AppDelegate::Services desktop;
    desktop.mixerAudio = false;
    launch(desktop);
    engine::setLogSink({});
    EXPECT_FALSE(engine::KeyValueStore::getInstance().isFileBacked());
    bool told = false;
    // Only a line that begins with this text counts. The other lines of the start-up log are
    // ignored.
    for (const auto& line : logged) told |= line.find("APP: the save stays in memory") == 0;
    EXPECT_TRUE(told);
    EXPECT_NE(titleOf(runningScene()), nullptr);
    // Removes the blocking file, so that the path is free to become a folder again.
    std::filesystem::remove(dataDir());
}

TEST_F(AppDelegateTest, SoundPlaysThroughTheMixerOrFallsSilent) {
    struct Case {
        const char* driver;
        bool mixer;
    };
    // "dummy" is SDL's own driver that opens without any sound hardware. The second name matches
    // no driver, so opening audio fails and the game has to start with the silent engine.
    const Case cases[] = {{"dummy", true}, {"no-such-driver", false}};
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        // Has to be set before launch, since SDL looks at the variable when it starts its audio.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // Each case launches anew within one test, so the director is reset and given a fresh view
        // first.
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setView(engine::View::create());
        AppDelegate::Services sound = testServices();
        sound.mixerAudio = true;
        launch(sound);
        engine::AudioEngine& playing = engine::AudioEngine::getInstance();
        EXPECT_EQ(dynamic_cast<engine::MixerAudioEngine*>(&playing) != nullptr, c.mixer)
            << c.driver;
        EXPECT_EQ(dynamic_cast<engine::RecordingAudioEngine*>(&playing) != nullptr, !c.mixer)
            << c.driver;
        EXPECT_NE(titleOf(runningScene()), nullptr) << c.driver;
        // Puts the recording engine back, so neither the next case nor a later test inherits the
        // mixer.
        engine::RecordingAudioEngine::install();
    }
    // A variable that was unset before is removed again and not left behind with a value.
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
