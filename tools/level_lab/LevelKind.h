#pragma once

#include "data/LevelConfig.h"

// The three kinds of level the report tells apart.
inline const char* levelKind(const LevelConfig& level) {
    if (level.getPlayType() == PLAY_TYPE_STEER)
        return "steer";
    return level.getWinWay() == WIN_WAY_BONES ? "bones" : "clear";
}
