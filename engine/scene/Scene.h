#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
