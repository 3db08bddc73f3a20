#pragma once

#include <string>
#include <vector>

// The parts of a sprite sheet descriptor the tests check, read independently of the engine's
// own reader so a mistake in one is not hidden by the same mistake in the other.
struct PlistSheet {
    struct Frame {
        std::string name;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        std::string offset;
        std::string rotated;  // "true" or "false"
        std::string sourceSize;
    };

    std::string format;
    std::string size;
    std::string textureFileName;
    std::vector<Frame> frames;

    // False when the text is not a descriptor of that shape.
    static bool parse(const std::string& xml, PlistSheet& out);
    // Every frame inside a W x H texture with `padding` free pixels to the border and between
    // frames; the first problem found, or "" when there is none.
    std::string layoutProblem(int width, int height, int padding) const;
};
