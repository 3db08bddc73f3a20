/*
 * Turns layout JSON into a tree of scene nodes and widgets. Text is parsed and its version
 * checked, then the listed sprite sheets go into the shared frame cache, and after that a builder
 * walks the node objects from the root down, because frames are looked up by name while nodes are
 * made. For one node, the builder picks a type from the schema table, creates it with its own
 * properties, applies the common ones, then recurses into the children. Faults are logged with the
 * file name and a slash-separated node path, and building carries on with a default or an empty
 * node.
 */
#include "engine/layout/LayoutReader.h"

#include <cmath>
#include <optional>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/Log.h"
#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace engine {

namespace {

namespace schema = layout_schema;
namespace json = layout_json;
using ui::TextureResType;

// Builds one file's tree, naming the file and node in every log line.
class TreeBuilder {
public:
    // Keeps a reference to the name, not a copy, so the string passed in must outlive the builder.
    explicit TreeBuilder(const std::string& file) : file_(file) {}

    // Depth counts from 1 at the root. The path serves the log lines and does not affect the tree
    // that is built.
    Node* build(const rapidjson::Value& value, const std::string& path, int depth);

private:
    // The value of `key` converted, or nothing; a present value of the wrong shape is logged.
    template <typename Convert>
    auto get(const rapidjson::Value& node, const char* key, const std::string& path,
             Convert convert) -> decltype(convert(node)) {
        // An absent key returns an empty result without a log line, since a property left out is
        // normal and the caller picks the default. The converter runs on present values alone, and
        // its result type must be default-constructible and testable, as an optional is.
        const rapidjson::Value* value = json::member(node, key);
        if (!value)
            return {};
        auto result = convert(*value);
        if (!result) {
            log("LAYOUT: \"%s\": node \"%s\": property \"%s\" has the wrong type, ignored",
                file_.c_str(), path.c_str(), key);
        }
        return result;
    }

    // Chooses between a loose image file and a frame from a sprite sheet. The key is a parameter
    // because a panel background uses "bgResType" where the other widgets use "resType".
    TextureResType resType(const rapidjson::Value& node, const char* key, const std::string& path);
    Node* makeNode(const rapidjson::Value& node, const schema::NodeTypeInfo* info,
                   const std::string& path);
    // Runs after makeNode, so these settings land on a finished node of whatever type was made.
    void applyCommon(Node* target, const rapidjson::Value& node, const std::string& path);
    void applyParticle(ParticleSystem* system, const rapidjson::Value& settings,
                       const std::string& path);

