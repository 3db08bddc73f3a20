/*
 * Builds the sheet descriptor as one string and saves it in a separate step. `build` does no file
 * work and cannot report failure; `write` stores whatever text it is given.
 */
#include "PlistWriter.h"

#include <cstdio>
#include <fstream>

namespace {

// Works character by character, so the ampersand of an inserted entity is not escaped again.
// Quotes pass through unchanged, which is fine for element text but would not do inside an
// attribute.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Inserts key and value as they are, so text that may hold markup characters must go through
// `escape` first, as the texture name does.
std::string keyString(const char* indent, const std::string& key, const std::string& value) {
    return std::string(indent) + "<key>" + key + "</key>\n" + indent + "<string>" + value +
           "</string>\n";
}

}  // namespace

std::string PlistWriter::build(const std::vector<Frame>& frames, const std::string& textureName,
                               int textureWidth, int textureHeight) {
    const char* in3 = "            ";
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "    <dict>\n"
        "        <key>frames</key>\n"
        "        <dict>\n";
    for (const Frame& f : frames) {
        const std::string wh = std::to_string(f.w) + "," + std::to_string(f.h);
        out += "            <key>" + escape(f.name) + "</key>\n            <dict>\n";
        // A 10x12 frame at (2, 3) is written as {{2,3},{10,12}}.
        out +=
            keyString("                ", "frame",
                      "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + wh + "}}");
        // Frames are listed untrimmed and unrotated: the offset is zero and sourceSize repeats the
        // frame's own size.
        out += keyString("                ", "offset", "{0,0}");
        out += "                <key>rotated</key>\n                <false/>\n";
        out += keyString("                ", "sourceSize", "{" + wh + "}");
        out += std::string(in3) + "</dict>\n";
    }
    out += "        </dict>\n        <key>metadata</key>\n        <dict>\n";
    out += "            <key>format</key>\n            <integer>2</integer>\n";
    out +=
        keyString(in3, "size",
                  "{" + std::to_string(textureWidth) + "," + std::to_string(textureHeight) + "}");
    out += keyString(in3, "textureFileName", escape(textureName));
    out += "        </dict>\n    </dict>\n</plist>\n";
    return out;
}

bool PlistWriter::write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test makes a failed final flush count as an error; a failed open leaves
    // the stream in the failed state too.
    file.close();
    if (!file) {
        std::fprintf(stderr, "svg_atlas: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
