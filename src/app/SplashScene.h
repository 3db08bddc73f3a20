#pragma once

#include "engine/scene/Scene.h"

// The first scene until the title screen takes its place: the game's name in the player's
// language over a scene picture, a ceiling of bubbles as on the board, and every bubble of the
// sheet bobbing gently. Children, found by name: "Background", "Ceiling", "TitleShadow",
// "Title" (the name, an engine::ui::Text), "Colours" and "Specials" (bubbles named by their
// image), "Cannon".
class SplashScene : public engine::Scene {
public:
    static constexpr const char* kBubbleSheet = "imgs/Bubble.plist";
    static constexpr const char* kCannonSheet = "imgs/am/Bubble_Cannon.plist";
    static constexpr const char* kBackground = "imgs/bg/bubble_bg_bg1.jpg";
    static constexpr const char* kTitleKey = "TEXT_GAME_NAME";

    static SplashScene* create();
    bool init() override;

private:
    SplashScene() = default;
    void addBackground();
    void addCeiling();
    void addTitle();
    void addShowcase();
    void addCannon();
};
