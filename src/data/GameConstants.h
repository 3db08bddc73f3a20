#pragma once

#include <array>

// Constants every module of the game shares: bubble numbering, the bubble image table, the
// game's enumerations, a few fixed names and the grid position.

// A bubble type is a plain int in level files and on the board; a negative value in a level
// matrix is the iced bubble of the absolute value.
enum _BUBBLE_TYPE : int {
    BUBBLE_NONE = 0,
    BUBBLE_BLUE = 1,
    BUBBLE_GREEN = 2,
    BUBBLE_PURPLE = 3,
    BUBBLE_RED = 4,
    BUBBLE_ORANGE = 5,
    BUBBLE_YELLOW = 6,
    BUBBLE_BOMB = 11,
    BUBBLE_STONE = 12,
    BUBBLE_THORN = 13,
    BUBBLE_BONE = 14,
    BUBBLE_THUNDER = 15,
    BUBBLE_RAINBOW = 16,
    BUBBLE_POWERBALL = 17,
    BUBBLE_BONE_FLYING = 18,
    BUBBLE_STEERING = 20,
};

enum _GAME_STATUS : int {
    GAME_STATUS_READY = 0,
    GAME_STATUS_SHOOTING = 1,
    GAME_STATUS_EXCHANGING = 2,
    GAME_STATUS_FAILED = 3,
    GAME_STATUS_WON = 4,
    GAME_STATUS_BOARD_MOVING = 6,
};

enum _BUY_ITEM_TYPE : int {
    BUY_ITEM_LIFE = 0,
    BUY_ITEM_RAINBOW = 1,
    BUY_ITEM_BUBBLE_BOX = 2,
    BUY_ITEM_EXCHANGE3 = 3,
};

// Only 1 means bones; every other value means "clear the board". 2 is what we write for it.
enum _BUBBLE_WIN_WAY : int {
    WIN_WAY_BONES = 1,
    WIN_WAY_CLEAR = 2,
};

enum _BUBBLE_PLAY_TYPE : int {
    PLAY_TYPE_LINE = 1,
    PLAY_TYPE_STEER = 2,
};

enum _DOGI_AM : int {
    DOGI_AM_READY = 0,
    DOGI_AM_IDLE = 1,
    DOGI_AM_WIN = 2,
    DOGI_AM_FAIL = 3,
    DOGI_AM_SHOOT = 4,
};

// clearEffect values of the image table.
inline constexpr int BUBBLE_CLEAR_BURST = 2;
inline constexpr int BUBBLE_CLEAR_FADE = 1;

struct Bubble_IMG {
    _BUBBLE_TYPE type;
    int points;
    const char* image;
    int clearEffect;
    std::array<const char*, 3> burstFrames;
};

inline constexpr int BUBBLE_IMG_COUNT = 15;

// Row 0 doubles as the fallback of findBubbleImg. The power ball (17) has no row: it is drawn
// by a child sprite. One table in the program (inline), so rows can be compared by address.
// clang-format off
inline constexpr std::array<Bubble_IMG, BUBBLE_IMG_COUNT> BUBBLE_IMG_TABLE{{
    {BUBBLE_NONE,        0,   "",                   0, {"", "", ""}},
    {BUBBLE_BLUE,        10,  "Bubble_Blue.png",    2, {"Bubble_Blue1.png", "Bubble_Blue2.png", "Bubble_Blue3.png"}},
    {BUBBLE_GREEN,       10,  "Bubble_Green.png",   2, {"Bubble_Green1.png", "Bubble_Green2.png", "Bubble_Green3.png"}},
    {BUBBLE_PURPLE,      10,  "Bubble_Purple.png",  2, {"Bubble_Purple1.png", "Bubble_Purple2.png", "Bubble_Purple3.png"}},
    {BUBBLE_RED,         10,  "Bubble_Red.png",     2, {"Bubble_Red1.png", "Bubble_Red2.png", "Bubble_Red3.png"}},
    {BUBBLE_ORANGE,      10,  "Bubble_Orange.png",  2, {"Bubble_Orange1.png", "Bubble_Orange2.png", "Bubble_Orange3.png"}},
    {BUBBLE_YELLOW,      10,  "Bubble_Yellow.png",  2, {"Bubble_Yellow1.png", "Bubble_Yellow2.png", "Bubble_Yellow3.png"}},
    {BUBBLE_BOMB,        20,  "Bubble_Bomb.png",    2, {"Bubble_Bomb1.png", "Bubble_Bomb2.png", "Bubble_Bomb3.png"}},
    {BUBBLE_STONE,       0,   "Bubble_Stone.png",   4, {"", "", ""}},
    {BUBBLE_THORN,       10,  "Bubble_Thorn.png",   1, {"", "", ""}},
    {BUBBLE_BONE,        100, "Bubble_Bone.png",    3, {"", "", ""}},
    {BUBBLE_THUNDER,     10,  "Bubble_Thunder.png", 1, {"", "", ""}},
    {BUBBLE_RAINBOW,     20,  "Bubble_Rainbow.png", 2, {"Bubble_Rainbow1.png", "Bubble_Rainbow2.png", "Bubble_Rainbow3.png"}},
    {BUBBLE_BONE_FLYING, 100, "Bubble_Bone.png",    3, {"", "", ""}},
    {BUBBLE_STEERING,    0,   "Steering.png",       1, {"", "", ""}},
}};
// clang-format on

// The first row whose type matches, or row 0 when none does.
const Bubble_IMG& findBubbleImg(int type);

// Fixed names.
inline constexpr const char* BUBBLE_BONE_SHELL_IMG = "Bubble_Trans.png";
inline constexpr const char* BUBBLE_ICE_IMG = "Bubble_ICE.png";
inline constexpr const char* BUBBLE_SAVE_KEY = "BUBBLE_DATA";
inline constexpr const char* BUBBLE_MISSIONS_FILE = "missions.json";

// A board cell: x is the row, y the column.
struct Pos {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Pos&, const Pos&) = default;
};

inline constexpr Pos NULL_POS{-1, -1};

bool isNullPos(const Pos& pos);
