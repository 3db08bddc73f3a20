#pragma once

#include <string>

#include "engine/action/ActionInstant.h"

namespace engine {

// Sets the frame of a Sprite target by frame name (through the sprite frame cache); other
// targets are left alone.
class SetSpriteFrame : public ActionInstant {
public:
    static SetSpriteFrame* create(const std::string& frameName);
    void update(float t) override;

protected:
    explicit SetSpriteFrame(std::string frameName) : frameName_(std::move(frameName)) {}
    std::string frameName_;
};

}  // namespace engine
