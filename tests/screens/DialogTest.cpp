/*
 * Shared steps for dialog tests: they set up a host layer in a running scene, tap nodes at their
 * world position, and read results back from the recorded sounds, the player data and the scene
 * tree. The game must be launched before the others are used.
 */
#include "DialogTest.h"

#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "screens/LayerSelectLevel.h"

engine::Layer* DialogTest::launchWithHost() {
    launch();
    auto* scene = engine::Scene::create();
    auto* host = engine::Layer::create();
    scene->addChild(host);
    runScene(scene);
    return host;
}

engine::Vec2 DialogTest::worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void DialogTest::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldCentre(node));
}

int DialogTest::clicks() {
    int n = 0;
    for (const std::string& path : audio().effectsPlayed()) {
        n += path == "music/MenuClick.mp3" ? 1 : 0;
    }
    return n;
}

void DialogTest::addBoardBelow(engine::Layer* host) {
    auto* board = engine::ui::Widget::create();
    board->setContentSize(host->getContentSize());
    board->setTouchEnabled(true);
    // Counts every event the widget receives, so one tap can add more than one; compare with zero
    // rather than with a number of taps.
    board->addTouchEventListener(
        [this](engine::Ref*, engine::ui::Widget::TouchEventType) { ++touchesBelow_; });
    host->addChild(board, -1);
}

void DialogTest::tapAroundTheDialog() {
    for (const engine::Vec2 point : {engine::Vec2(10, 10), engine::Vec2(630, 1126),
                                     engine::Vec2(320, 40), engine::Vec2(320, 1100)}) {
        tap(point);
    }
}

int DialogTest::levelStarts(int level) {
    const LevelData* record = DataCenter::getInstance()->findLevelData(level);
    // A level without a record counts as never started.
    return record ? record->playTimes : 0;
}

LayerSelectLevel* DialogTest::runningMap() const {
    engine::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    // Only the scene's first child is examined, so a map placed behind another child is not found.
    return dynamic_cast<LayerSelectLevel*>(scene->getChildren().front());
}
