/*
 * Turns scene changes, input, callbacks and actions into frames, one per step(). A new scene is
 * noted as pending and swapped in by the next step(), while a notification node enters and leaves
 * at once. Changes made on the way set needsDrawing_ and gather in damage_, and step() passes them
 * to drawFrame(). That either draws everything once or, when the renderer keeps frames, has the
 * nodes complete the damage and runs drawScene() once for each merged rectangle.
 */
#include "engine/scene/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the director.
    static Director* director = new Director();
    return director;
}

// These live as long as the director, which is never destroyed, so the destructor does not delete
// them.
Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {}

void Director::setView(View* view) {
    view_ = view;
    setNeedsDrawing();
}

// Layer::init() copies this size once, so a layer created before a view is set starts out empty
// and does not follow a later view.
Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::runWithScene(Scene* scene) {
    if (runningScene_ || pendingScene_) {
        log("DIRECTOR: runWithScene while a scene runs; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: replaceScene with a null scene ignored");
        return;
    }
    // A second call before the next step() replaces the first: that scene is dropped without ever
    // entering.
    pendingScene_ = scene;
}

void Director::setNotificationNode(Node* node) {
    // The old node leaves while notificationNode_ still holds it, so it is alive during its hooks.
    // Setting the same node again therefore ends its actions and callbacks and enters it afresh.
    if (notificationNode_ && notificationNode_->isRunning()) {
        notificationNode_->onExit();
        notificationNode_->cleanup();
    }
    notificationNode_ = node;
    if (notificationNode_ && !notificationNode_->isRunning())
        notificationNode_->onEnter();
    setNeedsDrawing();
}

void Director::step(float dt) {
    scheduler_->beginFrame();
    actionManager_->beginFrame();
    if (pendingScene_) {
        RefPtr<Scene> incoming = pendingScene_;
        // Emptied before the hooks run, so a replaceScene() from onExit or onEnter stays pending
        // for the next frame.
        pendingScene_.reset();
        if (runningScene_) {
            RefPtr<Scene> outgoing = runningScene_;
            outgoing->onExit();
            outgoing->cleanup();
        }
        // Until here getRunningScene() gives the outgoing scene, also inside its exit hooks.
        runningScene_ = incoming;
        if (!incoming->isRunning())
            incoming->onEnter();
        setNeedsDrawing();
    }
    eventDispatcher_->dispatchQueuedInput();
    scheduler_->update(dt);
    actionManager_->update(dt);
    // Cleared first: a change made while drawing belongs to the next frame.
    const bool draw = needsDrawing_ && renderer_;
    needsDrawing_ = false;
    // Without a renderer the damage is thrown away, or rectangles would pile up; setRenderer()
    // asks for a full frame anyway.
    if (draw)
        drawFrame();
    else if (!renderer_)
        damage_.clear();
    AutoreleasePool::getInstance().clear();
    ++totalFrames_;
}

void Director::drawFrame() {
    if (!renderer_->keepsFrames()) {
        damage_.clear();
        lastDamage_ = DamageRegion::Merged{true, {}};
    } else {
        const bool all = damage_.isFull();
        if (runningScene_)
            runningScene_->collectDamage(damage_, all);
        if (notificationNode_)
            notificationNode_->collectDamage(damage_, all);
        // Nodes compare their own stamp with this one, so raising it makes them all count as
        // unchanged without a walk over the tree. It comes after the collecting, which needs the
        // old value, and before the drawing, whose changes belong to the next frame.
        ++damageStamp_;
        lastDamage_ = damage_.take(Rect(getVisibleOrigin(), getVisibleSize()));
        // Changes wholly off screen draw nothing.
        if (!lastDamage_.full && lastDamage_.rects.empty())
            return;
    }
    if (lastDamage_.full) {
        renderer_->beginDrawing();
        drawScene(*renderer_);
    } else {
        renderer_->beginDamagedDrawing(lastDamage_.rects);
        // The tree is walked once per rectangle, so a node's draw() can run several times in one
        // frame.
        for (std::size_t i = 0; i < lastDamage_.rects.size(); ++i) {
            renderer_->beginArea(i);
            drawScene(*renderer_);
        }
    }
    renderer_->endDrawing();
    ++drawnFrames_;
}

void Director::drawScene(Renderer& renderer) {
    if (runningScene_)
        runningScene_->visit(renderer, AffineTransform::identity(), 255);
    if (notificationNode_)
        notificationNode_->visit(renderer, AffineTransform::identity(), 255);
}

void Director::reset() {
    pendingScene_.reset();
    if (runningScene_) {
        RefPtr<Scene> outgoing = runningScene_;
        // Unlike in step(), the hooks below already see no running scene.
        runningScene_.reset();
        if (outgoing->isRunning())
            outgoing->onExit();
        outgoing->cleanup();
    }
    setNotificationNode(nullptr);
    eventDispatcher_->clearQueuedInput();
    eventDispatcher_->removeAllEventListeners();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    view_.reset();
    renderer_ = nullptr;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    ending_ = false;
    needsDrawing_ = true;
    // Drops the full damage that setNotificationNode() has just added. damageStamp_ is not
    // restarted, since a node that outlives the reset keeps its old stamp and could match a count
    // begun again.
    damage_.clear();
    lastDamage_ = DamageRegion::Merged{};
    totalFrames_ = 0;
    drawnFrames_ = 0;
    // Draining can release the last references to nodes whose destructors autorelease
    // nothing further, but loop in case they do.
    for (int round = 0; round < 8 && AutoreleasePool::getInstance().size() > 0; ++round) {
        AutoreleasePool::getInstance().clear();
    }
}

}  // namespace engine
