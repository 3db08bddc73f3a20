#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen node: its content size is the visible size. Screens and dialogs derive from it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
