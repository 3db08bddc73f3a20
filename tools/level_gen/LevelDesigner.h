#pragma once

#include <string>
#include <vector>

// Designs the game's 480 levels. Every level is derived from a fixed seed and its number, so
// the same build of the tool always writes the same files.
class LevelDesigner {
public:
    using Matrix = std::vector<std::vector<int>>;

    enum class Kind { Clear, Bones, Steer };

    struct Level {
        int id = 0;
        Kind kind = Kind::Clear;
        int shots = 0;  // what the player gets; the file carries shots + 10
        int colours = 0;
        int bones = 0;
        bool appoint = false;
        std::vector<int> appointBubbles;
        Matrix bubbles;

        int winWay() const { return kind == Kind::Clear ? 2 : 1; }
        int playType() const { return kind == Kind::Steer ? 2 : 1; }
        // The score reference the game derives from the matrix and the shot limit.
        unsigned int maxScore() const;
        int bubbleCount() const;
        // The written level text.
        std::string text() const;
    };

    static constexpr int LEVEL_COUNT = 480;
    // The shot limits a level may have; only a hard level (see LevelTuner) may have fewer
    // than FEWEST_SHOTS, and none fewer than FEWEST_HARD_SHOTS.
    static constexpr int FEWEST_SHOTS = 12;
    static constexpr int FEWEST_HARD_SHOTS = 8;
    static constexpr int MOST_SHOTS = 99;

    // What the level lab settled for a level (tools/level_gen/LevelTuner): which drawing of it
    // and its shot limit.
    struct Tuning {
        int draw = 0;
        int shots = 0;
    };

    // The level as tuned, or without a tuning its first drawing with the designer's own
    // estimate of the shots it needs.
    static Level design(int id, const Tuning* tuning = nullptr);
    // Drawings from this one on bury the bones of bones and steer levels under other bubbles
    // instead of leaving them on the surface: harder boards for levels the lab finds too easy.
    static constexpr int FIRST_BURIED_DRAW = 3;
    // Drawings from this one on also carry half as many bones again (buried as above).
    static constexpr int FIRST_CROWDED_DRAW = 5;
    // Drawings from this one on give a level to be cleared one colour fewer and two rows more.
    static constexpr int FIRST_PLAIN_DRAW = 12;
    // Drawings from this one on are the drawings from 0 on again (new boards, bones buried and
    // crowded as theirs), painted in long runs of one colour.
    static constexpr int FIRST_GROUPED_DRAW = 16;
    // One drawing of a level, with the designer's estimate of its shots.
    static Level designAttempt(int id, int attempt);
    // Problems with a designed level (empty when it is sound).
    static std::vector<std::string> check(const Level& level);
    static const char* kindName(Kind kind);
};
