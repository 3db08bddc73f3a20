// level_lab: plays levels with the game's own play layers and a bot, and reports how they went.
// See README.md beside this file.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LabChart.h"
#include "LabGame.h"
#include "LabOptions.h"
#include "LabPool.h"
#include "LabProgress.h"
#include "LabReport.h"

namespace {

// A file that cannot be opened gives an empty string and no error, which leaves the verdict to
// useLevelText().
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each worker's game, with the levels of the missions folder in place of the game's own.
LabPool::RunnerFactory gameFactory(const LabOptions& options) {
    // The options are captured by copy, so the factory does not depend on the caller's object. The
    // game is made when the factory is called, not here, which lets each worker build its own
    // after the fork.
    return [options]() -> LabPool::Runner {
        // Shared because the runner is stored in a std::function, which must be copyable. The
        // runner's copy keeps the game alive once the factory has returned.
        auto game = std::make_shared<LabGame>();
        if (!options.missions.empty()) {
            for (int level : options.levels) {
                const std::string path =
                    options.missions + "/level_" + std::to_string(level) + ".txt";
                // A rejected text does not stop the run. As this happens once per game made,
                // several workers can print the same message.
                if (!game->useLevelText(level, readFile(path)))
                    std::fprintf(stderr,
                                 "level_lab: %s is no level text; the game's own level "
                                 "is played\n",
                                 path.c_str());
            }
        }
        return [game, series = options.series](int level, int skill, int attempt) {
            return game->play(level, static_cast<LabBot::Skill>(skill), attempt, series);
        };
    };
}

}  // namespace

int main(int argc, char** argv) {
    LabOptions options;
    std::string error;
    // Bad usage ends with 2, apart from the 1 that stands for a failed run.
    if (!LabOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "level_lab: %s\n%s", error.c_str(), LabOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(LabOptions::usage(), stdout);
        return 0;
    }

    std::vector<LabTask> tasks;
    for (int level : options.levels) {
        for (LabBot::Skill skill : {LabBot::Skill::Careful, LabBot::Skill::Careless}) {
            // A skill that is switched off adds no tasks. Twelve attempts become batches of 5, 5
            // and 2.
            if (skill == LabBot::Skill::Careful ? options.careful : options.careless)
                LabTask::addAttempts(tasks, level, static_cast<int>(skill), options.attempts);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    LabReport report;
    int attempts = 0;
    // Lost attempts reach the sink too, so the bar's total holds even when a worker dies.
    for (const LabTask& task : tasks) attempts += task.count;
    LabProgress progress(attempts, !options.quiet);
    const bool sound =
        LabPool::run(tasks, options.jobs, gameFactory(options), [&](const AttemptResult& result) {
            report.add(result);
            progress.advance();
        });
    // Cleared before the results are printed, since both may go to the same terminal.
    progress.finish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::vector<LevelSummary> levels = report.levels();
    if (!options.quiet) {
        for (const LevelSummary& level : levels)
            std::printf("%s\n", LabReport::line(level).c_str());
    }
    // From here a failure is only noted, so one file that cannot be written does not hold back the
    // other outputs or checks.
    int status = 0;
    if (!options.csv.empty() && !LabReport::writeCsv(options.csv, levels)) {
        std::fprintf(stderr, "level_lab: cannot write %s\n", options.csv.c_str());
        status = 1;
    }
    if (!options.attemptsCsv.empty() && !report.writeAttempts(options.attemptsCsv)) {
        std::fprintf(stderr, "level_lab: cannot write %s\n", options.attemptsCsv.c_str());
        status = 1;
    }
    if (!options.chart.empty()) {
        // The levels are in ascending order, so the first and last give the range, though levels
        // between them may not have been played.
        const std::string title = "Level lab: levels " + std::to_string(levels.front().level) +
                                  " to " + std::to_string(levels.back().level) + ", " +
                                  std::to_string(options.attempts) + " attempts per skill";
        if (!LabChart::write(options.chart, levels, title)) {
            std::fprintf(stderr, "level_lab: cannot write %s\n", options.chart.c_str());
            status = 1;
        }
    }
    // A negative value means no requirement. With 80 required, 7 wins of 10 fail and 8 of 10 pass.
    // Levels the careful player did not play are skipped, because their win rate of 0 would fail
    // them. An attempt lost with its worker counts as not won.
    if (options.requireCareful >= 0) {
        for (const LevelSummary& level : levels) {
            if (level.careful.attempts > 0 &&
                level.careful.winRate() * 100.0 < options.requireCareful) {
                std::fprintf(stderr, "level_lab: level %d: the careful player won %d of %d\n",
                             level.level, level.careful.wins, level.careful.attempts);
                status = 1;
            }
        }
    }
    const int faults = report.faults();
    // Printed even in quiet mode, unlike the lines per level.
    std::printf(
        "%zu levels, %d attempts in %.0f s with %d job%s; %d attempt%s the lab could not "
        "play out\n",
        levels.size(), attempts, seconds, options.jobs,
        options.jobs == 1 ? "" : "s", faults, faults == 1 ? "" : "s");
    // A dead worker or a single fault fails the run, even if every file was written and the
    // required win rate was met.
    if (!sound || faults > 0)
        status = 1;
    return status;
}
