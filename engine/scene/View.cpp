#include "engine/scene/View.h"

#include "engine/core/Log.h"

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
    frameSize_ = Size(width, height);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("VIEW: ignoring design size %gx%g", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
}

Size View::getVisibleSize() const {
    return Size(frameSize_.width * designSize_.height / frameSize_.height, designSize_.height);
}

float View::getScaleFactor() const {
    return frameSize_.height / designSize_.height;
}

}  // namespace engine
