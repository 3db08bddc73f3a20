/*
 * Turns the XML text of a sprite sheet descriptor into plain fields and checks how its frames are
 * packed. parse finds the metadata and frames dictionaries through valueOf, reads their fields
 * through textOf and appends one Frame for each key. layoutProblem works on the parsed integers
 * alone, so it needs a parse that returned true.
 */
#include "PlistSheet.h"

#include <pugixml.hpp>

#include <cstdio>

namespace {

// A plist dict keeps a key and its value as neighbouring siblings, so the value is the node right
// after the matching key. A missing key gives an empty node, which textOf turns into an empty
// string.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == key) {
            return k.next_sibling();
        }
    }
    return {};
}

// Strings and integers give their text, <true/> and <false/> their element name.
std::string textOf(const pugi::xml_node& dict, const char* key) {
    const pugi::xml_node v = valueOf(dict, key);
    const std::string name = v.name();
    return name == "string" || name == "integer" ? v.text().get() : name;
}

}  // namespace

bool PlistSheet::parse(const std::string& xml, PlistSheet& out) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) {
        return false;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    const pugi::xml_node frames = valueOf(root, "frames");
    if (std::string(metadata.name()) != "dict" || std::string(frames.name()) != "dict") {
        return false;
    }
    out.format = textOf(metadata, "format");
    out.size = textOf(metadata, "size");
    out.textureFileName = textOf(metadata, "textureFileName");
    out.frames.clear();
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node f = k.next_sibling("dict");
        Frame frame;
        frame.name = k.text().get();
        // "{{2,4},{30,28}}" gives x=2, y=4, w=30, h=28. Fewer than four numbers end the parse, and
        // out keeps the frames read so far.
        if (std::sscanf(textOf(f, "frame").c_str(), "{{%d,%d},{%d,%d}}", &frame.x, &frame.y,
                        &frame.w, &frame.h) != 4) {
            return false;
        }
        frame.offset = textOf(f, "offset");
        frame.rotated = textOf(f, "rotated");
        frame.sourceSize = textOf(f, "sourceSize");
        out.frames.push_back(frame);
    }
    return true;
}

std::string PlistSheet::layoutProblem(int width, int height, int padding) const {
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& a = frames[i];
        if (a.x < padding || a.y < padding || a.x + a.w + padding > width ||
            a.y + a.h + padding > height) {
            return a.name + " leaves the texture or its border";
        }
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const Frame& b = frames[j];
            // With padding 2, a frame at x=2 with w=30 needs its right neighbour at x=34 or
            // beyond; at 33 the two must be apart vertically instead.
            const bool apart = a.x + a.w + padding <= b.x || b.x + b.w + padding <= a.x ||
                               a.y + a.h + padding <= b.y || b.y + b.h + padding <= a.y;
            if (!apart) {
                return a.name + " and " + b.name + " overlap or touch";
            }
        }
    }
    return "";
}
