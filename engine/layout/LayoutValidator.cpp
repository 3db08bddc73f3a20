/*
 * Checks layout text against the schema and the resource directory and returns readable error
 * messages. A run parses the JSON, collects frame names from the listed sprite sheets, walks the
 * node tree, then checks the timelines against that tree. The order matters: node and key frame
 * checks look names up in the set the sheets filled, and tracks are resolved against the root.
 * Errors pile up in one list, and most checks carry on after a fault so that one run reports many;
 * a check stops early where later steps need the value that is missing.
 */
#include "engine/layout/LayoutValidator.h"

#include <filesystem>
#include <string_view>

#include <rapidjson/error/en.h>
#include <pugixml.hpp>

#include "engine/layout/LayoutSchema.h"

namespace engine {

namespace {

namespace schema = layout_schema;

// The array test comes first because Size and indexing require an array. Exactly two numbers pass,
// so [1, 2, 3] fails.
bool isVec2(const rapidjson::Value& v) {
    return v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber();
}

// Just integers count: 255 passes, while 256, -1 and 128.0 fail, the last because RapidJSON stores
// a number with a decimal point as a double.
bool isByte(const rapidjson::Value& v) {
    return v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 255;
}

// Takes three components, or four where alpha is allowed: [255, 0, 0, 128] passes for a text
// colour and fails for a node's "color".
bool isColor(const rapidjson::Value& v, bool alphaAllowed) {
    if (!v.IsArray() || (v.Size() != 3 && !(alphaAllowed && v.Size() == 4)))
        return false;
    for (const auto& c : v.GetArray()) {
        if (!isByte(c))
            return false;
    }
    return true;
}

// The shape each particle setting must have; "frame" is checked against the sheets.
bool isParticleValue(std::string_view key, const rapidjson::Value& v) {
    // Accepted here whatever its type, because checkNode looks at it separately and reports it
    // with its own message.
    if (key == "frame")
        return true;
    if (key == "total")
        return v.IsInt() && v.GetInt() >= 0;
    if (key == "gravity" || key == "positionVar")
        return isVec2(v);
    if (key == "startColor" || key == "endColor")
        return isColor(v, true);
    if (key == "autoRemove" || key == "autoStart")
        return v.IsBool();
    // The remaining settings, such as rate, life, speed and the sizes, are plain numbers. A new
    // setting of another shape needs its own branch above or it will be checked as a number.
    return v.IsNumber();
}

// The value must already be known to be an object, since FindMember requires one; callers test
// that first. The pointer refers into the document and is valid as long as the document is
// unchanged.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Finds a node by a name path relative to the root ("" is the root itself).
const rapidjson::Value* findByPath(const rapidjson::Value& root, std::string_view path) {
    // Takes one name off the front per round. For "panel/title" the first round finds "panel" and
    // leaves "title"; the second finds no slash, takes the rest and leaves nothing, so the loop
    // ends on that node.
    const rapidjson::Value* node = &root;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const rapidjson::Value* children = member(*node, "children");
        if (!children || !children->IsArray())
            return nullptr;
        const rapidjson::Value* next = nullptr;
        for (const auto& child : children->GetArray()) {
            // Children that are not objects or have no string name are passed over, so a path
            // cannot reach an unnamed node by the "#1" style label used in error messages.
            const rapidjson::Value* n = child.IsObject() ? member(child, "name") : nullptr;
            if (n && n->IsString() && name == n->GetString()) {
                next = &child;
                // The first match wins, so a later sibling of the same name cannot be reached;
                // checkNode reports such duplicates.
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

}  // namespace

// The directory is the base for both the sprite sheet paths and the loose image and font files.
LayoutValidator::LayoutValidator(std::string resDir) : resDir_(std::move(resDir)) {}

// Records the problem and returns, so each caller decides whether to go on. A message reads like:
// menu.json: node "menu/ok": unknown property "colour" for Button.
void LayoutValidator::fail(const std::string& where, const std::string& problem) {
    errors_.push_back(fileName_ + ": " + where + ": " + problem);
}

bool LayoutValidator::resourceExists(const std::string& relative) const {
    // With an error code argument, is_regular_file returns false for an unreadable or malformed
    // path instead of throwing. A directory does not count as a resource either.
    std::error_code error;
    return !relative.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(resDir_) / relative, error);
}

// Adds one sheet's frame names to frames_, so a layout that lists several sheets can use frames
// from each of them.
void LayoutValidator::loadSheet(const std::string& sheet) {
    std::filesystem::path path = std::filesystem::path(resDir_) / sheet;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        fail("sprite sheet \"" + sheet + "\"", "not found or not readable under " + resDir_);
        return;
    }
    // Missing elements give null pugixml nodes, on which child lookups and loops do nothing, so a
    // file of another shape falls through to the error at the end.
    pugi::xml_node dict = doc.child("plist").child("dict");
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string_view(key.text().get()) != "frames")
            continue;
        // In a plist dictionary a key is followed by its value as a sibling. pugixml drops
        // whitespace between tags by default, so the next sibling is the value: a dictionary whose
        // own keys are the frame names.
        pugi::xml_node frames = key.next_sibling();
        for (pugi::xml_node name = frames.child("key"); name; name = name.next_sibling("key")) {
            frames_.insert(name.text().get());
        }
        return;
    }
    fail("sprite sheet \"" + sheet + "\"", "has no \"frames\" dictionary");
}

