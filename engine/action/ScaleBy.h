#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// Multiplies the scale by (sx, sy) over the duration.
class ScaleBy : public FiniteTimeAction {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    ScaleBy(float duration, float sx, float sy) : FiniteTimeAction(duration), byX_(sx), byY_(sy) {}
    float byX_, byY_;
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
};

}  // namespace engine
