#pragma once

#include <array>

#include "data/GameConstants.h"

// The editor's palette: entry n (1 to 12) offers the bubble type VALUES[n - 1]. The random
// boards draw their colours from entries 1 to 5.
struct MissionPalette {
    static constexpr int COUNT = 12;
    static constexpr std::array<int, COUNT> VALUES{
        BUBBLE_BLUE, BUBBLE_GREEN, BUBBLE_PURPLE, BUBBLE_RED,  BUBBLE_YELLOW,  BUBBLE_ORANGE,
        BUBBLE_BOMB, BUBBLE_STONE, BUBBLE_THORN,  BUBBLE_BONE, BUBBLE_THUNDER, BUBBLE_STEERING,
    };

    static constexpr int value(int entry) { return VALUES[static_cast<size_t>(entry - 1)]; }
};
