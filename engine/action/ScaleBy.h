#pragma once

#include "engine/action/ScaleTo.h"

namespace engine {

// Multiplies the scale by (sx, sy) over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

protected:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, 1, 1), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

}  // namespace engine
