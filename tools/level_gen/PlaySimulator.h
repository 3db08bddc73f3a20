#pragma once

#include <cstdint>
#include <vector>

#include "LevelDesigner.h"

// A rough player for checking shot limits: it knows the board rules (matching, special
// bubbles, bubbles cut loose) but not the aiming geometry. Any free cell that open space reaches
// and that touches a bubble (or the ceiling) counts as a place a shot can land, and the player
// picks greedily among them for the bubble in the cannon and the one waiting (the exchange is
// free). It is an optimistic aimer and a short-sighted planner, so its shot counts are a
// yardstick for the limits, not a proof.
class PlaySimulator {
public:
    struct Result {
        bool won = false;
        int shots = 0;  // shots used to win, or the cap when it gave up
    };

    static Result play(const LevelDesigner::Level& level, uint64_t seed, int shotCap);
};
