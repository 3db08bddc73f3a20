#include "engine/scene/NodePath.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> names;
    while (true) {
        const std::size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            return names;
        path.remove_prefix(slash + 1);
    }
}

// `matched` names of the path are matched by ancestors. Matching an ancestor as early as
// possible never loses a match below it, so no backtracking is needed. The walk is the drawing
// order reversed: children of z >= 0 last to first, the node itself, then those below it.
Node* search(Node* node, const std::vector<std::string_view>& names, std::size_t matched) {
    if (!node->isVisible())
        return nullptr;
    if (node->getName() == names[matched])
        ++matched;
    const std::vector<Node*>& children = node->getChildren();
    std::size_t firstAbove = 0;
    while (firstAbove < children.size() && children[firstAbove]->getLocalZOrder() < 0) ++firstAbove;
    if (matched < names.size()) {
        for (std::size_t i = children.size(); i > firstAbove; --i) {
            if (Node* found = search(children[i - 1], names, matched))
                return found;
        }
    } else {
        // The node itself is the topmost match of its subtree only after the children above it,
        // which can hold the last name again.
        for (std::size_t i = children.size(); i > firstAbove; --i) {
            if (Node* found = search(children[i - 1], names, matched - 1))
                return found;
        }
        return node;
    }
    for (std::size_t i = firstAbove; i > 0; --i) {
        if (Node* found = search(children[i - 1], names, matched))
            return found;
    }
    return nullptr;
}

}  // namespace

bool NodePath::isWellFormed(std::string_view path) {
    if (path.empty() || path.size() > kMaxLength)
        return false;
    for (std::string_view name : split(path)) {
        if (name.empty())
            return false;
        for (char c : name) {
            if (!isNameCharacter(c))
                return false;
        }
    }
    return true;
}

Node* NodePath::findShownIn(Node* root, std::string_view path) {
    if (!root || !isWellFormed(path))
        return nullptr;
    return search(root, split(path), 0);
}

Node* NodePath::findChild(Node* root, std::string_view path) {
    Node* node = root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->getChildByName(std::string(path.substr(0, slash)));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

Node* NodePath::findShown(std::string_view path) {
    Director* director = Director::getInstance();
    if (Node* found = findShownIn(director->getNotificationNode(), path))
        return found;
    return findShownIn(director->getRunningScene(), path);
}

}  // namespace engine
