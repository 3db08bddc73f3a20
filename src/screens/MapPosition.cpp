/*
 * Turns level numbers into scene and page by whole-number division, clamping input to the map
 * first.
 */
#include "screens/MapPosition.h"

#include <algorithm>

#include "data/DataCenter.h"

static_assert(MapPosition::LEVEL_COUNT == DataCenter::LEVEL_COUNT, "the map shows every level");

MapPosition MapPosition::ofLevel(int level) {
    const int clampedLevel = std::clamp(level, 1, LEVEL_COUNT);
    const int scene = (clampedLevel - 1) / LEVELS_PER_SCENE + 1;
    // Level 100 is in scene 99 / 48 + 1 = 3, fourth there, so on page 3 / 16 + 1 = 1.
    const int inScene = clampedLevel - (scene - 1) * LEVELS_PER_SCENE;
    return MapPosition{scene, (inScene - 1) / LEVELS_PER_PAGE + 1};
}

MapPosition MapPosition::clamped(int scene, int page) {
    return MapPosition{std::clamp(scene, 1, SCENE_COUNT), std::clamp(page, 1, PAGES_PER_SCENE)};
}
