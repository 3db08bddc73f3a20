#pragma once

#include <vector>

// Places rectangles in one texture without rotation, keeping `padding` pixels of space between
// frames and around the border. Of the widths it tries it keeps the one of smallest area, so the
// sheet stays compact without being forced to a power of two.
class AtlasPacker {
public:
    struct Placement {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    explicit AtlasPacker(int padding) : padding_(padding) {}

    // sizes: (w, h) per frame. Fills placements (same order) and the texture size; false when
    // nothing fits (only for absurd sizes).
    bool pack(const std::vector<Placement>& sizes, std::vector<Placement>& placements,
              int& textureWidth, int& textureHeight) const;

private:
    bool packInWidth(const std::vector<Placement>& sizes, int width,
                     std::vector<Placement>& placements, int& usedHeight) const;

    int padding_;
};
