#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

// The game screen's layout must hold every node the play layer finds in it; a layout that
// lacks one (or gives it another node type) is refused at build time, naming the node.
namespace required_nodes {

// The problems of `doc` as the game screen's layout; empty when every required node is there
// with its type and the timelines are too.
std::vector<std::string> checkBubbleScene(const rapidjson::Document& doc);

}  // namespace required_nodes
