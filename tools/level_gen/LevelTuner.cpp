#include "LevelTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "LabGame.h"
#include "LabPool.h"

namespace {

// The lab's tuning attempts take a series of seeds of their own, and the confirmation of a
// tuned level another; the report takes series 1.
constexpr std::uint64_t kTuningSeries = 2;
constexpr std::uint64_t kConfirmSeries = 3;
// The band about a target: the report's attempts differ from the tuning's.
constexpr double kBandBelow = 0.15;
constexpr double kBandAbove = 0.05;
// Floors a tuning must clear whatever its target, with room for the report's attempts to
// fall short of the tuning's: the careless bot must win now and then, the careful one at least
// a quarter of its attempts, and at least four in five on a breather (every tenth level).
constexpr double kFewestCarelessWins = 0.15;
constexpr double kFewestCarefulWins = 0.30;
constexpr double kFewestBreatherWins = 0.95;

struct Measured {
    // Shots of every won attempt, with the most shots a level may have.
    std::vector<int> careful;
    std::vector<int> careless;
    int attempts = 0;
};

double shareWithin(const std::vector<int>& shots, int limit, int attempts) {
    const auto n = std::count_if(shots.begin(), shots.end(), [limit](int s) { return s <= limit; });
    return attempts > 0 ? static_cast<double>(n) / attempts : 0.0;
}

double carefulFloor(int level) {
    return level % 10 == 0 ? kFewestBreatherWins : kFewestCarefulWins;
}

bool floorsMet(int level, double careful, double careless) {
    return careless >= kFewestCarelessWins - 1e-9 && careful >= carefulFloor(level) - 1e-9;
}

// How far a limit misses the target; one below a floor misses by far, the more the further
// below it is.
double missOf(int level, const LevelTuner::Limit& l) {
    double miss = std::fabs(l.careful - LevelTuner::target(level));
    if (l.careless < kFewestCarelessWins - 1e-9)
        miss += 1.0 + kFewestCarelessWins - l.careless;
    if (l.careful < carefulFloor(level) - 1e-9)
        miss += 1.0 + carefulFloor(level) - l.careful;
    return miss;
}

// Whether a limit keeps the floors and brings the careful bot into the level's band.
bool settledBy(int level, const LevelTuner::Limit& l) {
    return floorsMet(level, l.careful, l.careless) && LevelTuner::inBand(level, l.careful);
}

// The limit a tuning in the table holds, with the win rates it was settled with.
LevelTuner::Limit heldLimit(const TunedLevel& tuned) {
    return {tuned.tuning.shots, tuned.careful / 100.0, tuned.careless / 100.0};
}

LevelDesigner::Level measuredDrawing(int level, int draw) {
    LevelDesigner::Tuning generous;
    generous.draw = draw;
    generous.shots = LevelDesigner::MOST_SHOTS;
    return LevelDesigner::design(level, &generous);
}

// Plays the given drawing of each level (level → drawing) with shots to spare, `attempts`
// times per bot on the series of seeds. False when the lab could not play every attempt.
bool measure(const std::map<int, int>& drawings, int attempts, int jobs, std::uint64_t series,
             std::map<int, Measured>& measured) {
    std::map<int, std::string> texts;
    for (const auto& [level, draw] : drawings) texts[level] = measuredDrawing(level, draw).text();
    std::vector<LabTask> tasks;
    for (const auto& [level, draw] : drawings) {
        for (int skill : {static_cast<int>(LabBot::Skill::Careful),
                          static_cast<int>(LabBot::Skill::Careless)})
            LabTask::addAttempts(tasks, level, skill, attempts);
    }
    const auto factory = [&texts, series]() -> LabPool::Runner {
        auto game = std::make_shared<LabGame>();
        for (const auto& [level, text] : texts) game->useLevelText(level, text);
        return [game, series](int level, int skill, int attempt) {
            return game->play(level, static_cast<LabBot::Skill>(skill), attempt, series);
        };
    };
    return LabPool::run(tasks, jobs, factory, [&measured](const AttemptResult& r) {
        Measured& m = measured[r.level];
        if (r.skill == static_cast<int>(LabBot::Skill::Careful)) {
            ++m.attempts;
            if (r.won)
                m.careful.push_back(r.shots);
        } else if (r.won) {
            m.careless.push_back(r.shots);
        }
    });
}

void enter(TunedLevel& tuned, int draw, const LevelTuner::Limit& limit) {
    tuned.tuning.draw = draw;
    tuned.tuning.shots = limit.shots;
    tuned.careful = static_cast<int>(std::lround(limit.careful * 100));
    tuned.careless = static_cast<int>(std::lround(limit.careless * 100));
}

}  // namespace

