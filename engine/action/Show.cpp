/*
 * Makes the target visible in a single update; its reverse is a Hide, whatever the earlier
 * visibility.
 */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

FiniteTimeAction* Show::reverse() const {
    return Hide::create();
}

}  // namespace engine
