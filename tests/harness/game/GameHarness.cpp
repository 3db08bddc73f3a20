/*
 * Boots and controls the real application inside a test. SetUp replaces the process-wide services
 * (storage, files, host bridge, audio, analytics) with fresh or recording ones and resets the
 * game's singletons, but does not start the game; launch does that, so a test can prepare the
 * store in between. TearDown destroys the application first and then puts the shared services back
 * to a neutral state for the next test. The query methods look at whatever scene the director is
 * running.
 */
#include "GameHarness.h"

#include <SDL.h>
#include <unistd.h>

#include "app/SceneManager.h"
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/device/HostBridge.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "play/LayerBubbleLine.h"
#include "screens/LayerBuyBostter.h"
#include "services/MobClickCpp.h"
#include "services/RecordingAnalyticsSink.h"

void GameTest::SetUp() {
    EngineTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Per process as well: two suites may run the same test at once (normal and sanitizer).
    dataDir_ = std::filesystem::temp_directory_path() / "bubble-game-tests" /
               std::to_string(getpid()) /
               (std::string(info->test_suite_name()) + "." + info->name());
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
    std::filesystem::create_directories(dataDir_, ignored);
    engine::Device::setDataDirectory(dataDir_.string());

    engine::KeyValueStore::getInstance().openInMemory();
    engine::FileUtils::getInstance().resetForTests();
    engine::HostBridge::getInstance().clear();
    audio_ = &engine::RecordingAudioEngine::install();
    auto sink = std::make_unique<umeng::RecordingAnalyticsSink>();
    // Taken before the move below, which hands the sink over; the fixture keeps a plain pointer
    // for reading the records.
    analytics_ = sink.get();
    umeng::MobClickCpp::setSink(std::move(sink));
    DataCenter::resetForTests();
    AudioManager::resetForTests();
    SceneManager::resetForTests();
}

void GameTest::TearDown() {
    // The application goes while the director and the services it was launched with are still in
    // place.
    app_.reset();
    EngineTest::TearDown();
    umeng::MobClickCpp::setSink(nullptr);
    // The sink was just replaced, so the pointer to it must not be used any more.
    analytics_ = nullptr;
    engine::HostBridge::getInstance().clear();
    engine::FileUtils::getInstance().resetForTests();
    engine::KeyValueStore::getInstance().openInMemory();
    engine::Device::clearDataDirectory();
    std::error_code ignored;
    // Removes the folder of the whole process, one level above the test's own.
    std::filesystem::remove_all(dataDir_.parent_path(), ignored);
    audio_ = &engine::RecordingAudioEngine::install();
}

AppDelegate::Services GameTest::testServices() {
    AppDelegate::Services none;
    none.fileStore = false;
    none.analyticsFile = false;
    none.mixerAudio = false;
    none.desktopHost = false;
    return none;
}

void GameTest::launch() {
    launch(testServices());
}

bool GameTest::launchInWindow() {
    // SDL reads the hint when video starts, so it has to be set before the init call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Drops the headless view that SetUp installed, so that start-up opens a window of its own.
    engine::Director::getInstance()->reset();
    launch();
    return true;
}

void GameTest::closeWindow() {
    // Lets go of the view and its window while SDL video is still running.
    engine::Director::getInstance()->reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameTest::launch(const AppDelegate::Services& services) {
    app_ = std::make_unique<AppDelegate>(services);
    // Called before the launch hook, which is the start-up order the application gets here.
    app_->getSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    step(1);
}

void GameTest::enterBackground() {
    app_->applicationDidEnterBackground();
}

void GameTest::enterForeground() {
    app_->applicationWillEnterForeground();
}

engine::Scene* GameTest::runningScene() const {
    return engine::Director::getInstance()->getRunningScene();
}

engine::Node* GameTest::find(const std::string& path) const {
    return findNode(runningScene(), path);
}

bool GameTest::shopOpenOn(_BUY_ITEM_TYPE item) const {
    engine::Scene* scene = runningScene();
    // The cast gives null both for a missing child and for one of another type, so either counts
    // as no open shop.
    auto* shop = scene ? dynamic_cast<LayerBuyBostter*>(scene->getChildByTag(LayerBuyBostter::kTag))
                       : nullptr;
    return shop != nullptr && shop->getBuyItem().type == item;
}

bool GameTest::playingLineLevel() const {
    engine::Scene* scene = runningScene();
    // The emptiness check has to come before front(), which is undefined on an empty list. The
    // board is recognised only as the scene's first child.
    return scene && !scene->getChildren().empty() &&
           dynamic_cast<LayerBubbleLine*>(scene->getChildren().front()) != nullptr;
}
