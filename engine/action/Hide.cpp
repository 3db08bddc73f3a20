/*
 * Makes the target invisible in a single update; its reverse is a Show, whatever the earlier
 * visibility.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

FiniteTimeAction* Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
