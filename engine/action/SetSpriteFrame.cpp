/*
 * Swaps a sprite's frame by name in one update; the dynamic_cast also yields null for a missing
 * target.
 */
#include "engine/action/SetSpriteFrame.h"

#include "engine/scene/Sprite.h"

namespace engine {

SetSpriteFrame* SetSpriteFrame::create(const std::string& frameName) {
    return autoreleased(new SetSpriteFrame(frameName));
}

void SetSpriteFrame::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setSpriteFrame(frameName_);
}

}  // namespace engine
