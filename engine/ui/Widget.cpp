/*
 * Connects a scene node to touch input. updateListener() keeps one listener registered while the
 * node is running and is touch-enabled or modal; the dispatcher then calls the onTouch methods,
 * which set the highlight and pass events to the callback through notify(). A touch claimed merely
 * because the widget is modal sets swallowing_, which silences the rest of that touch. Enabled and
 * visible states are looked up when a touch begins, so changing them needs no new registration.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare `this`, so it must be out of the dispatcher before the
    // widget goes.
    unregisterListener();
}

Widget* Widget::create() {
    return initAndAutorelease(new Widget());
}

bool Widget::init() {
    return Node::init();
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

void Widget::onExit() {
    // Not done through updateListener(), which goes by isRunning() while Node::onExit() has yet to
    // run.
    unregisterListener();
    setHighlighted(false);
    Node::onExit();
}

void Widget::cleanup() {
    unregisterListener();
    Node::cleanup();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (!enabled)
        setHighlighted(false);
    updateListener();
}

void Widget::setModal(bool modal) {
    modal_ = modal;
    updateListener();
}

// Enabled, bright and highlighted pick a button's look.
void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Written directly, as the pictureChanged() below serves both changes.
    if (!enabled)
        highlighted_ = false;
    pictureChanged();
}

void Widget::setBright(bool bright) {
    setDrawn(bright_, bright);
}

void Widget::setHighlighted(bool highlighted) {
    setDrawn(highlighted_, highlighted);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    adaptSize_ = ignore;
    adaptToPicture();
}

void Widget::adaptToPicture() {
    if (!adaptSize_)
        return;
    if (auto size = getPictureSize())
        setContentSize(*size);
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A widget squashed flat (scaled to 0 as a dialog's jump-in starts) covers nothing.
    const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // A matrix with det 0 has no inverse, and one that is NaN or infinite would give a meaningless
    // point.
    if (det == 0.0f || !std::isfinite(det))
        return false;
    const Size& size = getContentSize();
    // Testing in the widget's own space allows for rotation and scale: with its lower left corner
    // at the origin and a scale of 2, a 100 by 40 widget maps (150, 60) to (75, 30), which is
    // inside.
    return Rect(0, 0, size.width, size.height).containsPoint(toWorld.inverse().apply(worldPoint));
}

bool Widget::isInteractive() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled())
            return false;
    }
    return true;
}

void Widget::updateListener() {
    if (!(touchEnabled_ || modal_) || !isRunning()) {
        unregisterListener();
        return;
    }
    // Made once and kept after unregistering, so entering the scene again registers the same one.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    swallowing_ = false;
    if (touchEnabled_ && isInteractive() && hitTest(touch->getLocation())) {
        setHighlighted(true);
        notify(TouchEventType::BEGAN);
        return true;
    }
    // The dispatcher asks only while the widget is shown, so a modal one takes the rest.
    swallowing_ = modal_;
    return swallowing_;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (swallowing_)
        return;
    setHighlighted(hitTest(touch->getLocation()));
    notify(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (swallowing_) {
        swallowing_ = false;
        return;
    }
    setHighlighted(false);
    // notify() comes last: the handler may drop the last reference to the widget, so no member may
    // be used after it.
    notify(hitTest(touch->getLocation()) ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    if (swallowing_) {
        swallowing_ = false;
        return;
    }
    setHighlighted(false);
    notify(TouchEventType::CANCELED);
}

void Widget::press() {
    // Spans both calls, as the BEGAN handler may remove the widget before ENDED is sent.
    RefPtr<Widget> keepAlive(this);
    notify(TouchEventType::BEGAN);
    notify(TouchEventType::ENDED);
}

void Widget::notify(TouchEventType type) {
    if (!touchCallback_)
        return;
    // The handler may remove this widget (a dialog closing itself), so keep it alive until
    // the handler returns.
    RefPtr<Widget> keepAlive(this);
    // A copy, because the handler may call addTouchEventListener() and so replace the stored
    // function while it runs.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

}  // namespace engine::ui
