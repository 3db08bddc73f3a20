/*
 * Turns a FixtureLevel into level text, plays it in a real play layer and drives that layer with
 * simulated touches. The level and the optional record go into the key-value store, the game
 * launches, and the new layer is put in a scene and run. The helpers then work through board_,
 * which points at the same layer as line_ or wheel_, so they need a successful play() or
 * playWheel() first. Board points become world points before they are sent as touches.
 */
#include "PlayLayerTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"

namespace {

std::string levelText(const FixtureLevel& level) {
    std::ostringstream text;
    // The shot count is written ten higher than the fixture gives it: shots = 5 goes out as 15,
    // and the level then plays with five.
    text << "{\"id\":" << level.id << ",\"maxUseBubble\":" << level.shots + 10
         << ",\"maxScore\":" << level.maxScore << ",\"winWay\":" << level.winWay
         << ",\"playType\":1,\"bubbles\":[";
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        text << (r ? "," : "") << "[";
        for (std::size_t c = 0; c < level.rows[r].size(); ++c)
            text << (c ? "," : "") << level.rows[r][c];
        text << "]";
    }
    text << "]";
    if (!level.shooters.empty()) {
        text << ",\"appointbubbles\":[";
        for (std::size_t i = 0; i < level.shooters.size(); ++i)
            text << (i ? "," : "") << level.shooters[i];
        text << "]";
    }
    text << "}";
    return text.str();
}

}  // namespace

std::string PlayLayerTest::saveRecord(int currentLevel, int coins, int lives) {
    return "{\"currentLevel\":" + std::to_string(currentLevel) +
           ",\"coinNum\":" + std::to_string(coins) + ",\"lifeNum\":" + std::to_string(lives) + "}";
}

void PlayLayerTest::TearDown() {
    board_ = nullptr;
    line_ = nullptr;
    wheel_ = nullptr;
    GameTest::TearDown();
}

LayerBubbleLine* PlayLayerTest::play(const FixtureLevel& level) {
    return play(level, "");
}

LayerBubbleLine* PlayLayerTest::play(const FixtureLevel& level, const std::string& save) {
    line_ = start<LayerBubbleLine>(level, save);
    return line_;
}

LayerBubbleSteer* PlayLayerTest::playWheel(const FixtureLevel& level, const std::string& save) {
    wheel_ = start<LayerBubbleSteer>(level, save);
    return wheel_;
}

// Returns null when create() does, and board_ is then null too, so a test has to check the result
// before it uses the helpers.
template <typename Layer>
Layer* PlayLayerTest::start(const FixtureLevel& level, const std::string& save) {
    auto& store = engine::KeyValueStore::getInstance();
    store.setStringForKey("LEVELCONFIG" + std::to_string(level.id), levelText(level));
    if (!save.empty())
        store.setStringForKey("BUBBLE_DATA", save);
    launch();
    // The sounds load the first time a screen shows the loading panel.
    SceneManager::getInstance()->showLoading();
    DataCenter* data = DataCenter::getInstance();
    // create() takes no arguments, so the level to play is handed over through the data centre and
    // has to be set first.
    data->setPlayLevelID(level.id);
    if (level.maxScore != 0)
        data->getLevelConfig(level.id)->setMaxScore(level.maxScore);
    Layer* layer = Layer::create();
    board_ = layer;
    if (layer == nullptr)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    runScene(scene);
    return layer;
}

engine::Vec2 PlayLayerTest::toWorld(engine::Vec2 boardPoint) const {
    return board_->getBoardPanel()->convertToWorldSpace(boardPoint);
}

engine::Vec2 PlayLayerTest::cannonPosition() const {
    return findNode(board_->getBoardPanel(), "Image_cannon")->getPosition();
}

// At 60 degrees the offset from the cannon is about (150, 260); 90 degrees is straight up.
engine::Vec2 PlayLayerTest::aimPoint(double degrees) const {
    const double a = degrees * std::numbers::pi / 180.0;
    return cannonPosition() + engine::Vec2(static_cast<float>(300 * std::cos(a)),
                                           static_cast<float>(300 * std::sin(a)));
}

void PlayLayerTest::touchAt(engine::Vec2 boardPoint) {
    touchBegan(toWorld(boardPoint));
    step();
    touchEnded(toWorld(boardPoint));
    step();
}

void PlayLayerTest::aimAtCell(Pos cell) {
    touchBegan(toWorld(board_->getMarixBubblePosition(cell)));
    step();
}

// The ASSERT leaves this helper only: on a wrong landing cell the touch stays down, no shot is
// released, and the calling test runs on.
void PlayLayerTest::shootInto(Pos target) {
    aimAtCell(target);
    ASSERT_EQ(board_->getLandingCell(), target);
    touchEnded(toWorld(board_->getMarixBubblePosition(target)));
    step();
    settle();
}

void PlayLayerTest::settle() {
    for (int i = 0; i < 1200; ++i) {
        const _GAME_STATUS status = board_->getGameStatus();
        // While the offer of more shots is open the status stays SHOOTING, so an open save layer
        // has to end the wait as well. Reaching the limit of 1200 frames reports nothing; the
        // caller checks the status.
        if (status == GAME_STATUS_READY || status == GAME_STATUS_WON ||
            status == GAME_STATUS_FAILED ||
            (status == GAME_STATUS_SHOOTING && board_->getSaveLayer() != nullptr))
            break;
        step();
    }
}

int PlayLayerTest::typeAt(int levelRow, int levelColumn) const {
    const BBubble* b = board_->bubbleAt(board_rules::fromLevelCell(levelRow, levelColumn));
    return b ? b->getBubbleType() : 0;
}

engine::Vec2 PlayLayerTest::centreOf(engine::Node* node) {
    return node->convertToWorldSpace(
        {node->getContentSize().width / 2, node->getContentSize().height / 2});
}

void PlayLayerTest::tapBooster(const char* panelAndButton) {
    tap(centreOf(findNode(game(), std::string("Panel_bottom/") + panelAndButton)));
}
