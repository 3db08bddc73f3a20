/*
 * Holds the frame and design sizes and derives the visible area and scale from them. Both setters
 * refuse sizes that are not positive, so neither can store a zero height for the getters to divide
 * by.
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

Size View::getVisibleSize() const {
    // The design height is kept and the width follows the frame's shape: a 1920x1080 frame with
    // design height 720 shows 1280x720.
    return Size(frameSize_.width * designSize_.height / frameSize_.height, designSize_.height);
}

float View::getScaleFactor() const {
    return frameSize_.height / designSize_.height;
}

}  // namespace engine
