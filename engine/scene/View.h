#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

enum class ResolutionPolicy {
    // The visible height is the design height; the visible width follows the frame's aspect.
    FIXED_HEIGHT,
};

// Maps the frame (window pixels) to design points. The base class is the headless view;
// the SDL window view derives from it. Both sizes start unset: a view whose frame was never
// set is as big as its design (a headless run draws the design as it is), one with no design
// shows its frame's pixels as points.
class View : public Ref {
public:
    static View* create();

    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    // Always (0, 0) under the fixed-height policy.
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Frame pixels per design point.
    float getScaleFactor() const;
    virtual bool isHeadless() const { return true; }
    // A window fills the screen, the design's aspect kept with bars beside it (letterboxed),
    // or goes back to the window it was. The headless view only keeps the flag.
    virtual void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool isFullscreen() const { return fullscreen_; }
    // Opens `url` in the player's browser; false where none can open (the headless view), so
    // the caller shows the address instead.
    virtual bool openUrl(const std::string& /*url*/) { return false; }

protected:
    View() = default;
    // After the frame or the design size changed.
    virtual void sizeChanged() {}

private:
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    bool fullscreen_ = false;
};

}  // namespace engine