    const std::string& file_;
    // Set after the first dropped level, so a file with hundreds of branches that are too deep
    // gives one log line instead of hundreds.
    bool reportedDepth_ = false;
};

TextureResType TreeBuilder::resType(const rapidjson::Value& node, const char* key,
                                    const std::string& path) {
    // Just the exact word "local" selects a file. A missing value, a value of the wrong type,
    // "plist" or any other word falls back to the sprite sheet.
    auto type = get(node, key, path, json::toString);
    return type && *type == "local" ? TextureResType::LOCAL : TextureResType::PLIST;
}

// A widget given a size keeps it and stretches its picture; otherwise the picture sizes it.
void keepSetSize(ui::Widget* widget, const std::optional<Vec2>& size) {
    if (!size)
        return;
    // Without a size the function has already returned and the widget's adaptation setting is left
    // alone. With one, adaptation is turned off before the size is set, so that the picture's own
    // dimensions do not replace it.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(size->x, size->y));
}

Node* TreeBuilder::makeNode(const rapidjson::Value& node, const schema::NodeTypeInfo* info,
                            const std::string& path) {
    using schema::NodeType;
    // Read ahead of the switch because several types share them. Image, Button and LoadingBar pass
    // the size to keepSetSize; Node, Panel and Particle get theirs in build; for Sprite, Text and
    // TextBMFont it has no effect.
    const auto size = get(node, "size", path, json::toVec2);
    const auto text = get(node, "text", path, json::toString).value_or("");
    switch (info->type) {
        case NodeType::Node:
            return Node::create();
        case NodeType::Sprite: {
            Sprite* sprite = Sprite::create();
            // With no frame the sprite is still returned, just without a picture set, so its
            // position and children are kept.
            if (auto frame = get(node, "frame", path, json::toString))
                sprite->setSpriteFrame(*frame);
            return sprite;
        }
        case NodeType::Image: {
            ui::ImageView* image = ui::ImageView::create();
            keepSetSize(image, size);
            if (auto name = get(node, "image", path, json::toString)) {
                image->loadTexture(*name, resType(node, "resType", path));
            }
            return image;
        }
        case NodeType::Text: {
            // Font name and size are needed at creation, so they get defaults here: an empty name
            // and 20. The optional settings that follow are applied just when the file has them.
            ui::Text* label =
                ui::Text::create(text, get(node, "font", path, json::toString).value_or(""),
                                 get(node, "fontSize", path, json::toFloat).value_or(20.0f));
            if (auto color = get(node, "textColor", path, json::toColor))
                label->setTextColor(*color);
            if (auto align = get(node, "align", path, json::toString)) {
                // An alignment word other than "center" or "right" gives left, including a
                // misspelt one, and no line is logged for it.
                label->setTextHorizontalAlignment(*align == "center"  ? ui::TextHAlignment::CENTER
                                                  : *align == "right" ? ui::TextHAlignment::RIGHT
                                                                      : ui::TextHAlignment::LEFT);
            }
            // The size decides whether there is an outline; an outlineColor by itself changes
            // nothing. The colour defaults to opaque black, and the size is rounded to a whole
            // number, so 1.5 becomes 2 and 1.4 becomes 1.
            if (auto rim = get(node, "outlineSize", path, json::toFloat)) {
                label->enableOutline(
                    get(node, "outlineColor", path, json::toColor).value_or(Color4B{0, 0, 0, 255}),
                    static_cast<int>(std::lround(*rim)));
            }
            return label;
        }
        case NodeType::TextBMFont:
            return ui::TextBMFont::create(text,
                                          get(node, "fnt", path, json::toString).value_or(""));
        case NodeType::Button: {
            ui::Button* button = ui::Button::create();
            keepSetSize(button, size);
            // The three pictures are passed in one call and share one resType, so a button cannot
            // mix loose files with sheet frames. A picture that is left out is passed as an empty
            // name.
            button->loadTextures(get(node, "normal", path, json::toString).value_or(""),
                                 get(node, "pressed", path, json::toString).value_or(""),
                                 get(node, "disabled", path, json::toString).value_or(""),
                                 resType(node, "resType", path));
            if (auto font = get(node, "titleFont", path, json::toString)) {
                button->setTitleFontName(*font);
            }
            if (auto points = get(node, "titleFontSize", path, json::toFloat)) {
                button->setTitleFontSize(*points);
            }
            if (auto color = get(node, "titleColor", path, json::toColor)) {
                // The title colour may be written with alpha, but the button takes three
                // components, so the alpha is dropped.
                button->setTitleColor(json::toColor3B(*color));
            }
            if (auto title = get(node, "title", path, json::toString))
                button->setTitleText(*title);
            return button;
        }
        case NodeType::LoadingBar: {
            ui::LoadingBar* bar = ui::LoadingBar::create();
            keepSetSize(bar, size);
            if (auto name = get(node, "image", path, json::toString)) {
                bar->loadTexture(*name, resType(node, "resType", path));
            }
            // Set even when the file gives no percent, so a bar starts at 0 instead of at whatever
            // the widget defaults to.
            bar->setPercent(get(node, "percent", path, json::toFloat).value_or(0.0f));
            if (auto direction = get(node, "direction", path, json::toString)) {
                bar->setDirection(*direction == "right" ? ui::LoadingBar::Direction::RIGHT
                                                        : ui::LoadingBar::Direction::LEFT);
            }
            return bar;
        }
        case NodeType::Panel: {
            ui::Panel* panel = ui::Panel::create();
            if (auto color = get(node, "bgColor", path, json::toColor)) {
                // A colour in the file also switches the background to a solid fill. Without
                // "bgColor" the fill type is left as created, even when "bgOpacity" is present.
                panel->setBackGroundColorType(ui::Panel::BackGroundColorType::SOLID);
                panel->setBackGroundColor(json::toColor3B(*color));
            }
            if (auto opacity = get(node, "bgOpacity", path, json::toByte)) {
                panel->setBackGroundColorOpacity(*opacity);
            }
            if (auto image = get(node, "bgImage", path, json::toString)) {
                panel->setBackGroundImage(*image, resType(node, "bgResType", path));
            }
            panel->setClippingEnabled(get(node, "clip", path, json::toBool).value_or(false));
            return panel;
        }
        case NodeType::Particle: {
            ParticleSystem* system = ParticleSystem::create();
            // Fetched with member instead of get because the value is a nested object, not
            // something to convert. Without it the system keeps the settings it was created with.
            if (const rapidjson::Value* settings = json::member(node, "particle")) {
                applyParticle(system, *settings, path);
            }
            return system;
        }
    }
    // Each case above returns, so this is reached just by a type value that has no case. A type
    // added to the schema but not here would become a plain node.
    return Node::create();
}

// Copies the settings that are present onto the system and leaves the others at their defaults.
// Each is read independently, so one bad value costs that setting and nothing else.
void TreeBuilder::applyParticle(ParticleSystem* system, const rapidjson::Value& settings,
                                const std::string& path) {
    if (!settings.IsObject()) {
        log("LAYOUT: \"%s\": node \"%s\": \"particle\" must be an object", file_.c_str(),
            path.c_str());
        return;
    }
    // Marks log lines as being about the nested object: a bad "speed" in node "menu/fire" is
    // reported under "menu/fire particle".
    const std::string where = path + " particle";
    if (auto frame = get(settings, "frame", where, json::toString)) {
        // The frame is looked up in the cache by name, which is why the sheets have to be loaded
        // before the tree is built.
        system->setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(*frame));
    }
    // The sign is tested before the cast because -1 as a 32-bit unsigned would be 4294967295
    // particles. A negative total is skipped without a log line; zero is accepted.
    if (auto v = get(settings, "total", where, json::toInt); v && *v >= 0) {
        system->setTotalParticles(static_cast<unsigned>(*v));
    }
    if (auto v = get(settings, "rate", where, json::toFloat))
        system->setEmissionRate(*v);
    if (auto v = get(settings, "duration", where, json::toFloat))
        system->setDuration(*v);
    if (auto v = get(settings, "life", where, json::toFloat))
        system->setLife(*v);
    if (auto v = get(settings, "lifeVar", where, json::toFloat))
        system->setLifeVar(*v);
    if (auto v = get(settings, "speed", where, json::toFloat))
        system->setSpeed(*v);
    if (auto v = get(settings, "speedVar", where, json::toFloat))
        system->setSpeedVar(*v);
    if (auto v = get(settings, "angle", where, json::toFloat))
        system->setAngle(*v);
    if (auto v = get(settings, "angleVar", where, json::toFloat))
        system->setAngleVar(*v);
    if (auto v = get(settings, "gravity", where, json::toVec2))
        system->setGravity(*v);
    if (auto v = get(settings, "positionVar", where, json::toVec2))
        system->setPosVar(*v);
    if (auto v = get(settings, "startSize", where, json::toFloat))
        system->setStartSize(*v);
    if (auto v = get(settings, "endSize", where, json::toFloat))
        system->setEndSize(*v);
    if (auto v = get(settings, "startColor", where, json::toColor))
        system->setStartColor(*v);
    if (auto v = get(settings, "endColor", where, json::toColor))
        system->setEndColor(*v);
    if (auto v = get(settings, "autoRemove", where, json::toBool))
        system->setAutoRemoveOnFinish(*v);
    if (auto v = get(settings, "autoStart", where, json::toBool))
        system->setAutoStart(*v);
}