double LevelTuner::target(int level) {
    if (level <= 20)
        return 0.97;
    // From 92 % after the opening down to 40 % at the last level, with a breather every tenth
    // level and a lighter one at every fifth.
    const double progress = (level - 21) / static_cast<double>(LevelDesigner::LEVEL_COUNT - 21);
    const double trend = 0.92 - 0.52 * progress;
    if (level % 10 == 0)
        return std::max(trend, 0.92);
    if (level % 5 == 0)
        return std::min(0.95, trend + 0.10);
    return trend;
}

int LevelTuner::fewestShots(int level) {
    return target(level) >= 0.75 ? LevelDesigner::FEWEST_SHOTS : LevelDesigner::FEWEST_HARD_SHOTS;
}

LevelTuner::Limit LevelTuner::chooseLimit(int level, const std::vector<int>& carefulWins,
                                          const std::vector<int>& carelessWins, int attempts) {
    Limit best;
    double bestMiss = 0.0;
    for (int shots = fewestShots(level); shots <= LevelDesigner::MOST_SHOTS; ++shots) {
        Limit l;
        l.shots = shots;
        l.careful = shareWithin(carefulWins, shots, attempts);
        l.careless = shareWithin(carelessWins, shots, attempts);
        const double miss = missOf(level, l);
        if (best.shots == 0 || miss < bestMiss - 1e-9) {
            best = l;
            bestMiss = miss;
        }
    }
    return best;
}

bool LevelTuner::inBand(int level, double careful) {
    const double t = target(level);
    // A breather's floor lies above its target: its band reaches up from the floor.
    const double top = std::max(t, carefulFloor(level)) + kBandAbove;
    return careful >= t - kBandBelow - 1e-9 && careful <= top + 1e-9;
}

bool LevelTuner::settled(int level, const TunedLevel& tuned) {
    return tuned.careful >= 0 && settledBy(level, heldLimit(tuned));
}

bool LevelTuner::tune(const Options& options, std::map<int, TunedLevel>& table) {
    std::map<int, Limit> best;
    std::map<int, int> bestDraw;
    for (int level : options.levels) {
        const auto held = table.find(level);
        if (held == table.end() || held->second.careful < 0)
            continue;
        best[level] = heldLimit(held->second);
        bestDraw[level] = held->second.tuning.draw;
    }
    std::vector<int> pending = options.levels;
    bool sound = true;
    for (int draw = options.firstDraw; draw < options.firstDraw + options.draws && !pending.empty();
         ++draw) {
        std::map<int, int> drawings;
        for (int level : pending) drawings[level] = draw;
        std::map<int, Measured> measured;
        sound = measure(drawings, options.attempts, options.jobs, kTuningSeries, measured) && sound;
        std::vector<int> again;
        for (int level : pending) {
            const Measured& m = measured[level];
            const Limit c = chooseLimit(level, m.careful, m.careless, m.attempts);
            if (!best.contains(level) || missOf(level, c) < missOf(level, best[level])) {
                best[level] = c;
                bestDraw[level] = draw;
            }
            const bool settled = settledBy(level, best[level]);
            std::printf(
                "level %3d draw %d: shots %2d careful %3.0f%% careless %3.0f%% (target "
                "%3.0f%%)%s\n",
                level, draw, c.shots, c.careful * 100, c.careless * 100, target(level) * 100,
                settled ? "" : ", out of its band");
            std::fflush(stdout);
            if (!settled)
                again.push_back(level);
        }
        pending = std::move(again);
    }
    for (const auto& [level, c] : best) {
        TunedLevel& t = table[level];
        enter(t, bestDraw[level], c);
        if (!settledBy(level, c))
            std::printf("level %3d stays out of its band: careful %d%%, careless %d%%\n", level,
                        t.careful, t.careless);
    }
    return sound;
}

bool LevelTuner::confirm(const Options& options, std::map<int, TunedLevel>& table) {
    std::map<int, int> drawings;
    for (int level : options.levels) {
        const auto held = table.find(level);
        if (held != table.end() && held->second.careful >= 0)
            drawings[level] = held->second.tuning.draw;
    }
    std::map<int, Measured> measured;
    const bool sound = measure(drawings, options.attempts, options.jobs, kConfirmSeries, measured);
    for (const auto& [level, draw] : drawings) {
        const Measured& m = measured[level];
        const Limit c = chooseLimit(level, m.careful, m.careless, m.attempts);
        TunedLevel& t = table[level];
        std::printf("level %3d draw %d: shots %2d -> %2d careful %3d%% -> %3.0f%% careless %3d%% -> "
                    "%3.0f%% (target %3.0f%%)%s\n",
                    level, draw, t.tuning.shots, c.shots, t.careful, c.careful * 100, t.careless,
                    c.careless * 100, target(level) * 100,
                    settledBy(level, c) ? "" : ", out of its band");
        std::fflush(stdout);
        enter(t, draw, c);
    }
    return sound;
}
