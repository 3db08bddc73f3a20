#pragma once

// Where a level sits on the level map: ten scene pictures of three pages, sixteen levels to a
// page. Scenes and pages count from 1.
struct MapPosition {
    static constexpr int LEVELS_PER_PAGE = 16;
    static constexpr int PAGES_PER_SCENE = 3;
    static constexpr int LEVELS_PER_SCENE = LEVELS_PER_PAGE * PAGES_PER_SCENE;
    static constexpr int SCENE_COUNT = 10;
    static constexpr int PAGE_COUNT = SCENE_COUNT * PAGES_PER_SCENE;
    static constexpr int LEVEL_COUNT = SCENE_COUNT * LEVELS_PER_SCENE;

    int scene = 1;
    int page = 1;

    static bool isLevel(int level) { return level >= 1 && level <= LEVEL_COUNT; }
    // The page showing `level`; a number outside the game is taken as the nearest level.
    static MapPosition ofLevel(int level);
    // The same place with the scene clamped to 1..10 and the page to 1..3.
    static MapPosition clamped(int scene, int page);

    // The page's index over the whole strip, 1..30.
    int pageIndex() const { return (scene - 1) * PAGES_PER_SCENE + page; }
    // The first level shown on the page.
    int firstLevel() const { return (pageIndex() - 1) * LEVELS_PER_PAGE + 1; }

    friend constexpr bool operator==(const MapPosition&, const MapPosition&) = default;
};
