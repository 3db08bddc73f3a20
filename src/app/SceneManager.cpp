/*
 * Carries out the moves between scenes. The level to play is kept in DataCenter, so it has to be
 * set there before showLevel() reads it. Each change first claims the current frame through
 * claimSceneChange(), then builds its layer, and replaceWith() hands the director a new scene
 * around it. When the layer cannot be built, the claim is given back and the running scene stays.
 * The booster shop is added to the running scene instead and claims nothing.
 */
#include "app/SceneManager.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "play/LayerBubbleLine.h"
#include "play/LayerBubbleSteer.h"
#include "screens/LayerBuyBostter.h"
#include "screens/LayerSelectLevel.h"
#include "screens/MapPosition.h"

namespace {

SceneManager* instance = nullptr;

void replaceWith(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

SceneManager* SceneManager::getInstance() {
    if (!instance) {
        instance = new SceneManager();
    }
    return instance;
}

void SceneManager::resetForTests() {
    delete instance;
    instance = nullptr;
}

void SceneManager::showSelect() {
    showLoading();
    DataCenter* data = DataCenter::getInstance();
    if (data->getPlayTimes() < 1) {
        // showLevel() takes no argument and reads the level from DataCenter, so the number is
        // stored first.
        data->setPlayLevelID(1);
        showLevel();
        return;
    }
    replaceWithMap(nullptr, false);
}

void SceneManager::showLevel() {
    DataCenter* data = DataCenter::getInstance();
    const int level = data->getPlayLevelID();
    if (!MapPosition::isLevel(level)) {
        engine::log("SCENE: level %d is not a level of the game; nothing starts", level);
        return;
    }
    // Claimed only after the level number has passed, so a refused number does not use up the
    // frame's one change.
    if (!claimSceneChange()) {
        return;
    }
    engine::Layer* layer = createPlayLayer(*data->getLevelConfig(level));
    if (!layer) {
        // Nothing was replaced, so the claim is dropped and another request in the same frame can
        // still succeed.
        m_changeFrame.reset();
        return;
    }
    replaceWith(layer);
}

void SceneManager::showSelectWin() {
    showLoading();
    DataCenter* data = DataCenter::getInstance();
    const int level = data->getPlayLevelID();
    if (!MapPosition::isLevel(level)) {
        engine::log("SCENE: level %d is not a level of the game; the map opens where it likes",
                    level);
        replaceWithMap(nullptr, false);
        return;
    }
    // Must come before the code below, which asks for the position of level + 1.
    if (level == MapPosition::LEVEL_COUNT) {
        // The last level has no next one: the map shows it done, without a panel.
        const MapPosition last = MapPosition::ofLevel(MapPosition::LEVEL_COUNT);
        replaceWithMap(&last, false);
        return;
    }
    const MapPosition next = MapPosition::ofLevel(level + 1);
    // The level to play moves on only when the map was really put up. On a double tap after level
    // 5 the first call makes 6 the level to play; the second is refused in replaceWithMap() and
    // leaves it at 6 instead of going on to 7.
    if (replaceWithMap(&next, true)) {
        data->playNextLevel();
    }
}

void SceneManager::showQuitSelect() {
    showLoading();
    const MapPosition position = MapPosition::ofLevel(DataCenter::getInstance()->getPlayLevelID());
    replaceWithMap(&position, false);
}

void SceneManager::showBostter(BuyBostterListener* listener, _BUY_ITEM_TYPE type) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        engine::log("SCENE: no running scene for the booster shop (item %d, listener %s)",
                    static_cast<int>(type), listener ? "set" : "none");
        return;
    }
    LayerBuyBostter* shop = LayerBuyBostter::create();
    if (shop == nullptr) {
        return;
    }
    shop->setBuyItem(type);
    shop->setBuyBostterListener(listener);
    scene->addChild(shop, 0, LayerBuyBostter::kTag);
}

void SceneManager::showLoading() {
    if (m_soundsLoaded) {
        return;
    }
    AudioManager::getInstance()->loadMusic();
    m_soundsLoaded = true;
}

void SceneManager::stopLoading() {
    engine::Director::getInstance()->setNotificationNode(nullptr);
}

engine::Layer* SceneManager::createPlayLayer(const LevelConfig& config) {
    if (config.getPlayType() == PLAY_TYPE_LINE)
        return LayerBubbleLine::create();
    if (config.getPlayType() == PLAY_TYPE_STEER)
        return LayerBubbleSteer::create();
    engine::log("SCENE: no play layer for level %d (mode %d); staying", config.getLevelID(),
                static_cast<int>(config.getPlayType()));
    return nullptr;
}

bool SceneManager::replaceWithMap(const MapPosition* position, bool showInfoLevel) {
    if (!claimSceneChange()) {
        return false;
    }
    LayerSelectLevel* map = LayerSelectLevel::create();
    if (!map) {
        engine::log("SCENE: the level map could not be built; staying");
        m_changeFrame.reset();
        return false;
    }
    // Without a position the map keeps the scene and page it was created with.
    if (position) {
        map->setSceneID(position->scene);
        map->setPageID(position->page);
    }
    map->setShowInfoLevel(showInfoLevel);
    replaceWith(map);
    return true;
}

bool SceneManager::claimSceneChange() {
    const std::uint64_t frame = engine::Director::getInstance()->getTotalFrames();
    // An empty m_changeFrame means that no claim stands. A claim made in frame 120 refuses others
    // while the counter reads 120 and lapses by itself at 121, so a successful change needs no
    // reset.
    if (m_changeFrame && *m_changeFrame == frame) {
        engine::log("SCENE: a scene change is already on its way; this one is dropped");
        return false;
    }
    m_changeFrame = frame;
    return true;
}
