#pragma once

#include <string>
#include <vector>

#include "LevelSummary.h"

// The report as a picture: the win rate of both skills over the levels (each level thin, a
// ten-level average thick, the kinds of level marked along the axis), and below it the median
// shots of a win with the levels' shot limits. Written as PNG through cairo.
class LabChart {
public:
    static bool write(const std::string& path, const std::vector<LevelSummary>& levels,
                      const std::string& title);
};
