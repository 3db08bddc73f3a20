/*
 * Consumes the path one slash at a time while descending the scene tree, so an empty path returns
 * `root` itself.
 */
#include "play/NodePath.h"

#include <string>

#include "engine/scene/Node.h"

engine::Node* findNodeByPath(engine::Node* root, std::string_view path) {
    engine::Node* node = root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->getChildByName(std::string(path.substr(0, slash)));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}
