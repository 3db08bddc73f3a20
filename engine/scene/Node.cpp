/*
 * Keeps the tree of nodes, their place in the world and the record of where each was drawn. Adding
 * and removing children drives the enter, exit and cleanup hooks, and running_ decides whether new
 * actions and callbacks start paused. Setters of drawn properties end in pictureChanged(), which
 * reports where the subtree was last drawn; before the next frame collectDamage() adds where it
 * draws now. Both rely on damageStamp_ matching the director's stamp to tell what changed in this
 * frame. Child order and the node's transform are worked out lazily, when first asked for after a
 * change.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/DamageRegion.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {

// Arrival stamps break ties between children of equal z-order; one counter for all nodes.
std::uint64_t nextArrival = 1;

// The union of two rectangles, either of which may be empty.
Rect unite(const Rect& a, const Rect& b) {
    // The empty side is left out altogether, so a hidden node's default rectangle does not stretch
    // the union towards its own corner.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.unionWithRect(b);
}

}  // namespace

Node::Node() {
    ++liveCount_;
}

Node::~Node() {
    --liveCount_;
    for (Node* child : children_) {
        // The link is cut before the release: a child retained elsewhere outlives this node, and
        // its walks up through parent_ would otherwise reach freed memory.
        child->parent_ = nullptr;
        child->release();
    }
    // A node can die with listeners attached when it was never cleaned up.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

// The first change of a frame to a node drawn on screen damages where its subtree was drawn;
// where it draws now is collected before the frame is drawn. A node under one that changed
// already is covered by it.
void Node::pictureChanged() {
    Director* director = Director::getInstance();
    // Said even for a node outside the running scene. With a renderer that keeps frames such a
    // change adds no damage, and drawFrame() returns before drawing if there is no other.
    director->setPictureChanged();
    if (!running_ || !director->tracksDamage())
        return;
    const std::uint64_t stamp = director->getDamageStamp();
    // The walk starts at the node itself, so a second change in the same frame ends here at once.
    // With the director at stamp 7, setPosition() marks the node 7 and adds its bounds; a
    // following setScale() finds the 7 and adds nothing.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->damageStamp_ == stamp)
            return;
    }
    damageStamp_ = stamp;
    director->addDamage(getDrawnBounds());
}

// Reads stored rectangles and no current transform or visibility, so a node just moved or hidden
// still reports its old place.
Rect Node::getDrawnBounds() const {
    Rect bounds = drawnRect_;
    for (const Node* child : children_) bounds = unite(bounds, child->getDrawnBounds());
    return bounds;
}

Rect Node::recordDrawnRects(const AffineTransform& parentToWorld, bool shown) {
    shown = shown && visible_;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    drawnRect_ = shown ? toWorld.applyToRect(getDrawRect()) : Rect();
    Rect bounds = drawnRect_;
    // Hidden subtrees are walked too, to empty their rectangles; otherwise they would keep
    // reporting a place where they are no longer drawn.
    for (Node* child : children_) bounds = unite(bounds, child->recordDrawnRects(toWorld, shown));
    return bounds;
}

void Node::collectDamage(DamageRegion& damage, bool all) {
    collectDamage(damage, AffineTransform::identity(), all);
}

void Node::collectDamage(DamageRegion& damage, const AffineTransform& parentToWorld, bool all) {
    if (all || damageStamp_ == Director::getInstance()->getDamageStamp()) {
        // The whole subtree is recorded anew, since a changed transform or visibility here moves
        // or hides the descendants as well. Passing true is right because the walk gets this far
        // only through visible ancestors.
        damage.add(recordDrawnRects(parentToWorld, true));
        return;
    }
    // What is hidden and did not change draws nothing, before or now.
    if (!visible_)
        return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // The flag is false because a call with `all` has already recorded the whole subtree above.
    // Sorting is not needed, as a union does not depend on order.
    for (Node* child : children_) child->collectDamage(damage, toWorld, false);
}

Node* Node::create() {
    return initAndAutorelease(new Node());
}

bool Node::init() {
    return true;
}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their hooks is entered by
    // insertChild() straight away.
    running_ = true;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
    // A copy: an onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // All are retained before the first hook runs, since any hook may release a sibling further on
    // in the copy.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that an earlier hook removed or that has entered already, so onEnter does
        // not run twice.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
        child->release();
    }
}

// Leaves in the reverse order of onEnter(): children first, then this node. Actions and callbacks
// are paused and not removed, so a node taken out without cleanup goes on with them when it enters
// again.
void Node::onExit() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_)
            child->onExit();
        child->release();
    }
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
    // Stays true through the children's hooks. What they start on this node starts unpaused, and
    // the two pauses above then catch it.
    running_ = false;
}

void Node::addChild(Node* child) {
    // Keeps the z-order the child was given earlier by setLocalZOrder(). A null child is passed on
    // so that the next overload logs it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("NODE: addChild with a null child to \"%s\"", name_.c_str());
        return;
    }
    if (child->parent_) {
        log("NODE: \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    if (child == this) {
        log("NODE: \"%s\" cannot be its own child", name_.c_str());
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child)
        child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This reference belongs to children_; detachChild() or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival++;
    child->transformDirty_ = true;
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes after the linking, so the hook can use getParent() and find the child among its
    // siblings.
    if (running_)
        child->onEnter();
    // Nothing of it was drawn here before: it damages only where it draws at the frame's end.
    Director* director = Director::getInstance();
    director->setPictureChanged();
    // Stamped directly, as pictureChanged() would also damage the place where the child was drawn
    // under an earlier parent. The stamp makes collectDamage() record the whole new subtree.
    child->damageStamp_ = director->getDamageStamp();
}

// The reference is to the live list: adding, removing or re-sorting children while looping over it
// breaks the loop. Code that calls hooks therefore works on a copy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenDirty_)
        return;
    // Arrival numbers differ between siblings, so the order is fixed although std::sort is not
    // stable. Children with z-order and arrival (0, 9), (-1, 12) and (0, 5) come out as 12, 5, 9.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByName(const std::string& name) const {
    // Children that were never named have an empty name, so without this test an empty search
    // would find the first of them.
    if (name.empty())
        return nullptr;
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    // Compares pointers alone, so asking to remove a node that is not a child here does nothing.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Where it was drawn is damaged while it still counts as shown.
    child->pictureChanged();
    // Keep the child alive through its exit hooks even if they drop other references.
    child->retain();
    // Both hooks run while parent_ is still set, so they can reach the parent. Without cleanup the
    // child's actions and callbacks stay behind, paused.
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // The hooks may have moved things around; look again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a hook has already removed the child, the list's reference is gone, and releasing it
    // again here would be one release too many.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    // Gives back the retain from above; the child may be deleted here, so nothing may use it
    // afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Looks at the live list on each round, so children that a hook adds or removes meanwhile are
    // dealt with too.
    while (!children_.empty()) {
        detachChild(children_.back(), cleanup);
    }
}

void Node::setPosition(Vec2 position) {
    if (position == position_)
        return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_)
        return;
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

// The anchor is a fraction of this size, so the transform changes with it. With an anchor of 0.5,
// an unscaled and unrotated node growing from 100 to 200 wide has its left edge move 50 to the
// left.
void Node::setContentSize(const Size& size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == scaleX_ && scaleY == scaleY_)
        return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    setDrawn(visible_, visible);
}

void Node::setOpacity(std::uint8_t opacity) {
    setDrawn(opacity_, opacity);
}

void Node::setColor(const Color3B& color) {
    setDrawn(color_, color);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    localZOrder_ = z;
    // Without a parent there is nothing to sort or redraw; the value waits for addChild(child).
    if (parent_) {
        // A re-ordered child goes after its new equals, as if it had just arrived.
        orderOfArrival_ = nextArrival++;
        // The list is only marked here and sorted when next read in order, so many changes in one
        // frame cost one sort.
        parent_->childrenDirty_ = true;
        pictureChanged();
    }
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // Rotation is clockwise on screen, that is negative in the y-up space.
        float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        float cosine = std::cos(radians);
        float sine = std::sin(radians);
        AffineTransform t;
        t.a = cosine * scaleX_;
        t.b = sine * scaleX_;
        t.c = -sine * scaleY_;
        t.d = cosine * scaleY_;
        Vec2 anchor = getAnchorPointInPoints();
        // Chosen so that the anchor lands on the position after scaling and rotating. For a 100 x
        // 50 node at (200, 100), anchor (0.5, 0.5), turned by 90 degrees: a = 0, b = -1, c = 1, d
        // = 0, the anchor is (50, 25), so tx = 200 - 25 = 175 and ty = 100 + 50 = 150.
        t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

// Walks up to the top on each call, putting every parent in front of what was gathered so far. For
// a node outside the scene, "world" is the space of its topmost ancestor.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // A scale of 0 on the node or an ancestor flattens the space, and there is then no true
    // inverse to convert with.
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

// Covers this node's content and not its children. A 100 x 50 node turned by 90 degrees gives a
// box 50 wide and 100 high.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("NODE: runAction with a null action on \"%s\"", name_.c_str());
        return nullptr;
    }
    // Outside the running scene the action starts paused, and onEnter() resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Found by the action alone, without naming this node, unlike the calls by tag.
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    // An interval of 0 means every frame.
    schedule(std::move(callback), 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // The other overloads and scheduleOnce() end here, so this is where a callback of a node that
    // is not running is made to wait for onEnter().
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                      delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means one run, as a callback runs repeat + 1 times.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

// Leaves running_ and the tree as they are; onExit() and detachChild() see to those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children = children_;
    // Retained because an override of cleanup(), or the release of something a callback held, may
    // drop a sibling.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        child->cleanup();
        child->release();
    }
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                 std::uint8_t parentOpacity) {
    if (!visible_)
        return;
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // Widened before multiplying, as the product does not fit 8 bits: 128 under a parent at 128
    // gives 16384 / 255 = 64. A result of 0 does not stop the walk.
    auto opacity = static_cast<std::uint8_t>(static_cast<unsigned>(opacity_) * parentOpacity / 255);
    sortChildren();
    // A draw should not change the tree; the bounds checks keep a careless one from overrunning.
    std::size_t count = children_.size();
    std::size_t i = 0;
    // Stops at the first child with z-order 0 or more, and the second loop goes on from the same
    // index. Children at -1, 0 and 2 give the order -1, this node, 0, 2.
    for (; i < count && i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld, opacity);
    }
    if (renderer.mayShow(toWorld.applyToRect(getDrawRect())))
        draw(renderer, toWorld, opacity);
    for (; i < count && i < children_.size(); ++i) {
        children_[i]->visit(renderer, toWorld, opacity);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

// Used both to skip nodes out of view and to record damage. A kind that paints beyond its content
// must return the larger rectangle, or the part outside can be left undrawn or stay on screen
// after a move.
Rect Node::getDrawRect() const {
    return Rect(0, 0, contentSize_.width, contentSize_.height);
}

}  // namespace engine
