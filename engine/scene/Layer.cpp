#include "engine/scene/Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    return initAndAutorelease(new Layer());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

void Layer::setModal(bool modal) {
    modal_ = modal;
    updateBlocker();
}

void Layer::onEnter() {
    Node::onEnter();
    updateBlocker();
}

void Layer::onExit() {
    Node::onExit();
    updateBlocker();
}

// Registered while the layer is modal and running (cleanup drops it with the node's other
// listeners; entering again brings it back). The dispatcher offers it touches only while the
// layer is shown.
void Layer::updateBlocker() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    const bool wanted = modal_ && isRunning();
    if (!wanted) {
        if (blocker_ && blocker_->isRegistered())
            dispatcher->removeEventListener(blocker_.get());
        return;
    }
    if (!blocker_) {
        blocker_ = EventListenerTouchOneByOne::create();
        blocker_->setSwallowTouches(true);
        blocker_->onTouchBegan = [](Touch*, Event*) { return true; };
    }
    if (!blocker_->isRegistered())
        dispatcher->addEventListenerWithSceneGraphPriority(blocker_.get(), this);
}

}  // namespace engine