void LayoutValidator::checkWidgetImage(const rapidjson::Value& node, const char* key,
                                       const std::string& path) {
    const rapidjson::Value* value = member(node, key);
    // Absence is no error here; a picture the type cannot do without is caught by the
    // required-property check in checkNode.
    if (!value)
        return;
    if (!value->IsString()) {
        fail("node \"" + path + "\"", std::string("\"") + key + "\" must be a string");
        return;
    }
    std::string name = value->GetString();
    // An empty name is accepted as no picture, so it is not looked up.
    if (name.empty())
        return;
    const char* resKey = std::string_view(key) == "bgImage" ? "bgResType" : "resType";
    const rapidjson::Value* resType = member(node, resKey);
    // Mirrors the loader: just "local" means a file under the resource directory, and anything
    // else, including a missing value, means a sheet frame.
    bool local =
        resType && resType->IsString() && std::string_view(resType->GetString()) == "local";
    if (local) {
        if (!resourceExists(name))
            fail("node \"" + path + "\"", "unknown image file \"" + name + "\"");
    } else if (!frames_.count(name)) {
        fail("node \"" + path + "\"", "unknown sprite frame \"" + name + "\"");
    }
}

void LayoutValidator::checkNode(const rapidjson::Value& node, const std::string& path, int depth) {
    const std::string where = "node \"" + path + "\"";
    if (!node.IsObject()) {
        fail(where, "a node must be an object");
        return;
    }
    // The root is depth 1, so with a limit of 64 a node at depth 64 passes and its child fails.
    // Returning here also bounds the recursion.
    if (depth > schema::kMaxDepth) {
        fail(where, "nested deeper than " + std::to_string(schema::kMaxDepth) + " levels");
        return;
    }
    const rapidjson::Value* type = member(node, "type");
    if (!type || !type->IsString()) {
        fail(where, "missing required property \"type\"");
        return;
    }
    // The table entry drives the checks below. Without one there is no property list to compare
    // with, so an unknown type ends the check of this node and its children.
    const schema::NodeTypeInfo* info = schema::findNodeType(type->GetString());
    if (!info) {
        fail(where, std::string("unknown node type \"") + type->GetString() + "\"");
        return;
    }
    // Tests presence alone; the value's type is checked in the loop below. The name is copied into
    // a string because member needs a null-terminated key.
    if (!info->required.empty() && !member(node, std::string(info->required).c_str())) {
        fail(where, info->name.data() + std::string(" without required property \"") +
                        std::string(info->required) + "\"");
    }

    for (const auto& m : node.GetObject()) {
        std::string_view key(m.name.GetString(), m.name.GetStringLength());
        const rapidjson::Value& v = m.value;
        // A property is allowed if it is common, belongs to this type, or is a widget property on
        // a widget. So "touchEnabled" passes on a Button and is unknown on a Sprite.
        if (!schema::listHas(schema::kCommonProperties, key) &&
            !schema::listHas(info->properties, key) &&
            !(info->isWidget && schema::listHas(schema::kWidgetProperties, key))) {
            fail(where,
                 "unknown property \"" + std::string(key) + "\" for " + std::string(info->name));
            continue;
        }
        // Each branch sets whether the value has the right shape, and one message after the chain
        // covers them all. A property added to the schema needs a branch here unless it is a
        // string.
        bool ok = true;
        if (key == "position" || key == "anchor" || key == "size" || key == "gravity" ||
            key == "positionVar") {
            ok = isVec2(v);
        } else if (key == "scale") {
            ok = v.IsNumber() || isVec2(v);
        } else if (key == "rotation" || key == "fontSize" || key == "titleFontSize" ||
                   key == "percent") {
            ok = v.IsNumber();
        } else if (key == "outlineSize") {
            // Both ends are included: 0 and 16 pass, 16.5 does not.
            ok = v.IsNumber() && v.GetDouble() >= 0 && v.GetDouble() <= 16;
        } else if (key == "tag" || key == "z") {
            ok = v.IsInt();
        } else if (key == "opacity" || key == "bgOpacity") {
            ok = isByte(v);
        } else if (key == "visible" || key == "clip" || key == "touchEnabled" || key == "enabled" ||
                   key == "modal") {
            ok = v.IsBool();
        } else if (key == "color" || key == "bgColor") {
            // No alpha here, because the loader reduces both to three components and takes
            // transparency from "opacity" and "bgOpacity".
            ok = isColor(v, false);
        } else if (key == "textColor" || key == "titleColor" || key == "outlineColor") {
            ok = isColor(v, true);
        } else if (key == "resType" || key == "bgResType") {
            ok = v.IsString() && (std::string_view(v.GetString()) == "local" ||
                                  std::string_view(v.GetString()) == "plist");
        } else if (key == "direction") {
            ok = v.IsString() && (std::string_view(v.GetString()) == "left" ||
                                  std::string_view(v.GetString()) == "right");
        } else if (key == "align") {
            // A value that is not a string becomes empty text, which matches none of the three
            // words and so fails.
            std::string_view a = v.IsString() ? v.GetString() : "";
            ok = a == "left" || a == "center" || a == "right";
        } else if (key == "children") {
            ok = v.IsArray();
        } else if (key == "particle") {
            ok = v.IsObject();
        } else if (key != "type") {
            // What is left, such as name, text, title and the font and image names, must be a
            // string. "type" is skipped because it was tested above.
            ok = v.IsString();
        }
        if (!ok)
            fail(where, "property \"" + std::string(key) + "\" has the wrong type or range");
    }

    if (info->type == schema::NodeType::Sprite) {
        const rapidjson::Value* frame = member(node, "frame");
        // The key must be a string before it is looked up; a missing or mistyped frame has been
        // reported already.
        if (frame && frame->IsString() && !frames_.count(frame->GetString())) {
            fail(where, std::string("unknown sprite frame \"") + frame->GetString() + "\"");
        }
    }
    for (const char* key : {"image", "normal", "pressed", "disabled", "bgImage"}) {
        if (info->type != schema::NodeType::Sprite)
            checkWidgetImage(node, key, path);
    }
    for (const char* key : {"font", "fnt", "titleFont"}) {
        const rapidjson::Value* font = member(node, key);
        // Fonts are files under the resource directory, not sheet frames. Unlike an image name, an
        // empty font name is reported.
        if (font && font->IsString() && !resourceExists(font->GetString())) {
            fail(where, std::string("unknown font file \"") + font->GetString() + "\"");
        }
    }
    if (const rapidjson::Value* particle = member(node, "particle");
        particle && particle->IsObject()) {
        for (const auto& m : particle->GetObject()) {
            const std::string_view key(m.name.GetString(), m.name.GetStringLength());
            if (!schema::listHas(schema::kParticleProperties, key)) {
                fail(where, "unknown particle property \"" + std::string(key) + "\"");
            } else if (!isParticleValue(key, m.value)) {
                fail(where,
                     "particle property \"" + std::string(key) + "\" has the wrong type or range");
            }
        }
        const rapidjson::Value* frame = member(*particle, "frame");
        // A frame that is not a string is reported here too, since isParticleValue lets it
        // through.
        if (frame && (!frame->IsString() || !frames_.count(frame->GetString()))) {
            fail(where, "unknown sprite frame for the particle");
        }
    }

    const rapidjson::Value* children = member(node, "children");
    if (!children || !children->IsArray())
        return;
    // Holds the names used under this one parent; the same name may appear again under another
    // parent.
    std::set<std::string> names;
    rapidjson::SizeType index = 0;
    for (const auto& child : children->GetArray()) {
        const rapidjson::Value* name = child.IsObject() ? member(child, "name") : nullptr;
        // Labels follow the loader's scheme, so an unnamed second child of "menu" is "menu/#1" in
        // the messages of both.
        std::string label = name && name->IsString() && name->GetStringLength() > 0
                                ? name->GetString()
                                : "#" + std::to_string(index);
        // insert reports false for a name already in the set. Names must be unique among siblings
        // because tracks find nodes by name path; unnamed children are exempt. The duplicate is
        // still checked itself.
        if (name && name->IsString() && name->GetStringLength() > 0 &&
            !names.insert(name->GetString()).second) {
            fail("node \"" + path + "/" + label + "\"", "duplicate sibling name \"" + label + "\"");
        }
        checkNode(child, path + "/" + label, depth + 1);
        ++index;
    }
}

