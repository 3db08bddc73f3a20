/*
 * Plants a save record in the key-value store, starts the game on it and reads or touches the
 * level map it shows. Each lookup goes through map(), which asks the running scene anew, so no
 * pointer to the layer is kept between calls. Input goes the other way: a level number becomes an
 * item, the item a world point and the point a tap.
 */
#include "MapFixture.h"

#include <algorithm>

#include "app/SceneManager.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "screens/LayerSelectLevel.h"

void MapFixture::TearDown() {
    // The override is set on engine::Device itself, not on this fixture, so it would outlast the
    // test.
    engine::Device::clearClockOverride();
    GameTest::TearDown();
}

std::string MapFixture::recordText(const Record& r) {
    std::string levels;
    for (const auto& [level, stars] : r.stars) {
        // The comma goes before each entry but the first: {1,3} and {2,1} give two objects with
        // one comma between them, and no stars give an empty array.
        if (!levels.empty()) {
            levels += ",";
        }
        levels += engine::format(
            "{\"levelID\":%d,\"playTimes\":1,\"maxScore\":100,\"starNum\":%d,\"winTimes\":1,"
            "\"lostTimes\":0,\"tryTimes\":1,\"useBubble\":10}",
            level, stars);
    }
    return engine::format(
        "{\"currentLevel\":%d,\"coinNum\":%lu,\"lifeNum\":%d,\"lastRecoverIndex\":%d,"
        "\"lastGetLifeTime\":%ld,\"musicOn\":1,\"effectOn\":1,\"playTimes\":%d,"
        "\"bAddBubbleCount\":3,\"bThreeExchangeCount\":5,\"bColorfulCount\":5,\"levels\":[%s]}",
        r.currentLevel, r.coins, r.lives, r.lastRecoverIndex, r.lastGetLifeTime, r.playTimes,
        levels.c_str());
}

void MapFixture::openMap(const Record& record) {
    // Stored before launch(), so the game finds the record when it starts.
    engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", recordText(record));
    launch();
    SceneManager::getInstance()->showSelect();
    step(1);
}

void MapFixture::launchFresh() {
    launch();
}

LayerSelectLevel* MapFixture::map() const {
    engine::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    // Another scene's first child fails the cast and gives null, so callers can test which screen
    // is up.
    return dynamic_cast<LayerSelectLevel*>(scene->getChildren().front());
}

engine::Node* MapFixture::mapNode(const std::string& path) const {
    LayerSelectLevel* layer = map();
    if (!layer || layer->getChildren().empty()) {
        return nullptr;
    }
    // The path starts below the layer's first child, not at the layer.
    return findNode(layer->getChildren().front(), path);
}

engine::ui::ImageView* MapFixture::levelItem(int level) const {
    LayerSelectLevel* layer = map();
    if (!layer) {
        return nullptr;
    }
    // Items are grouped by scene and page, but the caller knows only the level number, so each
    // page is searched.
    for (const auto& [scene, pages] : layer->getLevelItems()) {
        for (const auto& [page, items] : pages) {
            auto found = items.find(level);
            if (found != items.end()) {
                return found->second;
            }
        }
    }
    return nullptr;
}

engine::Node* MapFixture::infoNode(const std::string& path) const {
    LayerSelectLevel* layer = map();
    return layer ? findNode(layer->getInfoRoot(), path) : nullptr;
}

bool MapFixture::infoShown() const {
    LayerSelectLevel* layer = map();
    return layer && layer->getInfoRoot() && layer->getInfoRoot()->isVisible();
}

engine::Vec2 MapFixture::centreOf(const engine::Node* node) {
    // Half the size is the centre in the node's own coordinates: 58 x 58 gives (29, 29) before the
    // conversion.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void MapFixture::tapLevel(int level) {
    engine::ui::ImageView* item = levelItem(level);
    // A fatal assertion leaves this helper only; the calling test runs on without a tap.
    ASSERT_NE(item, nullptr) << "level " << level;
    tapNode(item);
}

void MapFixture::drag(engine::Vec2 from, engine::Vec2 to) {
    touchBegan(from);
    step(1);
    // From (0, 0) to (100, 0) there is one move, to (50, 0), and the release comes at (100, 0).
    // Each touch event gets a frame of its own.
    touchMoved((from + to) * 0.5f);
    step(1);
    touchEnded(to);
    step(1);
}

std::string MapFixture::frameOf(const engine::Sprite* sprite) {
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
}

std::size_t MapFixture::clicks() {
    const auto played = audio().effectsPlayed();
    return static_cast<std::size_t>(
        std::count(played.begin(), played.end(), "music/MenuClick.mp3"));
}
