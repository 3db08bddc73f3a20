#pragma once

#include "editor/MissionGrid.h"

// The editor's four random boards, drawn from engine::Random in a fixed order so that a seeded
// run gives the same board. Colours come from palette entries 1 to 5. The rows are drawn 11
// cells wide throughout; what falls on the 11th cell of an odd row, which the grid does not
// have, is dropped, so the draws stay in step with the other cells.
class MissionGenerators {
public:
    // Up to 59 rows; each cell empty one time in three or so, else a special or a colour.
    static MissionGrid random1();
    // A wheel: its centre at (6, 5) and colours on the rings within 3 to 5 diameters of it.
    static MissionGrid random2();
    // Up to 49 rows of specials and colours, a colour iced one time in four.
    static MissionGrid random3();
    // A wheel as random2, its rings holding stones, thorns and bombs too, and colours iced one
    // time in five.
    static MissionGrid random4();

    static constexpr int WHEEL_ROW = 6;
    static constexpr int WHEEL_CELL = 5;
    static constexpr int WHEEL_ROWS = 20;

private:
    static MissionGrid wheel(bool specials);
};
