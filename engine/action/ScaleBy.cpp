/*
 * Scales relative to the size at the start by filling in the end values that ScaleTo then blends
 * towards.
 */
#include "engine/action/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

FiniteTimeAction* ScaleBy::reverse() const {
    // A factor of 0 has no inverse; a factor of 2 is undone by 0.5.
    if (byX_ == 0 || byY_ == 0)
        return nullptr;
    return create(duration_, 1.0f / byX_, 1.0f / byY_);
}

}  // namespace engine
