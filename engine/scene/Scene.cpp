/*
 * Gives a new scene the director's visible size, read once during init.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return initAndAutorelease(new Scene());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

}  // namespace engine