void TreeBuilder::applyCommon(Node* target, const rapidjson::Value& node, const std::string& path) {
    if (auto name = get(node, "name", path, json::toString))
        target->setName(*name);
    if (auto tag = get(node, "tag", path, json::toInt))
        target->setTag(*tag);
    if (auto anchor = get(node, "anchor", path, json::toVec2))
        target->setAnchorPoint(*anchor);
    if (auto position = get(node, "position", path, json::toVec2))
        target->setPosition(*position);
    // The scale arrives as a pair, one factor for each axis, so both are passed on separately.
    if (auto scale = get(node, "scale", path, json::toScale))
        target->setScale(scale->x, scale->y);
    if (auto rotation = get(node, "rotation", path, json::toFloat))
        target->setRotation(*rotation);
    if (auto visible = get(node, "visible", path, json::toBool))
        target->setVisible(*visible);
    if (auto opacity = get(node, "opacity", path, json::toByte))
        target->setOpacity(*opacity);
    if (auto color = get(node, "color", path, json::toColor)) {
        target->setColor(json::toColor3B(*color));
    }
    // These three properties exist on widgets alone. On a plain node, sprite or particle the cast
    // gives null and they are ignored without a log line.
    if (auto* widget = dynamic_cast<ui::Widget*>(target)) {
        if (auto touch = get(node, "touchEnabled", path, json::toBool)) {
            widget->setTouchEnabled(*touch);
        }
        if (auto enabled = get(node, "enabled", path, json::toBool))
            widget->setEnabled(*enabled);
        if (auto modal = get(node, "modal", path, json::toBool))
            widget->setModal(*modal);
    }
}

