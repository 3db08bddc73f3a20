#pragma once

#include <map>
#include <string>
#include <vector>

#include "LevelDesigner.h"
#include "TuningTable.h"

// Tunes levels with the level lab. Each drawing of a level is played by the lab's careful and
// careless bots with shots to spare; the shots each won attempt needed give the win rate the
// level would have at any shot limit, so the limit is the one that puts the careful bot's win
// rate closest to the level's target while the careless bot still wins now and then. A drawing
// no limit brings into its band is drawn again. The star thresholds follow the limit: the game
// derives its score reference from the rows and the shot limit.
class LevelTuner {
public:
    struct Options {
        std::vector<int> levels;
        int attempts = 20;
        int jobs = 1;
        // Drawings tried per level before the closest one is kept, from this one on.
        int draws = 3;
        int firstDraw = 0;
    };

    // A shot limit and the win rates it gives, as shares of the attempts.
    struct Limit {
        int shots = 0;
        double careful = 0.0;
        double careless = 0.0;
    };

    // The careful bot's target win rate for a level, as a share.
    static double target(int level);
    // The fewest shots the level may have: a level the careful player should win three times
    // in four or more keeps some to spare, however few it needs.
    static int fewestShots(int level);
    // The shot limit that brings the careful bot's win rate closest to the level's target while
    // both bots keep their floors, from the shots each won attempt needed (with shots to spare)
    // out of `attempts` attempts per bot. Where no limit keeps the floors, the one that misses
    // them least.
    static Limit chooseLimit(int level, const std::vector<int>& carefulWins,
                             const std::vector<int>& carelessWins, int attempts);
    // Whether a careful win rate is inside the band of the level's target.
    static bool inBand(int level, double careful);
    // Whether a tuning the table holds is inside the level's band.
    static bool settled(int level, const TunedLevel& tuned);

    // Tunes the levels of the options into `table`; levels it does not list stay as they are.
    // A level the table holds already keeps its tuning unless a drawing comes closer to the
    // target. False when the lab could not play every attempt.
    static bool tune(const Options& options, std::map<int, TunedLevel>& table);
    // Plays the drawing each level of the options holds in `table` again on seeds the tuning
    // never saw, and settles its limit on them: the tuning picks among drawings and limits by
    // its own attempts, so what it picks tends to have looked harder there than it is. False
    // when the lab could not play every attempt.
    static bool confirm(const Options& options, std::map<int, TunedLevel>& table);
};
