/*
 * Starts the game once at launch and passes background and foreground changes on to the director,
 * the analytics and the music. Launch keeps one fixed order: platform services, window and frame
 * timing, keys and search paths, saved data, and last the first scene. The Services flags given at
 * construction choose which platform services are installed. The start level and the two store
 * pointers are read during launch, so they must be set before it. One node serves as the target of
 * the scheduled analytics and save-retry ticks.
 */
#include "app/AppDelegate.h"

#include <memory>
#include <string>

#include "app/FullscreenKeys.h"
#include "app/GameHooks.h"
#include "app/LayerStart.h"
#include "app/SceneManager.h"
#include "audio/AudioManager.h"
#include "data/CDes32.h"
#include "data/DataCenter.h"
#include "data/ResourceCipher.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/schedule/Scheduler.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/LayerNotSaving.h"
#include "services/DesktopHost.h"
#include "services/JsonlAnalyticsSink.h"
#include "services/MobClickCpp.h"

AppDelegate::AppDelegate() : AppDelegate(Services{}) {}

// The ticker node exists from construction on, so getAnalyticsTickTarget() has a target to return
// even before launch has scheduled anything on it.
AppDelegate::AppDelegate(const Services& services)
    : services_(services), analyticsTicker_(engine::Node::create()) {}

AppDelegate::~AppDelegate() = default;

engine::SurfaceAttributes AppDelegate::getSurfaceAttributes() const {
    return engine::SurfaceAttributes{8, 8, 8, 8, 24, 8};
}

engine::Ref* AppDelegate::getAnalyticsTickTarget() const {
    return analyticsTicker_.get();
}

void AppDelegate::installPlatformServices() {
    if (services_.mixerAudio) {
        engine::AudioEngine::setInstance(engine::MixerAudioEngine::createOrFallback());
    }
    // The folder is asked for whatever the flags say, since the window placement file lives in it
    // as well as the save and the analytics.
    const bool haveFolder = engine::Device::ensureDataDirectory();
    const std::string folder = engine::Device::getDataDirectory();
    if (services_.fileStore) {
        // Without a folder nothing is opened and the result counts as InMemory, so the launch goes
        // on with a save that lasts for this run.
        const SaveFolder::Opened opened =
            haveFolder ? saveFolder_.open(folder) : SaveFolder::Opened::InMemory;
        if (opened == SaveFolder::Opened::InMemory)
            engine::log("APP: the save stays in memory for this run");
        // There is no scene yet to carry a notice, so the result is kept until the launch has
        // built one.
        secondCopy_ = opened == SaveFolder::Opened::SecondGame;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The given values go in before the copy below is taken, so the copy holds them too; both
    // steps come before loadData() reads the store.
    if (storeStart_)
        store.setStringsForKeys({storeStart_->begin(), storeStart_->end()});
    if (storeCopy_)
        *storeCopy_ = store.entries();
    if (services_.analyticsFile) {
        umeng::MobClickCpp::setSink(
            std::make_unique<umeng::JsonlAnalyticsSink>(folder + "/analytics.jsonl"));
    }
    if (services_.desktopHost)
        DesktopHost::install();
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The platform's own services come first: none of them reads a resource.
    installPlatformServices();

    engine::Director* director = engine::Director::getInstance();
    // A view that the director already has is kept, and then no window is opened here.
    if (!director->getView()) {
        // The window opens where it was last time: a small file of the data folder, not a
        // part of the save.
        engine::View* view = engine::SdlWindowView::create(
            kWindowTitle, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight),
            engine::Device::getDataDirectory() + "/" + kWindowPlacementFile);
        if (!view) {
            engine::log("APP: no window could be opened; running without one");
            view = engine::View::create();
        }
        director->setView(view);
    }
    director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                 engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setAnimationInterval(kFrameInterval);
    FullscreenKeys::install();

    // Keys and cipher are set before the saved data loads and the first scene is built, so both
    // steps find them in place.
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    sun::CDes32::setKeyDevice(BUBBLE_KEY_DEVICE);
    installResourceCipher();

    engine::FileUtils::getInstance().addSearchPath(kResourceFolder);
    // An installed game keeps its res/ in the data folder of its prefix instead.
    engine::FileUtils::getInstance().addSearchPath(kInstalledResourceFolder);

    installGameHooks();
    DataCenter::getInstance()->loadData();

    engine::Scene* scene = LayerStart::createScene();
    // A copy that saves nothing says so before play starts.
    if (secondCopy_ && scene)
        scene->addChild(LayerNotSaving::create(), kNoticeZOrder);

    director->getScheduler()->schedule([](float dt) { umeng::MobClickCpp::mainloop(dt); },
                                       analyticsTicker_.get(), 0.0f, false, kAnalyticsTickKey);
    // Shares its target with the analytics tick and is told apart from it by its key.
    director->getScheduler()->schedule([](float) { SaveFolder::retry(); }, analyticsTicker_.get(),
                                       SaveFolder::kRetryInterval, false, kSaveRetryKey);
    umeng::MobClickCpp::doNotCallItFromYourCode(BUBBLE_ANALYTICS_KEY, BUBBLE_ANALYTICS_CHANNEL);

    director->runWithScene(scene);
    // The level travels through DataCenter, so setPlayLevelID() has to come before showLevel(),
    // which is given no number itself.
    if (startLevel_ > 0) {
        // The level scene takes the title's place before either has entered.
        // The sounds load as the title's way into a level loads them.
        SceneManager::getInstance()->showLoading();
        DataCenter::getInstance()->setPlayLevelID(startLevel_);
        SceneManager::getInstance()->showLevel();
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    umeng::MobClickCpp::applicationDidEnterBackground();
    // The music fades (in the mixer, while no frame runs) rather than stopping short.
    AudioManager::getInstance()->fadeOutBGMusic();
}

// Mirrors applicationDidEnterBackground() in the same order: frames, analytics, music.
void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    umeng::MobClickCpp::applicationWillEnterForeground();
    AudioManager::getInstance()->resumeBGMusic();
}
