#pragma once

#include <string>

namespace engine {

class Node;

// The node tree as JSON, for bug reports and black-box tests. One object per node:
//   name, kind (Scene, Layer, Node, Sprite, Particle, BitmapLabel, Widget, Image, Text,
//   TextBMFont, Button, LoadingBar, Panel), x and y (the world centre of its bounding box, design
//   points), width and height (of that world box), rotation, visible (its own flag), shown
//   (visible with all its ancestors), opacity, z (local z-order), children (in drawing order);
//   text for texts, labels and titled buttons; frame (the sprite frame or image name) for
//   sprites and images; percent for loading bars; enabled for widgets.
class SceneDump {
public:
    static std::string toJson(const Node& root);
    // The running scene written to `file`; false (logged) when nothing runs or the file cannot
    // be written.
    static bool writeRunningScene(const std::string& file);
};

}  // namespace engine
