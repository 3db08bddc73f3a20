#pragma once

#include <string>

namespace engine {

class Node;

// Builds the node tree of a layout file (see assets/layouts/README.md for the format). The
// file's sprite sheets are loaded into the frame cache first. Bad input never crashes: a
// missing, truncated or malformed file gives an empty Node and a log line; an unknown node type
// becomes a plain Node; a property of the wrong type is logged and left at its default;
// children nested deeper than the format's limit are logged and dropped.
class LayoutReader {
public:
    // The root of the tree, autoreleased; never null.
    static Node* createNode(const std::string& file);
    // The same from layout text in memory; nameForLogs names it in log lines.
    static Node* createNodeFromString(const std::string& text, const std::string& nameForLogs);
};

}  // namespace engine
