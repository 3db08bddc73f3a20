#pragma once

#include <functional>
#include <optional>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

namespace engine::ui {

// Where a widget's image comes from: a file through the texture cache, or a sprite frame name.
enum class TextureResType { LOCAL, PLIST };

// A node that can take touches. A touch-enabled widget registers its own swallowing
// single-touch listener while it is in the running scene. It answers a touch only when it and
// every ancestor are visible and every widget above it is enabled, so disabling a panel
// disables everything inside it. A modal widget also claims and swallows, silently, every
// touch that reaches it anywhere on the screen while it is shown (a dialog's full-screen root),
// and keeps keys from the listeners of everything drawn below it.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // One callback; a later call replaces it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }
    // Acts as a touch that began and ended on it (a key or a pad pressing it): its callback
    // hears BEGAN, then ENDED.
    void press();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Touch-enabled widgets drawn above a modal one (inside it) still get their touches first.
    void setModal(bool modal);
    bool isModal() const override { return modal_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A widget that is not bright shows its dimmed look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Highlighted while a touch that began on it is held inside it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // true (the default): the size follows the widget's picture; false: a set size is kept and
    // the picture stretched over it. Widgets without a picture always keep their size.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptSize_; }

    // Whether a world point lies inside the widget's content rectangle.
    virtual bool hitTest(Vec2 worldPoint) const;
    // This widget and every ancestor visible, and every widget among them enabled.
    bool isInteractive() const;

protected:
    Widget();
    ~Widget() override;
    // The size of the widget's picture (zero while it is missing); nothing for widgets that
    // have no picture to follow.
    virtual std::optional<Size> getPictureSize() const { return std::nullopt; }
    // Takes the picture's size while adapting; call when the picture changes.
    void adaptToPicture();

private:
    void updateListener();
    void unregisterListener();
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void notify(TouchEventType type);

    TouchCallback touchCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = false;
    bool modal_ = false;
    // The touch held now was claimed only to be swallowed.
    bool swallowing_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool adaptSize_ = true;
};

}  // namespace engine::ui
