#pragma once

#include <string>
#include <vector>

// Writes a sprite sheet descriptor: an XML property list in the "format 2" layout the engine's
// sprite frame cache reads (frames -> name -> frame/offset/rotated/sourceSize, and metadata).
class PlistWriter {
public:
    struct Frame {
        std::string name;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    static std::string build(const std::vector<Frame>& frames, const std::string& textureName,
                             int textureWidth, int textureHeight);
    static bool write(const std::string& path, const std::string& text);
};
