#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::update(float) {
    // Cleanup stops this action (and the sequence around it) through the action manager,
    // which keeps both alive until its update ends.
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