void LayoutValidator::checkTimeline(const rapidjson::Value& timeline, std::size_t index,
                                    const rapidjson::Value& root) {
    const std::string where = "timeline " + std::to_string(index);
    if (!timeline.IsObject()) {
        fail(where, "a timeline must be an object");
        return;
    }
    const rapidjson::Value* fps = member(timeline, "fps");
    // Optional, but if present it must be above zero. A bad value does not stop the rest of the
    // timeline from being checked.
    if (fps && (!fps->IsNumber() || fps->GetDouble() <= 0))
        fail(where, "\"fps\" must be positive");
    const rapidjson::Value* length = member(timeline, "length");
    // The check cannot go on without a usable length, since the key frames below are compared with
    // it.
    if (!length || !length->IsInt() || length->GetInt() < 0) {
        fail(where, "missing required property \"length\" (frames, 0 or more)");
        return;
    }
    const rapidjson::Value* tracks = member(timeline, "tracks");
    if (!tracks || !tracks->IsArray()) {
        fail(where, "missing required property \"tracks\"");
        return;
    }
    for (const auto& track : tracks->GetArray()) {
        const rapidjson::Value* node = track.IsObject() ? member(track, "node") : nullptr;
        if (!node || !node->IsString()) {
            fail(where, "a track without \"node\"");
            continue;
        }
        const std::string trackWhere = where + " track \"" + node->GetString() + "\"";
        // An unknown node does not end the track's check, so mistakes in its keys show up in the
        // same run.
        if (!findByPath(root, node->GetString()))
            fail(trackWhere, "no such node");
        const rapidjson::Value* keys = member(track, "keys");
        if (!keys || !keys->IsArray()) {
            fail(trackWhere, "missing required property \"keys\"");
            continue;
        }
        for (const auto& key : keys->GetArray()) {
            const rapidjson::Value* frame = key.IsObject() ? member(key, "frame") : nullptr;
            // Both ends are allowed: with a length of 30, frames 0 and 30 pass and 31 fails. A key
            // without a usable frame is skipped, as the messages about its values name the frame.
            if (!frame || !frame->IsInt() || frame->GetInt() < 0 ||
                frame->GetInt() > length->GetInt()) {
                fail(trackWhere, "a key needs a \"frame\" between 0 and the length");
                continue;
            }
            const std::string keyWhere = trackWhere + " frame " + std::to_string(frame->GetInt());
            for (const auto& m : key.GetObject()) {
                std::string_view name(m.name.GetString(), m.name.GetStringLength());
                const rapidjson::Value& v = m.value;
                bool ok = true;
                if (name == "frame") {
                    continue;
                } else if (name == "position") {
                    ok = isVec2(v);
                } else if (name == "scale") {
                    ok = v.IsNumber() || isVec2(v);
                } else if (name == "rotation") {
                    ok = v.IsNumber();
                } else if (name == "opacity") {
                    ok = isByte(v);
                } else if (name == "visible") {
                    ok = v.IsBool();
                } else if (name == "spriteFrame") {
                    ok = v.IsString();
                    // An unknown frame has its own message and leaves ok true, so the general
                    // wrong-type message is not added to it.
                    if (ok && !frames_.count(v.GetString())) {
                        fail(keyWhere,
                             std::string("unknown sprite frame \"") + v.GetString() + "\"");
                    }
                } else if (name == "ease") {
                    // An unknown easing name is reported in the same way as a value of the wrong
                    // type.
                    ok = v.IsString() && schema::findEase(v.GetString());
                } else {
                    fail(keyWhere, "unknown key property \"" + std::string(name) + "\"");
                    continue;
                }
                if (!ok)
                    fail(keyWhere, "\"" + std::string(name) + "\" has the wrong type or range");
            }
        }
    }
}

