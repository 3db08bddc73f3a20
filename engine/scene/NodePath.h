#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class Node;

// Finds what a player sees by name, for scripted input and tools. A path is names separated by
// '/': "Button_play" is found anywhere, "Panel_popup/Button_play" is a Button_play anywhere
// below a Panel_popup found anywhere. Only shown nodes (visible with all their ancestors) count,
// and the topmost drawn match wins: the director's overlay first, then the running scene, each
// searched depth first in reverse drawing order.
class NodePath {
public:
    static constexpr std::size_t kMaxLength = 256;

    // Names of letters, digits, '_', '-' and '.', joined by single '/'; 1 to kMaxLength bytes.
    static bool isWellFormed(std::string_view path);
    // The topmost shown node the path names, or null.
    static Node* findShown(std::string_view path);
    // The same below (and including) `root`; the root's ancestors are not looked at.
    static Node* findShownIn(Node* root, std::string_view path);
    // Follows the path from `root` level by level through getChildByName, as screens find
    // their widgets: "Panel_game/Panel_board" is the child Panel_board of root's child
    // Panel_game, shown or not. An empty path gives root; a missing level or a null root, null.
    static Node* findChild(Node* root, std::string_view path);
};

}  // namespace engine
