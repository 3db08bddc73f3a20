/*
 * Derives visible size and scale on demand from two stored sizes, frame and design. Both setters
 * store first, then call sizeChanged() and request a redraw, so an override of that hook reads the
 * new values.
 */
#include "engine/scene/View.h"

#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

View* View::create() {
    return autoreleased(new View());
}

void View::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("VIEW: ignoring frame size %gx%g", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    // Repeating the current size triggers neither the hook nor a redraw.
    if (frameSize_ == Size(width, height))
        return;
    frameSize_ = Size(width, height);
    sizeChanged();
    Director::getInstance()->setNeedsDrawing();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("VIEW: ignoring design size %gx%g", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    sizeChanged();
    Director::getInstance()->setNeedsDrawing();
}

Size View::getFrameSize() const {
    // The setter refuses non-positive sizes, so a positive height means a frame was set.
    return frameSize_.height > 0 ? frameSize_ : designSize_;
}

Size View::getVisibleSize() const {
    const Size frame = getFrameSize();
    if (designSize_.height <= 0 || frame.height <= 0)
        return frame;
    // A 1600x800 frame with a 960x640 design gives 1600 * 640 / 800 = 1280 by 640; the design
    // width is not used.
    return Size(frame.width * designSize_.height / frame.height, designSize_.height);
}

float View::getScaleFactor() const {
    const Size frame = getFrameSize();
    // With only a design set, the frame falls back to it and the ratio is 1.
    return designSize_.height > 0 && frame.height > 0 ? frame.height / designSize_.height : 1.0f;
}

}  // namespace engine
