#include "DialogTest.h"

#include "engine/scene/Scene.h"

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
