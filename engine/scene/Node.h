#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

class Action;
class DamageRegion;
class Renderer;

// Runs init() on a freshly allocated object and hands it to the autorelease pool; a failed
// init releases it and gives null. Typical use: `return initAndAutorelease(new MyLayer());`.
template <typename T>
T* initAndAutorelease(T* object) {
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    if (object)
        object->release();
    return nullptr;
}

// The element of the scene graph. Positions are in the parent's space (origin lower left, y up);
// the node's anchor point (a fraction of its content size) lands on its position.
// A parent retains its children. Actions and callbacks started while the node is not in the
// running scene wait (paused) until it enters.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    // Nodes alive right now, in the scene graph or not.
    static long getLiveCount() { return liveCount_; }
    // The build step; false means the node is unusable and create() returns null.
    virtual bool init();

    // Called when the node joins / leaves the running scene; they recurse into the children.
    // Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // --- hierarchy ---
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // Children ordered by local z-order, then by order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    // Direct children only; the first match in drawing order.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    // Removing with cleanup stops the actions, callbacks and touch listeners of the child and
    // of all its descendants. Careful: the child may be deleted by the call if nobody else
    // retains it.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);

    // --- geometry ---
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor point in the node's own points (anchor fraction times content size).
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // getScale() is meaningful when both scales are equal; it returns the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance ---
    // Every setter of a drawn property tells the director that the picture changed (see
    // Director); setting the value a node already has changes nothing.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // 0..255; multiplied down the tree when drawn.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- transforms ---
    // The content rectangle (0, 0, content size) mapped into the parent's space, axis aligned.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;

    // --- actions (through the director's ActionManager) ---
    // Returns the action; it is retained while it runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks (through the director's Scheduler), keyed by (this, key) ---
    // Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key);
    // Every `interval` seconds, forever.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // First after `delay` (or `interval` when delay is 0), then every `interval`;
    // runs repeat + 1 times (Scheduler::kRepeatForever for ever).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Stops actions, callbacks and touch listeners of this node and all descendants.
    virtual void cleanup();
    // A modal node, while it is shown, keeps touches and keys from everything drawn below it
    // (layers and widgets can be made modal).
    virtual bool isModal() const { return false; }

    // --- drawing ---
    // Visits children with negative z first, then draws itself, then the rest. An invisible
    // node skips its whole subtree; a node whose draw rectangle lies wholly outside what the
    // renderer shows is not drawn (its children are still visited).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity);
    // Draws this node alone; a no-op for a plain Node. `opacity` already includes the parents'.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity);
    // Where draw() paints, in the node's own space: the content rectangle unless a kind draws
    // beyond it.
    virtual Rect getDrawRect() const;

    // --- damage (kept for the director while its renderer keeps frames) ---
    // Union of where this node and its subtree were drawn in the last frame drawn, in the world.
    Rect getDrawnBounds() const;
    // After a frame's changes, before it is drawn: every node of the subtree that changed since
    // the last frame drawn (or every node, with `all`) records where it draws now, and that
    // subtree's rectangle goes into `damage`.
    void collectDamage(DamageRegion& damage, bool all);

protected:
    Node();
    ~Node() override;

    // Tells the director that what this node draws changed (before or after the change: the
    // damage is where the node was last drawn and where it draws at the end of the frame); for
    // kinds with drawn state of their own (a sprite's frame, a label's text).
    void pictureChanged();
    // Sets a drawn field; a new value tells the director.
    template <typename T>
    void setDrawn(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        pictureChanged();
    }

    // Children in drawing order, sorted on demand.
    void sortChildren() const;
    void markTransformDirty() {
        transformDirty_ = true;
        pictureChanged();
    }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    // Records where each node of the subtree draws now (nothing for what is hidden) and returns
    // their union.
    Rect recordDrawnRects(const AffineTransform& parentToWorld, bool shown);
    void collectDamage(DamageRegion& damage, const AffineTransform& parentToWorld, bool all);

    static inline long liveCount_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    std::uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    bool running_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    // Where draw() painted in the last frame drawn (world), and the director's damage stamp of
    // the frame in which this node last changed.
    Rect drawnRect_;
    std::uint64_t damageStamp_ = 0;
};

}  // namespace engine
