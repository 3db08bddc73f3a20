#pragma once

#include <array>
#include <string_view>

// The nodes the play layer finds in "BubbleScene.csb", by path from the layout's root, with the
// node type the layout must give each. The layout build refuses a game screen that lacks one
// (tools/layout_compile), and the layer looks every node up through these same names, so a
// missing node is a build error, never a null pointer at play time. Header only: the build
// tool includes it without the game.
namespace bubble_scene {

struct RequiredNode {
    std::string_view path;
    std::string_view type;  // a layout node type name
};

inline constexpr std::string_view kLayout = "BubbleScene.csb";
// The layout source whose compile runs the check.
inline constexpr std::string_view kLayoutSource = "BubbleScene.json";

inline constexpr std::string_view kGame = "Panel_game";
inline constexpr std::string_view kBackground = "Panel_game/Image_bg";
inline constexpr std::string_view kBoard = "Panel_game/Panel_bubble";
inline constexpr std::string_view kCannonBase = "Panel_game/Panel_bubble/Image_cannon_base";
inline constexpr std::string_view kCannon = "Panel_game/Panel_bubble/Image_cannon";
inline constexpr std::string_view kCannonSlot =
    "Panel_game/Panel_bubble/Image_cannon/Bubble_current";
inline constexpr std::string_view kNextBoard = "Panel_game/Panel_bubble/Image_next_board";
inline constexpr std::string_view kNext = "Panel_game/Panel_bubble/Image_next";
inline constexpr std::string_view kNextBoard2 = "Panel_game/Panel_bubble/Image_next_board2";
inline constexpr std::string_view kNext2 = "Panel_game/Panel_bubble/Image_next2";
inline constexpr std::string_view kNext2Lock = "Panel_game/Panel_bubble/Image_next2_lock";
inline constexpr std::string_view kNext2Particle = "Panel_game/Panel_bubble/Particle_next2";
inline constexpr std::string_view kShotsLeft = "Panel_game/Panel_bubble/Label_left_bubble";
inline constexpr std::string_view kExchangeArea = "Panel_game/Panel_bubble/Panel_exchange";
inline constexpr std::string_view kShipRail = "Panel_game/Panel_bubble/Image_ship_langan";
inline constexpr std::string_view kShipBoard = "Panel_game/Panel_bubble/Image_ship_board";
inline constexpr std::string_view kDogi = "Panel_game/Panel_bubble/Panel_dogi";
inline constexpr std::string_view kDogiReady = "Panel_game/Panel_bubble/Panel_dogi/Image_dogi";
inline constexpr std::string_view kDogiIdle = "Panel_game/Panel_bubble/Panel_dogi/Sprite_dogi_idle";
inline constexpr std::string_view kDogiWin = "Panel_game/Panel_bubble/Panel_dogi/Sprite_dogi_win";
inline constexpr std::string_view kDogiLost = "Panel_game/Panel_bubble/Panel_dogi/Sprite_dogi_lost";
inline constexpr std::string_view kDogiShoot =
    "Panel_game/Panel_bubble/Panel_dogi/Sprite_dogi_shoot";
inline constexpr std::string_view kLightning = "Panel_game/Panel_bubble/Sprite_lighting";
inline constexpr std::string_view kBomb = "Panel_game/Panel_bubble/Sprite_bomb";
inline constexpr std::string_view kTop = "Panel_game/Panel_top";
inline constexpr std::string_view kScore = "Panel_game/Panel_top/Label_score";
inline constexpr std::string_view kScoreBar = "Panel_game/Panel_top/Bar_score";
inline constexpr std::string_view kBoneIcon = "Panel_game/Panel_top/Image_bone";
inline constexpr std::string_view kBoneParticle = "Panel_game/Panel_top/Image_bone/Particle_bone";
inline constexpr std::string_view kBones = "Panel_game/Panel_top/Label_getbone";
inline constexpr std::string_view kBottom = "Panel_game/Panel_bottom";
inline constexpr std::string_view kMenuButton = "Panel_game/Panel_bottom/Button_menu";

// The three booster panels of the bottom panel, in the order rainbow, extra bubbles, third
// slot; each holds its button and "Image_num_bg/Text_num".
struct BoosterNodes {
    std::string_view panel;
    std::string_view button;
    std::string_view count;
};
inline constexpr std::array<BoosterNodes, 3> kBoosters{{
    {"Panel_game/Panel_bottom/Panel_rainbow",
     "Panel_game/Panel_bottom/Panel_rainbow/Button_colorfull",
     "Panel_game/Panel_bottom/Panel_rainbow/Image_num_bg/Text_num"},
    {"Panel_game/Panel_bottom/Panel_addbubble",
     "Panel_game/Panel_bottom/Panel_addbubble/Button_addbubble",
     "Panel_game/Panel_bottom/Panel_addbubble/Image_num_bg/Text_num"},
    {"Panel_game/Panel_bottom/Panel_exchange",
     "Panel_game/Panel_bottom/Panel_exchange/Button_exchange",
     "Panel_game/Panel_bottom/Panel_exchange/Image_num_bg/Text_num"},
}};

inline constexpr auto kRequired = std::to_array<RequiredNode>({
    {kGame, "Panel"},
    {kBackground, "Sprite"},
    {kBoard, "Panel"},
    {kCannonBase, "Image"},
    {kCannon, "Sprite"},
    {kCannonSlot, "Node"},
    {kNextBoard, "Image"},
    {kNext, "Image"},
    {kNextBoard2, "Image"},
    {kNext2, "Image"},
    {kNext2Lock, "Image"},
    {kNext2Particle, "Particle"},
    {kShotsLeft, "TextBMFont"},
    {kExchangeArea, "Panel"},
    {kShipRail, "Image"},
    {kShipBoard, "Image"},
    {kDogi, "Panel"},
    {kDogiReady, "Sprite"},
    {kDogiIdle, "Sprite"},
    {kDogiWin, "Sprite"},
    {kDogiLost, "Sprite"},
    {kDogiShoot, "Sprite"},
    {kLightning, "Sprite"},
    {kBomb, "Sprite"},
    {kTop, "Panel"},
    {kScore, "TextBMFont"},
    {kScoreBar, "LoadingBar"},
    {kBoneIcon, "Image"},
    {kBoneParticle, "Particle"},
    {kBones, "TextBMFont"},
    {kBottom, "Panel"},
    {kMenuButton, "Button"},
    {kBoosters[0].panel, "Panel"},
    {kBoosters[0].button, "Button"},
    {"Panel_game/Panel_bottom/Panel_rainbow/Image_num_bg", "Image"},
    {kBoosters[0].count, "Text"},
    {kBoosters[1].panel, "Panel"},
    {kBoosters[1].button, "Button"},
    {"Panel_game/Panel_bottom/Panel_addbubble/Image_num_bg", "Image"},
    {kBoosters[1].count, "Text"},
    {kBoosters[2].panel, "Panel"},
    {kBoosters[2].button, "Button"},
    {"Panel_game/Panel_bottom/Panel_exchange/Image_num_bg", "Image"},
    {kBoosters[2].count, "Text"},
});

// The layout also carries at least two timelines: the mascot's, then the effects'.
inline constexpr int kTimelines = 2;

}  // namespace bubble_scene
