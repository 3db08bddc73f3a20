#pragma once

#include "data/LevelConfig.h"

namespace board_rows {

// How many cells row `row` of a level's matrix holds when its first row is the long one: the
// rows alternate 11 and 10 cells. In the type of the row index, to compare or loop without a cast.
template <typename Row>
constexpr Row rowWidth(Row row) {
    return static_cast<Row>(row % 2 == 0 ? LevelConfig::LINE_MOST_WIDTH : LevelConfig::LINE_LESS_WIDTH);
}

}  // namespace board_rows
