#pragma once

#include <array>
#include <string_view>

// What a layout file may contain, shared by the loader and the build-time compiler so that the
// two never disagree about which node types exist and what each one needs.
namespace engine::layout_schema {

inline constexpr int kVersion = 1;
// Deeper trees are cut here: the loader drops the deeper children, the compiler rejects them.
inline constexpr int kMaxDepth = 64;
inline constexpr float kDefaultFps = 60.0f;

enum class NodeType { Node, Sprite, Image, Text, TextBMFont, Button, LoadingBar, Panel, Particle };

struct NodeTypeInfo {
    NodeType type;
    std::string_view name;
    // A property the node cannot be built without (empty: none).
    std::string_view required;
    // Widgets take touches; plain nodes, sprites and particles do not.
    bool isWidget;
    // The properties of this type beyond the common ones, separated by spaces.
    std::string_view properties;
};

inline constexpr std::array<NodeTypeInfo, 9> kNodeTypes{{
    {NodeType::Node, "Node", "", false, ""},
    {NodeType::Sprite, "Sprite", "frame", false, "frame"},
    {NodeType::Image, "Image", "image", true, "image resType"},
    {NodeType::Text, "Text", "font", true, "font fontSize text textColor align outlineColor outlineSize"},
    {NodeType::TextBMFont, "TextBMFont", "fnt", true, "fnt text"},
    {NodeType::Button, "Button", "normal", true,
     "normal pressed disabled resType title titleFont titleFontSize titleColor"},
    {NodeType::LoadingBar, "LoadingBar", "image", true, "image resType percent direction"},
    {NodeType::Panel, "Panel", "", true, "bgColor bgOpacity bgImage bgResType clip"},
    {NodeType::Particle, "Particle", "", false, "particle"},
}};

// Properties every node may carry, and those every widget may carry on top.
inline constexpr std::string_view kCommonProperties =
    "type name tag position anchor size scale rotation visible opacity color z children";
inline constexpr std::string_view kWidgetProperties = "touchEnabled enabled modal";
// The members of a Particle's "particle" object.
inline constexpr std::string_view kParticleProperties =
    "frame total rate duration life lifeVar speed speedVar angle angleVar gravity "
    "positionVar startSize endSize startColor endColor autoRemove autoStart";

// True when `word` is one of the space-separated words of `list`.
constexpr bool listHas(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        std::size_t end = list.find(' ');
        std::string_view item = list.substr(0, end);
        if (item == word)
            return true;
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return false;
}

constexpr const NodeTypeInfo* findNodeType(std::string_view name) {
    for (const auto& info : kNodeTypes) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

enum class Ease { Linear, In, Out, InOut };

struct EaseInfo {
    Ease ease;
    std::string_view name;
};

inline constexpr std::array<EaseInfo, 4> kEases{{
    {Ease::Linear, "linear"},
    {Ease::In, "in"},
    {Ease::Out, "out"},
    {Ease::InOut, "inout"},
}};

constexpr const EaseInfo* findEase(std::string_view name) {
    for (const auto& info : kEases) {
        if (info.name == name)
            return &info;
    }
    return nullptr;
}

// Properties a timeline key frame may set; "frame" is the key's frame number.
inline constexpr std::array<std::string_view, 6> kKeyProperties{
    "position", "scale", "rotation", "opacity", "visible", "spriteFrame"};

}  // namespace engine::layout_schema
