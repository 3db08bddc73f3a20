#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

// The command line of layout_preview.
struct PreviewOptions {
    // A sprite frame placed under a node of the layout, as the screen's code would add it.
    struct Placed {
        std::string parent;  // name path from the root
        std::string frame;
        engine::Vec2 position;
        int z = 0;
        float scale = 1.0f;
    };
    // A node path and the image file that becomes its texture (the node must be a Sprite).
    struct Texture {
        std::string node;
        std::string image;
    };

    std::string layout;
    std::string output;
    std::string resDir;  // empty: res/ beside the executable
    int frames = 0;      // frames stepped after the timeline started (0: none started)
    int timeline = 0;
    float width = 640.0f;  // visible width in design points; the height is always 1136
    std::vector<std::string> sheets;
    std::vector<Texture> textures;
    std::vector<Placed> sprites;
    std::vector<std::string> hide;
    std::vector<std::string> show;

    static std::string usage();
    // False with a message for a malformed command line.
    static bool parse(const std::vector<std::string>& args, PreviewOptions& out,
                      std::string& error);
};
