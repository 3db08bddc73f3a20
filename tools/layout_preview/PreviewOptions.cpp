/*
 * Turns the argument list into a filled PreviewOptions, or into one error message for the first
 * problem met. Small helpers check and split the text of a single value, and the parse loop picks
 * the helper by option name and stores the result straight into the caller's object. Defaults come
 * from that object, repeatable options append to its lists, and its contents are meaningful as a
 * whole only when parsing returns true.
 */
#include "PreviewOptions.h"

#include <cstdlib>
#include <sstream>

namespace {

// Succeeds only when strtof consumed the whole text, so "12px" fails because the end pointer stops
// at the 'p'.
bool toNumber(const std::string& text, float& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Accepts whole numbers from 0 to most, both included. The range is tested before the cast, so a
// huge value never reaches the conversion to int. "12.5" fails because 12 differs from 12.5, while
// "1e2" passes as 100.
bool toCount(const std::string& text, int& out, int most) {
    float value = 0;
    if (!toNumber(text, value) || value < 0 || value > static_cast<float>(most) ||
        value != static_cast<float>(static_cast<int>(value)))
        return false;
    out = static_cast<int>(value);
    return true;
}

// "PATH=REST": false when there is no '=' or either side is empty.
bool splitAssignment(const std::string& text, std::string& left, std::string& right) {
    // The first '=' divides the text, so only the right side may contain another one: "a=b=c"
    // gives "a" and "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
        return false;
    left = text.substr(0, eq);
    right = text.substr(eq + 1);
    return true;
}

// An empty part between two separators is kept, and toNumber then refuses it, as in "10,,5".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

// PARENT=FRAME@X,Y[,Z[,SCALE]]
bool parsePlaced(const std::string& text, PreviewOptions::Placed& placed) {
    std::string where;
    if (!splitAssignment(text, placed.parent, where))
        return false;
    const std::size_t at = where.rfind('@');
    if (at == std::string::npos || at == 0)
        return false;
    placed.frame = where.substr(0, at);
    const std::vector<std::string> numbers = split(where.substr(at + 1), ',');
    if (numbers.size() < 2 || numbers.size() > 4)
        return false;
    float z = 0;
    if (!toNumber(numbers[0], placed.position.x) || !toNumber(numbers[1], placed.position.y))
        return false;
    if (numbers.size() > 2 && !toNumber(numbers[2], z))
        return false;
    if (numbers.size() > 3 && (!toNumber(numbers[3], placed.scale) || placed.scale <= 0))
        return false;
    // The fraction of z is dropped towards zero, so 2.7 becomes 2. Without a third number z is 0,
    // and without a fourth the scale keeps its default.
    placed.z = static_cast<int>(z);
    return true;
}

}  // namespace

std::string PreviewOptions::usage() {
    return "usage: layout_preview LAYOUT.csb OUT.png [options]\n"
           "  --res DIR                 resource folder (default: res/ beside the program)\n"
           "  --frames N                play the timeline and step N frames of 1/60 s first\n"
           "  --timeline I              which timeline --frames plays (default 0)\n"
           "  --width W                 visible width in design points (default 640)\n"
           "  --sheet PLIST             load one more sprite sheet for --sprite\n"
           "  --texture PATH=IMAGE      give the Sprite at PATH the whole image as texture\n"
           "  --sprite PATH=FRAME@X,Y[,Z[,SCALE]]  add a sprite of FRAME under PATH\n"
           "  --hide PATH, --show PATH  hide or show the node at PATH\n"
           "PATH is a name path from the layout's root, as Panel_game/Panel_bubble.\n";
}

bool PreviewOptions::parse(const std::vector<std::string>& args, PreviewOptions& out,
                           std::string& error) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Matches "--" at the start only; an argument with a single dash counts as a file name.
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        // Every option takes exactly one value, so this test can come before the name is looked
        // at.
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--res") {
            out.resDir = value;
        } else if (arg == "--frames") {
            // The limit is 36000 frames, ten minutes at 60 frames a second.
            ok = toCount(value, out.frames, 60 * 60 * 10);
        } else if (arg == "--timeline") {
            ok = toCount(value, out.timeline, 1000);
        } else if (arg == "--width") {
            ok = toNumber(value, out.width) && out.width >= 64 && out.width <= 4096;
        } else if (arg == "--sheet") {
            out.sheets.push_back(value);
        } else if (arg == "--texture") {
            Texture texture;
            ok = splitAssignment(value, texture.node, texture.image);
            out.textures.push_back(texture);
        } else if (arg == "--sprite") {
            Placed placed;
            ok = parsePlaced(value, placed);
            out.sprites.push_back(placed);
        } else if (arg == "--hide") {
            out.hide.push_back(value);
        } else if (arg == "--show") {
            out.show.push_back(value);
        } else {
            error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    // Checked after the loop, because the two file names may stand before, between or after the
    // options.
    if (positional.size() != 2) {
        error = "give one layout and one output file";
        return false;
    }
    out.layout = positional[0];
    out.output = positional[1];
    return true;
}
