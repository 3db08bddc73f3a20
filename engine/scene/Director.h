#pragma once

#include <cstdint>

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/DamageRegion.h"
#include "engine/scene/Renderer.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;
class View;

// Holds the running scene and drives frames. getInstance() returns a pointer (never null, never
// destroyed). One frame, step(dt), does in this order: swap in a pending scene (old onExit +
// cleanup, new onEnter); deliver queued touches and keys; run scheduled callbacks; step actions;
// draw into the renderer, if one is set and the picture changed (scene, then the notification
// node); drain the autorelease pool. step() always runs when called: back ends simply do not call
// it while !isAnimating().
//
// Drawing costs what changes: the director keeps a "needs drawing" state that every change of
// what is drawn sets (every engine setter of a drawn property, children added or removed, a
// particle system with particles, a scene swap, the overlay, the view's size, a new renderer,
// the window's expose through setNeedsDrawing()). Actions and timelines change nodes through
// those setters. A frame that starts with nothing set and sets nothing runs its logic and
// neither draws nor presents. Screenshots (drawScene) always draw.
//
// With a renderer that keeps frames (drawing in software), a frame draws only where the picture
// changed: each node that changed damages where its subtree was drawn in the last frame drawn and
// where it draws now (Node::pictureChanged); the damage is merged into a few rectangles and the
// scene is drawn clipped to each. A scene swap, the overlay, the view's size, a new renderer and
// setNeedsDrawing() (an expose) damage everything, and so does a change covering most of the
// screen. Other renderers draw whole frames.
//
// Time: an action or callback started between frames counts the next frame's dt in full (so a
// 1 s move run from a test body ends after 60 steps). One started during a frame (from a hook,
// a touch handler, a callback or another action) counts from the next frame: a 1 s move started
// in frame N ends in frame N + 60. Actions started during a frame still step by zero in it, so
// an instant action at the head of a sequence happens at once.
class Director {
public:
    static Director* getInstance();

    // Retained. Null until set; the visible size is then empty.
    void setView(View* view);
    View* getView() const { return view_.get(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }

    // Both take effect at the start of the next step(), before any callback of that frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene shown now (a pending scene is not running yet).
    Scene* getRunningScene() const { return runningScene_.get(); }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    // The picture may have been lost meanwhile (a covered window), so the next frame draws.
    void startAnimation() {
        animating_ = true;
        setNeedsDrawing();
    }
    bool isAnimating() const { return animating_; }

    // Drawn above every scene; it enters and leaves with the director, not with scenes.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_.get(); }

    // Asks the back end to quit its loop.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Not owned; null draws nothing.
    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        setNeedsDrawing();
    }
    Renderer* getRenderer() const { return renderer_; }

    // The whole picture must be drawn anew: the next frame draws all of it (see above).
    void setNeedsDrawing() {
        needsDrawing_ = true;
        damage_.addFull();
    }
    bool needsDrawing() const { return needsDrawing_; }
    // Something drawn changed; where is told by addDamage() (nodes do both).
    void setPictureChanged() { needsDrawing_ = true; }
    // Whether the renderer draws only where the picture changed, so that damage is kept.
    bool tracksDamage() const { return renderer_ && renderer_->keepsFrames(); }
    // A world rectangle where the picture changed (drawn anew in the next frame drawn).
    void addDamage(const Rect& worldRect) {
        needsDrawing_ = true;
        damage_.add(worldRect);
    }
    // Counts the frames drawn with damage; a node changed in the frame to come bears this stamp.
    std::uint64_t getDamageStamp() const { return damageStamp_; }
    // What the last frame drawn drew: all of it, or only these world rectangles.
    const DamageRegion::Merged& getLastDamage() const { return lastDamage_; }
    // Frames drawn into the renderer so far.
    std::uint64_t getDrawnFrames() const { return drawnFrames_; }

    void step(float dt);
    // Draws the running scene and the notification node into `renderer` (used by step and by
    // screenshots).
    void drawScene(Renderer& renderer);
    // Draws a frame into the director's renderer: where the picture changed, or all of it.
    void drawFrame();
    std::uint64_t getTotalFrames() const { return totalFrames_; }

    // For tests: drops scenes, overlay, view, callbacks, actions, listeners and queued input,
    // restores the defaults and drains the autorelease pool.
    void reset();

private:
    Director();
    ~Director() = default;

    RefPtr<View> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> pendingScene_;
    RefPtr<Node> notificationNode_;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ending_ = false;
    bool needsDrawing_ = true;
    DamageRegion damage_;
    DamageRegion::Merged lastDamage_;
    std::uint64_t damageStamp_ = 1;
    std::uint64_t totalFrames_ = 0;
    std::uint64_t drawnFrames_ = 0;
};

}  // namespace engine