std::vector<std::string> LayoutValidator::validate(const std::string& text,
                                                   const std::string& fileName) {
    // Everything is reset so that one validator can check many files: frames left from the
    // previous layout would hide names this one lacks.
    fileName_ = fileName;
    frames_.clear();
    errors_.clear();

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        fail("offset " + std::to_string(doc.GetErrorOffset()),
             rapidjson::GetParseError_En(doc.GetParseError()));
        return errors_;
    }
    // Has to come before the lookups below, which require an object; valid JSON such as a list or
    // a number ends here.
    if (!doc.IsObject()) {
        fail("file", "the layout must be a JSON object");
        return errors_;
    }
    const rapidjson::Value* version = member(doc, "version");
    // A wrong version is recorded but does not stop the run, so the other mistakes are reported
    // along with it.
    if (!version || !version->IsInt() || version->GetInt() != schema::kVersion) {
        fail("file", "\"version\" must be " + std::to_string(schema::kVersion));
    }
    const rapidjson::Value& top = doc;
    for (const auto& m : top.GetObject()) {
        std::string_view key = m.name.GetString();
        if (key != "version" && key != "spriteSheets" && key != "root" && key != "timelines") {
            fail("file", "unknown property \"" + std::string(key) + "\"");
        }
    }
    if (const rapidjson::Value* sheets = member(doc, "spriteSheets")) {
        if (!sheets->IsArray()) {
            fail("file", "\"spriteSheets\" must be a list of plist paths");
        } else {
            for (const auto& sheet : sheets->GetArray()) {
                if (sheet.IsString()) {
                    // Done before the nodes are checked, because sprite, image, particle and key
                    // frame names are looked up in the set this fills.
                    loadSheet(sheet.GetString());
                } else {
                    fail("file", "\"spriteSheets\" must be a list of plist paths");
                }
            }
        }
    }
    const rapidjson::Value* root = member(doc, "root");
    if (!root || !root->IsObject()) {
        fail("file", "missing required property \"root\"");
        // Without a root there is no tree to walk and no nodes for the tracks to name, so the
        // timelines are not checked either.
        return errors_;
    }
    const rapidjson::Value* rootName = member(*root, "name");
    checkNode(*root,
              rootName && rootName->IsString() && rootName->GetStringLength() > 0
                  ? rootName->GetString()
                  : "#root",
              1);
    if (const rapidjson::Value* timelines = member(doc, "timelines")) {
        if (!timelines->IsArray()) {
            fail("file", "\"timelines\" must be a list");
        } else {
            for (rapidjson::SizeType i = 0; i < timelines->Size(); ++i) {
                // Timelines are numbered from 0 in messages. They come after the tree and take the
                // root along to look up their track nodes.
                checkTimeline((*timelines)[i], i, *root);
            }
        }
    }
    // An empty list means that no check failed. The caller gets a copy, so a later run does not
    // change it.
    return errors_;
}

}  // namespace engine
