/*
 * Reuses the relative move by working out the offset when it starts.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call must come first, as it reads start_.
    delta_ = end_ - start_;
}

}  // namespace engine
