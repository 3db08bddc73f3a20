/*
 * Sets the target's position outright, ignoring progress; without a target it does nothing.
 */
#include "engine/action/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}

void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}

}  // namespace engine
