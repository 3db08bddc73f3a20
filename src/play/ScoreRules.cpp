/*
 * Computes score changes, bar progress, awards and bonus distances as plain functions of their
 * arguments. The bar's percentage is what the star thresholds are tested against.
 */
#include "play/ScoreRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace score_rules {

std::uint32_t addPoints(std::uint32_t score, long long points) {
    // Summing in the wider type before clamping makes 4294967290 + 10 stop at 4294967295 instead
    // of wrapping to 4.
    const long long sum = static_cast<long long>(score) + points;
    return static_cast<std::uint32_t>(
        std::clamp<long long>(sum, 0, std::numeric_limits<std::uint32_t>::max()));
}

int addPoints(int total, long long points) {
    const long long sum = static_cast<long long>(total) + points;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

float barPercent(std::uint32_t score, unsigned int maxScore) {
    if (maxScore == 0)
        return 100.0f;
    const auto percent =
        static_cast<float>(static_cast<double>(score) / static_cast<double>(maxScore) * 100.0);
    return percent > 100.0f ? 100.0f : percent;
}

int starsFor(float percent, int stars) {
    // Each test needs the star before it, so their order lets one call climb: 70 percent from 0
    // stars returns 2.
    if (percent >= 33 && stars == 0)
        stars = 1;
    if (percent >= 66 && stars == 1)
        stars = 2;
    if (percent >= 100 && stars == 2)
        stars = 3;
    return stars;
}

Praise praiseFor(int praiseCount, int shotScore) {
    // Higher praise allows a larger count, so a shot of 120 at praiseCount 3 gets None.
    if (praiseCount < 4 && shotScore > 150)
        return Praise::Amazing;
    if (praiseCount < 3 && shotScore > 100)
        return Praise::Awesome;
    if (praiseCount < 2 && shotScore > 80)
        return Praise::Great;
    if (praiseCount < 1 && shotScore > 50)
        return Praise::Good;
    return Praise::None;
}

int bonusShotDistance(float boardWidth, float boardHeight, float angle, long random) {
    float d = std::fabs((boardWidth / 2) / std::cos(angle));
    if (boardHeight < d)
        d = boardHeight / 2;
    // Negated so that a NaN distance also returns 0.
    if (!(d >= 1.0f))
        return 0;
    const long whole = static_cast<long>(std::min(d, 1.0e9f));
    return static_cast<int>(std::labs(random) % whole);
}

}  // namespace score_rules
