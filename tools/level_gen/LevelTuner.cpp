#include "LevelTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "LabGame.h"
#include "LabPool.h"

namespace {

// The lab's tuning attempts take a series of seeds of their own; the report takes series 1.
constexpr std::uint64_t kTuningSeries = 2;
// The band about a target: the report's attempts differ from the tuning's.
constexpr double kBandBelow = 0.15;
constexpr double kBandAbove = 0.15;
// Floors a tuning must clear whatever its target, with room for the report's attempts to
// fall short of the tuning's: the careless bot must win sometimes, the careful one at least a
// quarter of its attempts, and at least four in five on a breather (every tenth level).
constexpr double kFewestCarelessWins = 0.3;
constexpr double kFewestCarefulWins = 0.45;
constexpr double kFewestBreatherWins = 0.95;

struct Measured {
    // Shots of every won attempt, with the most shots a level may have.
    std::vector<int> careful;
    std::vector<int> careless;
    int attempts = 0;
};

struct Choice {
    int shots = 0;
    double careful = 0.0;
    double careless = 0.0;
    // How far the careful win rate misses the target, see missOf().
    double miss = 1.0;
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

// How far a choice misses the target; one below a floor misses by far, the more the further
// below it is.
double missOf(int level, const Choice& c) {
    double miss = std::fabs(c.careful - LevelTuner::target(level));
    if (c.careless < kFewestCarelessWins - 1e-9)
        miss += 1.0 + kFewestCarelessWins - c.careless;
    if (c.careful < carefulFloor(level) - 1e-9)
        miss += 1.0 + carefulFloor(level) - c.careful;
    return miss;
}

// The shot limit that brings the careful win rate closest to the target.
Choice choose(int level, const Measured& m) {
    Choice best;
    for (int limit = LevelDesigner::FEWEST_SHOTS; limit <= LevelDesigner::MOST_SHOTS; ++limit) {
        Choice c;
        c.shots = limit;
        c.careful = shareWithin(m.careful, limit, m.attempts);
        c.careless = shareWithin(m.careless, limit, m.attempts);
        c.miss = missOf(level, c);
        if (c.miss < best.miss - 1e-9)
            best = c;
    }
    return best;
}

LevelDesigner::Level measuredDrawing(int level, int draw) {
    LevelDesigner::Tuning generous;
    generous.draw = draw;
    generous.shots = LevelDesigner::MOST_SHOTS;
    return LevelDesigner::design(level, &generous);
}

}  // namespace

double LevelTuner::target(int level) {
    if (level <= 20)
        return 0.97;
    // From 92 % after the opening down to 42 % at the last level, with a breather every tenth
    // level and a lighter one at every fifth.
    const double progress = (level - 21) / static_cast<double>(LevelDesigner::LEVEL_COUNT - 21);
    const double trend = 0.92 - 0.50 * progress;
    if (level % 10 == 0)
        return std::max(trend, 0.88);
    if (level % 5 == 0)
        return std::min(0.95, trend + 0.10);
    return trend;
}

bool LevelTuner::inBand(int level, double careful) {
    const double t = target(level);
    return careful >= t - kBandBelow - 1e-9 && careful <= t + kBandAbove + 1e-9;
}

bool LevelTuner::settled(int level, const TunedLevel& tuned) {
    return tuned.careful >= 0 && floorsMet(level, tuned.careful / 100.0, tuned.careless / 100.0) &&
           inBand(level, tuned.careful / 100.0);
}

bool LevelTuner::tune(const Options& options, std::map<int, TunedLevel>& table) {
    std::map<int, Choice> best;
    std::map<int, int> bestDraw;
    for (int level : options.levels) {
        const auto held = table.find(level);
        if (held == table.end() || held->second.careful < 0)
            continue;
        Choice c;
        c.shots = held->second.tuning.shots;
        c.careful = held->second.careful / 100.0;
        c.careless = held->second.careless / 100.0;
        c.miss = missOf(level, c);
        best[level] = c;
        bestDraw[level] = held->second.tuning.draw;
    }
    std::vector<int> pending = options.levels;
    bool sound = true;
    for (int draw = options.firstDraw; draw < options.firstDraw + options.draws && !pending.empty();
         ++draw) {
        std::map<int, std::string> texts;
        for (int level : pending) texts[level] = measuredDrawing(level, draw).text();
        std::vector<LabTask> tasks;
        for (int level : pending) {
            for (int skill : {static_cast<int>(LabBot::Skill::Careful),
                              static_cast<int>(LabBot::Skill::Careless)})
                tasks.push_back({level, skill, 0, options.attempts});
        }
        std::map<int, Measured> measured;
        const auto factory = [&texts]() -> LabPool::Runner {
            auto game = std::make_shared<LabGame>();
            for (const auto& [level, text] : texts) game->useLevelText(level, text);
            return [game](int level, int skill, int attempt) {
                return game->play(level, static_cast<LabBot::Skill>(skill), attempt, kTuningSeries);
            };
        };
        sound = LabPool::run(tasks, options.jobs, factory,
                             [&measured](const AttemptResult& r) {
                                 Measured& m = measured[r.level];
                                 if (r.skill == static_cast<int>(LabBot::Skill::Careful)) {
                                     ++m.attempts;
                                     if (r.won)
                                         m.careful.push_back(r.shots);
                                 } else if (r.won) {
                                     m.careless.push_back(r.shots);
                                 }
                             }) &&
                sound;
        std::vector<int> again;
        for (int level : pending) {
            const Choice c = choose(level, measured[level]);
            if (!best.contains(level) || c.miss < best[level].miss) {
                best[level] = c;
                bestDraw[level] = draw;
            }
            const bool settled = floorsMet(level, best[level].careful, best[level].careless) &&
                                 inBand(level, best[level].careful);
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
        t.tuning.draw = bestDraw[level];
        t.tuning.shots = c.shots;
        t.careful = static_cast<int>(std::lround(c.careful * 100));
        t.careless = static_cast<int>(std::lround(c.careless * 100));
        if (!inBand(level, c.careful) || !floorsMet(level, c.careful, c.careless))
            std::printf("level %3d stays out of its band: careful %d%%, careless %d%%\n", level,
                        t.careful, t.careless);
    }
    return sound;
}
