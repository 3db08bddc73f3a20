/*
 * Gathers attempts under their level number and turns them into a table, a list of single attempts
 * and lines of text. The summaries are worked out afresh from the stored attempts whenever
 * levels() is called. The table and the text lines are made from that result, not from the store,
 * so attempts added after the call are missing from them.
 */
#include "LabReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "AttemptLine.h"
#include "LabBot.h"

namespace {

// The columns of each skill, in the order csvColumns() writes them.
constexpr std::array<const char*, 11> kSkillColumns{
    "attempts",  "wins",        "win_rate",     "shots_median", "shots_p90", "one_star",
    "two_stars", "three_stars", "score_median", "mispredicted", "losses"};

// An attempt is one fault however many shots it mispredicted. A loss for another reason, with no
// misprediction, is an ordinary result and no fault.
bool isFault(const AttemptResult& a) {
    return a.mispredicted > 0 || a.reason == loss::kStalled || a.reason == loss::kWorkerDied;
}

// Turns a share between 0 and 1 into a whole percentage without the sign: 0.256 becomes "26".
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", share * 100.0);
    return text;
}

// The loss text is put in quotes so that a comma in a reason does not start a new column.
std::string csvColumns(const SkillSummary& s) {
    std::string losses = s.lossText();
    return std::to_string(s.attempts) + "," + std::to_string(s.wins) + "," + percent(s.winRate()) +
           "," + std::to_string(s.shotsMedian) + "," + std::to_string(s.shotsP90) + "," +
           percent(s.starShare(1)) + "," + percent(s.starShare(2)) + "," + percent(s.starShare(3)) +
           "," + std::to_string(s.scoreMedian) + "," + std::to_string(s.mispredicted) + ",\"" +
           losses + "\"";
}

// The fixed widths keep the lines of different levels aligned. The star shares are of the won
// attempts, so they can read 100% beside a low win rate.
std::string skillText(const char* name, const SkillSummary& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%-8s %3s%% shots %2d/%2d stars %3s/%3s/%3s%%", name,
                  percent(s.winRate()).c_str(), s.shotsMedian, s.shotsP90,
                  percent(s.starShare(1)).c_str(), percent(s.starShare(2)).c_str(),
                  percent(s.starShare(3)).c_str());
    return text;
}

}  // namespace

void LabReport::add(const AttemptResult& attempt) {
    attempts_[attempt.level].push_back(attempt);
}

std::vector<LevelSummary> LabReport::levels() const {
    std::vector<LevelSummary> levels;
    for (const auto& [level, attempts] : attempts_) {
        LevelSummary summary;
        summary.level = level;
        std::vector<AttemptResult> careful;
        std::vector<AttemptResult> careless;
        for (const AttemptResult& a : attempts) {
            // An attempt that carries no kind must not wipe out one already found. Taking the
            // largest shot limit protects that value from attempts that left it at zero in the
            // same way.
            if (!a.kind.empty())
                summary.kind = a.kind;
            summary.shotLimit = std::max(summary.shotLimit, a.shotLimit);
            (a.skill == static_cast<int>(LabBot::Skill::Careful) ? careful : careless).push_back(a);
        }
        // A skill that was not played has an empty list here, which gives a summary of zeros.
        summary.careful = SkillSummary::of(careful);
        summary.careless = SkillSummary::of(careless);
        levels.push_back(std::move(summary));
    }
    return levels;
}

int LabReport::faults() const {
    int faults = 0;
    for (const auto& [level, attempts] : attempts_) {
        for (const AttemptResult& a : attempts) faults += isFault(a);
    }
    return faults;
}

bool LabReport::writeCsv(const std::string& path, const std::vector<LevelSummary>& levels) {
    // If the file cannot be opened, the writes below do nothing and the stream's failed state
    // makes the result false.
    std::ofstream out(path);
    out << "level,kind,shot_limit";
    for (const char* skill : {"careful_", "careless_"}) {
        for (const char* column : kSkillColumns) out << "," << skill << column;
    }
    out << "\n";
    for (const LevelSummary& l : levels) {
        out << l.level << "," << l.kind << "," << l.shotLimit << "," << csvColumns(l.careful) << ","
            << csvColumns(l.careless) << "\n";
    }
    return static_cast<bool>(out);
}

bool LabReport::writeAttempts(const std::string& path) const {
    std::ofstream out(path);
    out << AttemptLine::header() << "\n";
    // Levels come out in ascending order, but the attempts within one stay in the order they were
    // added, which can differ between runs with several workers.
    for (const auto& [level, attempts] : attempts_) {
        for (const AttemptResult& a : attempts) out << AttemptLine::write(a) << "\n";
    }
    return static_cast<bool>(out);
}

std::string LabReport::line(const LevelSummary& l) {
    char head[48];
    std::snprintf(head, sizeof head, "level %3d %-5s limit %2d", l.level, l.kind.c_str(),
                  l.shotLimit);
    std::string text = std::string(head) + " | " + skillText("careful", l.careful) + " | " +
                       skillText("careless", l.careless);
    std::string losses;
    // A skill without losses is left out, and the "; " is needed only when both have some.
    if (!l.careful.losses.empty())
        losses += "careful: " + l.careful.lossText();
    if (!l.careless.losses.empty())
        losses += std::string(losses.empty() ? "" : "; ") + "careless: " + l.careless.lossText();
    if (!losses.empty())
        text += " | lost: " + losses;
    return text;
}
