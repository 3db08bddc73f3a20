#include "editor/MissionGenerators.h"


#include "editor/MissionGeometry.h"
#include "editor/MissionPalette.h"
#include "engine/core/Random.h"

namespace {

int draw(int range) {
    return static_cast<int>(engine::Random::next() % range);
}

// The special that the draw d (of 50) names, or 0 for none. Wheels offer no thunder.
int specialFor(int d, bool thunder) {
    switch (d) {
        case 3:
            return BUBBLE_STONE;
        case 8:
            return BUBBLE_THORN;
        case 5:
            return BUBBLE_BOMB;
        case 7:
            return thunder ? BUBBLE_THUNDER : 0;
        default:
            return 0;
    }
}

// A colour of palette entries 1 to 5, or 0 (empty) one time in six.
int colour() {
    const int entry = draw(6);
    return entry == 0 ? 0 : MissionPalette::value(entry);
}

// A special or a colour, the colour iced when a draw of `iceRange` gives 3 (no ice draw for a
// range of 0).
int specialOrColour(bool thunder, int iceRange) {
    if (const int special = specialFor(draw(50), thunder); special != 0) {
        return special;
    }
    const int value = colour();
    if (value != 0 && iceRange != 0 && draw(iceRange) == 3) {
        return -value;
    }
    return value;
}

}  // namespace

MissionGrid MissionGenerators::random1() {
    MissionGrid grid;
    const int rows = draw(60);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < MissionGrid::CELLS; ++c) {
            if (draw(60 - rows) % 3 == 0) {
                continue;
            }
            grid.set(r, c, specialOrColour(true, 0));
        }
    }
    return grid;
}

MissionGrid MissionGenerators::random3() {
    MissionGrid grid;
    // The bound is drawn afresh before every row.
    for (int r = 0; r < draw(50); ++r) {
        for (int c = 0; c < MissionGrid::CELLS; ++c) {
            grid.set(r, c, specialOrColour(true, 4));
        }
    }
    return grid;
}

MissionGrid MissionGenerators::random2() {
    return wheel(false);
}

MissionGrid MissionGenerators::random4() {
    return wheel(true);
}

MissionGrid MissionGenerators::wheel(bool specials) {
    MissionGrid grid;
    grid.set(WHEEL_ROW, WHEEL_CELL, BUBBLE_STEERING);
    int rings = draw(6);
    if (rings <= 2) {
        rings = 3;
    }
    for (int r = 0; r < WHEEL_ROWS; ++r) {
        for (int c = 0; c < MissionGrid::CELLS; ++c) {
            if ((r == WHEEL_ROW && c == WHEEL_CELL) ||
                MissionGeometry::ringDistance(r, c, WHEEL_ROW, WHEEL_CELL) >= rings) {
                continue;
            }
            grid.set(r, c, specials ? specialOrColour(false, 5) : colour());
        }
    }
    return grid;
}
