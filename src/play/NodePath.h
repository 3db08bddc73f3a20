#pragma once

#include <string_view>

namespace engine {
class Node;
}

// Follows "A/B/C" from `root` one child name at a time; null when any step is missing.
engine::Node* findNodeByPath(engine::Node* root, std::string_view path);
