#pragma once

// The player's record of one level. Plays and tries count the same events separately, as the
// save format keeps both.
struct LevelData {
    int levelID = 0;
    int playTimes = 0;
    int tryTimes = 0;
    int winTimes = 0;
    int lostTimes = 0;
    unsigned int maxScore = 0;
    int starNum = 0;
    int useBubble = 0;  // fewest shots of a won attempt; 0 = not won yet
};
