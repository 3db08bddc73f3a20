/*
 * Checks a parsed game screen layout against the table in bubble_scene. Each required path is
 * walked down from the root through named children, and the node found there must carry the
 * required type. Problems are collected rather than stopping at the first, so one run reports them
 * together; only a missing root ends the check early.
 */
#include "RequiredNodes.h"

#include <string_view>

#include "play/BubbleSceneNodes.h"

namespace required_nodes {

namespace {

// Gives the first child with that name, so a later sibling of the same name is not looked at. The
// pointer refers into the document and lasts no longer than it.
const rapidjson::Value* childNamed(const rapidjson::Value& node, std::string_view name) {
    if (!node.IsObject() || !node.HasMember("children") || !node["children"].IsArray())
        return nullptr;
    for (const auto& child : node["children"].GetArray()) {
        if (child.IsObject() && child.HasMember("name") && child["name"].IsString() &&
            name == child["name"].GetString())
            return &child;
    }
    return nullptr;
}

const rapidjson::Value* nodeAt(const rapidjson::Value& root, std::string_view path) {
    const rapidjson::Value* node = &root;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = childNamed(*node, path.substr(0, slash));
        // Drops the part just matched: "a/b" leaves "b", and a path without a slash leaves
        // nothing, which ends the loop. A null from childNamed ends it as well.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace

std::vector<std::string> checkBubbleScene(const rapidjson::Document& doc) {
    std::vector<std::string> problems;
    if (!doc.IsObject() || !doc.HasMember("root")) {
        problems.emplace_back("the game screen has no root");
        return problems;
    }
    for (const auto& required : bubble_scene::kRequired) {
        const rapidjson::Value* node = nodeAt(doc["root"], required.path);
        if (node == nullptr) {
            problems.push_back("the game screen lacks the node " + std::string(required.path) +
                               " (" + std::string(required.type) + ")");
        } else if (!node->HasMember("type") || !(*node)["type"].IsString() ||
                   required.type != (*node)["type"].GetString()) {
            problems.push_back("node " + std::string(required.path) +
                               " of the game screen must be a " + std::string(required.type));
        }
    }
    // Extra timelines are accepted, since only fewer than kTimelines counts as a problem.
    const bool timelines = doc.HasMember("timelines") && doc["timelines"].IsArray() &&
                           doc["timelines"].Size() >= bubble_scene::kTimelines;
    if (!timelines)
        problems.push_back("the game screen needs its two timelines (the mascot's, the effects')");
    return problems;
}

}  // namespace required_nodes
