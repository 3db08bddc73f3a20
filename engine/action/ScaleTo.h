/*
 * Declares a two-axis scale to fixed end values.
 */
#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy)
        : FiniteTimeAction(duration), endX_(sx), endY_(sy) {}
    // Not const in effect: ScaleBy overwrites these on each start, once the starting scale is
    // known.
    float endX_, endY_;
    float startX_ = 1.0f, startY_ = 1.0f;
};

}  // namespace engine
