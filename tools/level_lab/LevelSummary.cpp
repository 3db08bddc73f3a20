/*
 * Boils a list of attempts down to counts, medians and loss reasons, with shots, scores and stars
 * taken from wins alone.
 */
#include "LevelSummary.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the values by copy because it sorts them. Of four values, 0.5 gives rank 2, the lower
// middle one, with no averaging; of seven, 0.9 gives rank 7, the largest.
template <typename T>
T percentile(std::vector<T> values, double p) {
    if (values.empty())
        return T{};
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

// `count` must be 1, 2 or 3, as it picks the array slot directly.
double SkillSummary::starShare(int count) const {
    return wins > 0 ? static_cast<double>(stars[static_cast<std::size_t>(count - 1)]) / wins : 0.0;
}

std::string SkillSummary::lossText() const {
    std::string text;
    for (const auto& [reason, count] : losses) {
        if (!text.empty())
            text += "; ";
        text += reason + " " + std::to_string(count);
    }
    return text;
}

SkillSummary SkillSummary::of(const std::vector<AttemptResult>& attempts) {
    SkillSummary s;
    std::vector<int> shots;
    std::vector<unsigned> scores;
    for (const AttemptResult& a : attempts) {
        ++s.attempts;
        // Added before losses are skipped, so mispredictions in lost attempts count too.
        s.mispredicted += a.mispredicted;
        if (!a.won) {
            ++s.losses[a.reason];
            continue;
        }
        ++s.wins;
        shots.push_back(a.shots);
        scores.push_back(a.score);
        // The counts are cumulative: a win with two stars raises the first two.
        for (int star = 1; star <= 3; ++star) {
            if (a.stars >= star)
                ++s.stars[static_cast<std::size_t>(star - 1)];
        }
    }
    s.shotsMedian = percentile(shots, 0.5);
    s.shotsP90 = percentile(shots, 0.9);
    s.scoreMedian = percentile(scores, 0.5);
    return s;
}
