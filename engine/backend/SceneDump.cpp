/*
 * Builds an indented JSON picture of a node tree and can save the one for the running scene to a
 * file. toJson first folds the root's ancestors into one transform and one shown flag, so that a
 * dump started in the middle of a tree still gives world positions. writeNode then recurses,
 * handing both values down to the children, while kindOf and writeKindDetails use dynamic_cast to
 * choose the kind name and the extra keys. The tree is only read through const references.
 */
#include "engine/backend/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace engine {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Each instantiation is a plain function whose address fits Kind::matches. The cast also succeeds
// for classes derived from T, which is why the order of kKinds decides the answer.
template <typename T>
bool is(const Node& node) {
    return dynamic_cast<const T*>(&node) != nullptr;
}

struct Kind {
    bool (*matches)(const Node&);
    const char* name;
};

// Most derived first: game classes show as the engine kind they are built on.
constexpr Kind kKinds[] = {
    {is<Scene>, "Scene"},
    {is<Layer>, "Layer"},
    {is<Sprite>, "Sprite"},
    {is<ParticleSystem>, "Particle"},
    {is<BitmapLabel>, "BitmapLabel"},
    {is<ui::ImageView>, "Image"},
    {is<ui::Text>, "Text"},
    {is<ui::TextBMFont>, "TextBMFont"},
    {is<ui::Button>, "Button"},
    {is<ui::LoadingBar>, "LoadingBar"},
    {is<ui::Panel>, "Panel"},
    {is<ui::Widget>, "Widget"},
};

// The first match wins. A class derived from ui::Button also matches Widget, but Button stands
// earlier in the table and is returned; a node that matches no entry is a plain "Node".
const char* kindOf(const Node& node) {
    for (const Kind& kind : kKinds) {
        if (kind.matches(node))
            return kind.name;
    }
    return "Node";
}

// Passing the length keeps a value whole even if it holds a zero byte.
void writeString(Writer& out, const char* key, const std::string& value) {
    out.Key(key);
    out.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// At most one branch of the first chain runs. The widget test stands apart from it, so a titled
// button gets both "text" and "enabled".
void writeKindDetails(Writer& out, const Node& node) {
    if (const auto* text = dynamic_cast<const ui::Text*>(&node)) {
        writeString(out, "text", text->getString());
    } else if (const auto* label = dynamic_cast<const ui::TextBMFont*>(&node)) {
        writeString(out, "text", label->getString());
    } else if (const auto* bitmap = dynamic_cast<const BitmapLabel*>(&node)) {
        writeString(out, "text", bitmap->getString());
    } else if (const auto* button = dynamic_cast<const ui::Button*>(&node)) {
        // A button without a title renderer gets no "text" key at all, which a reader can tell
        // from a title that is empty.
        if (button->getTitleRenderer())
            writeString(out, "text", button->getTitleText());
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        // A sprite without a frame still writes the key, with an empty string.
        writeString(out, "frame",
                    sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string());
    } else if (const auto* image = dynamic_cast<const ui::ImageView*>(&node)) {
        writeString(out, "frame", image->getTextureName());
    } else if (const auto* bar = dynamic_cast<const ui::LoadingBar*>(&node)) {
        out.Key("percent");
        out.Double(bar->getPercent());
    }
    if (const auto* widget = dynamic_cast<const ui::Widget*>(&node)) {
        out.Key("enabled");
        out.Bool(widget->isEnabled());
    }
}

void writeNode(Writer& out, const Node& node, const AffineTransform& parentToWorld,
               bool parentShown) {
    // The node's own transform goes innermost: a point passes from node to parent first, then on
    // to the world.
    const AffineTransform toWorld = parentToWorld.concat(node.getNodeToParentTransform());
    const Size& size = node.getContentSize();
    // The box is upright in world space, so a 100 x 50 node turned by 90 degrees is written as 50
    // wide and 100 high.
    const Rect box = toWorld.applyToRect(Rect(0, 0, size.width, size.height));
    const bool shown = parentShown && node.isVisible();
    out.StartObject();
    writeString(out, "name", node.getName());
    out.Key("kind");
    out.String(kindOf(node));
    out.Key("x");
    out.Double(box.getMidX());
    out.Key("y");
    out.Double(box.getMidY());
    out.Key("width");
    out.Double(box.size.width);
    out.Key("height");
    out.Double(box.size.height);
    out.Key("rotation");
    out.Double(node.getRotation());
    out.Key("visible");
    out.Bool(node.isVisible());
    out.Key("shown");
    out.Bool(shown);
    out.Key("opacity");
    out.Int(node.getOpacity());
    out.Key("z");
    out.Int(node.getLocalZOrder());
    writeKindDetails(out, node);
    out.Key("children");
    out.StartArray();
    for (const Node* child : node.getChildren()) writeNode(out, *child, toWorld, shown);
    out.EndArray();
    out.EndObject();
}

}  // namespace

std::string SceneDump::toJson(const Node& root) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.SetIndent(' ', 2);
    // rapidjson cuts the extra digits off and does not round: 0.126 is written as 0.12.
    out.SetMaxDecimalPlaces(2);
    AffineTransform parentToWorld;
    bool parentShown = true;
    // Climbs from the direct parent to the top, putting each ancestor outside what was gathered so
    // far. A root without a parent skips the loop and keeps the starting transform and a shown
    // flag of true.
    for (const Node* p = root.getParent(); p; p = p->getParent()) {
        parentToWorld = p->getNodeToParentTransform().concat(parentToWorld);
        parentShown = parentShown && p->isVisible();
    }
    writeNode(out, root, parentToWorld, parentShown);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool SceneDump::writeRunningScene(const std::string& file) {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("DUMP: no scene is running to write to \"%s\"", file.c_str());
        return false;
    }
    // The text is finished before the file is opened, because "wb" empties an existing file at
    // once; binary mode also keeps line ends the same on each platform.
    const std::string json = toJson(*scene);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        log("DUMP: cannot write \"%s\"", file.c_str());
        return false;
    }
    const bool written = std::fwrite(json.data(), 1, json.size(), out) == json.size();
    // fclose comes first in the test so that the file is closed after a short write too. Its
    // result counts because buffered bytes may reach the disk only then.
    if (std::fclose(out) != 0 || !written) {
        log("DUMP: cannot write \"%s\"", file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
