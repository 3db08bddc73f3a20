#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/core/Vec2.h"

namespace engine {

// Puts the target at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;

protected:
    explicit Place(Vec2 position) : position_(position) {}
    Vec2 position_;
};

}  // namespace engine
