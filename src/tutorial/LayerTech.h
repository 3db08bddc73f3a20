#pragma once

#include <vector>

#include "engine/core/Size.h"
#include "engine/scene/Layer.h"

class BBubble;

namespace engine {
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// One animated hint over the play layer (a hand that taps, swipes or points, a text plate, the
// turning miniature wheel), built from "TechLayer.csb". It takes no touches, so the player aims
// through it; the play layer removes it as soon as the player acts.
class LayerTech : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "TechLayer.csb";
    // The level whose wheel the demonstration shows in miniature.
    static constexpr int kWheelLevel = 3;
    static constexpr float kWheelInterval = 5.0f;
    static constexpr float kWheelFirstDelay = 0.01f;
    static constexpr float kMiniatureRadius = 29.0f;

    static LayerTech* create();
    bool init() override;

    // Shows hint 1 to 8; any other number shows nothing.
    void showTech(int number);

    void showTechShoot();
    void showTechHold();
    void showTechAim();
    void showTechExchange();
    void showTechRound();
    void showTechRainbow();
    void showTech3Exchange();
    void showTechAddBubble();

    // The tap loop: the hand presses (1 s), then the ripple spreads (0.5 s), for ever.
    void tech1HandScale(engine::Node* hand, engine::Node* circle);
    void tech1CircleScale(engine::Node* hand, engine::Node* circle);
    // One run of the wheel demonstration: a fresh miniature of the level's wheel, a red bubble
    // shot into it, then the whole wheel turns once.
    void tech4MoveBubble();
    void tech4Rotate(engine::Node* stage, const std::vector<BBubble*>& bubbles, BBubble* centre);

private:
    LayerTech() = default;

    // The children of "Panel1" the hints of that panel use; null when the layout lacks one.
    struct HintPanel {
        engine::Node* panel = nullptr;
        engine::Node* circle = nullptr;
        engine::Node* hand = nullptr;
        engine::Node* line = nullptr;
        engine::Node* line2 = nullptr;
    };

    // Shows "Panel1" and finds its children; the text plate gets the hint's text.
    HintPanel openPanel1(const char* textKey);
    // Hints 6 to 8: the hand taps a booster button, with the booster's picture beside it.
    void pointAtBooster(const char* textKey, engine::Vec2 offset, engine::Node* picture,
                        engine::Vec2 pictureOffset);
    static engine::Node* child(engine::Node* parent, const char* name);
    static void setText(engine::Node* panel, const char* textKey);
    static void runPulse(engine::Node* guide);

    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_popup = nullptr;
    engine::Size m_visibleSize;
};