Node* TreeBuilder::build(const rapidjson::Value& value, const std::string& path, int depth) {
    if (!value.IsObject()) {
        log("LAYOUT: \"%s\": node \"%s\" is not an object, made an empty node", file_.c_str(),
            path.c_str());
        return Node::create();
    }
    const auto type = get(value, "type", path, json::toString);
    // A missing type, a type that is not a string and an unknown name all end with a null info and
    // share the handling below.
    const schema::NodeTypeInfo* info = type ? schema::findNodeType(*type) : nullptr;
    if (!info) {
        log("LAYOUT: \"%s\": node \"%s\" has unknown type \"%s\", made a plain node", file_.c_str(),
            path.c_str(), type ? type->c_str() : "");
        // The schema table has a "Node" entry, so info is not null from here on. The node keeps
        // its common properties and children; just the ones special to its type are lost.
        info = schema::findNodeType("Node");
    }
    Node* node = makeNode(value, info, path);
    // A create call that yields null is replaced by an empty node, so the code below and the
    // parent's addChild have something to work on.
    if (!node)
        node = Node::create();
    if (auto size = get(value, "size", path, json::toVec2)) {
        using schema::NodeType;
        // These types take the size directly. Image, Button and LoadingBar are left out because
        // makeNode has already sized them through keepSetSize.
        if (info->type == NodeType::Node || info->type == NodeType::Panel ||
            info->type == NodeType::Particle) {
            node->setContentSize(Size(size->x, size->y));
        }
    }
    applyCommon(node, value, path);

    const rapidjson::Value* children = json::member(value, "children");
    if (!children)
        return node;
    if (!children->IsArray()) {
        log("LAYOUT: \"%s\": node \"%s\": \"children\" is not a list", file_.c_str(), path.c_str());
        return node;
    }
    // With the root at depth 1 and a limit of 64, a node at depth 64 is built but its children are
    // not. This also bounds the recursion, whatever the nesting in the file.
    if (depth >= schema::kMaxDepth) {
        if (!reportedDepth_ && !children->Empty()) {
            log("LAYOUT: \"%s\": node \"%s\": children deeper than %d levels dropped",
                file_.c_str(), path.c_str(), schema::kMaxDepth);
            reportedDepth_ = true;
        }
        return node;
    }
    rapidjson::SizeType index = 0;
    for (const auto& childValue : children->GetArray()) {
        const rapidjson::Value* name = json::member(childValue, "name");
        // A child without a usable name is labelled by its position, counting from 0 over all
        // siblings: the second child of "menu" becomes "menu/#1". The label is for logs and is not
        // set as the node's name.
        std::string label = name && name->IsString() && name->GetStringLength() > 0
                                ? name->GetString()
                                : "#" + std::to_string(index);
        Node* child = build(childValue, path + "/" + label, depth + 1);
        // The order belongs to the link between parent and child, so it is read here and not in
        // applyCommon. A missing or unusable z gives 0.
        auto z = get(childValue, "z", path + "/" + label, json::toInt);
        node->addChild(child, z.value_or(0));
        ++index;
    }
    return node;
}

}  // namespace

Node* LayoutReader::createNode(const std::string& file) {
    // Tested first so that a missing file gets its own log line; empty text would otherwise show
    // up as a parse error.
    if (!FileUtils::getInstance().isFileExist(file)) {
        log("LAYOUT: layout file \"%s\" not found", file.c_str());
        return Node::create();
    }
    return createNodeFromString(FileUtils::getInstance().getStringFromFile(file), file);
}

Node* LayoutReader::createNodeFromString(const std::string& text, const std::string& nameForLogs) {
    rapidjson::Document doc;
    // Iterative: a hostile file nested a million levels deep must not overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        log("LAYOUT: \"%s\": broken layout at offset %zu: %s", nameForLogs.c_str(),
            doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        return Node::create();
    }
    const rapidjson::Value* version = json::member(doc, "version");
    // The version must be an integer equal to the supported one; older and newer files are both
    // refused, before any sheet is loaded.
    if (!version || !version->IsInt() || version->GetInt() != schema::kVersion) {
        log("LAYOUT: \"%s\": not a layout of version %d", nameForLogs.c_str(), schema::kVersion);
        return Node::create();
    }
    if (const rapidjson::Value* sheets = json::member(doc, "spriteSheets")) {
        if (sheets->IsArray()) {
            for (const auto& sheet : sheets->GetArray()) {
                if (sheet.IsString()) {
                    // Must happen before the builder runs, since frames are resolved by name
                    // during the build. List entries that are not strings are skipped without a
                    // log line.
                    SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.GetString());
                }
            }
        } else {
            log("LAYOUT: \"%s\": \"spriteSheets\" is not a list", nameForLogs.c_str());
        }
    }
    const rapidjson::Value* root = json::member(doc, "root");
    if (!root || !root->IsObject()) {
        log("LAYOUT: \"%s\": no root node", nameForLogs.c_str());
        return Node::create();
    }
    const rapidjson::Value* rootName = json::member(*root, "name");
    // The builder lives for this one call, so its depth-report flag starts fresh for each layout,
    // and nameForLogs outlives the reference it holds.
    TreeBuilder builder(nameForLogs);
    return builder.build(*root, rootName && rootName->IsString() ? rootName->GetString() : "#root",
                         1);
}

}  // namespace engine
