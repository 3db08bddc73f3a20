/*
 * Measures a sound's level and scales the sound to a target. Loudness::normalise relies on
 * measure, which walks the samples once for peak, sums and windowed power, then averages the
 * windows that pass a gate. Powers are averaged first and the root is taken last.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

namespace {

constexpr double kWindowSeconds = 0.010;
constexpr double kRelativeGate = 0.01;  // -20 dB in power
constexpr double kAbsoluteGate = 1e-8;  // -80 dBFS in power

}  // namespace

double Loudness::toDb(double amplitude) {
    // Zero has no logarithm, so it maps to a fixed floor of -200; an amplitude of 0.1 gives -20.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

double Loudness::fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

LoudnessStats Loudness::measure(const Pcm& pcm) {
    LoudnessStats stats;
    const size_t frames = pcm.frames();
    if (frames == 0 || pcm.rate <= 0) {
        return stats;
    }
    const size_t ch = static_cast<size_t>(pcm.channels);
    stats.seconds = pcm.seconds();

    std::vector<double> sums(ch, 0.0);
    double total = 0.0;
    // The product truncates to 0 at rates below 100 Hz, hence the minimum of one frame.
    const size_t window = std::max<size_t>(1, static_cast<size_t>(kWindowSeconds * pcm.rate));
    std::vector<double> windows;
    double acc = 0.0;
    size_t inWindow = 0;
    for (size_t f = 0; f < frames; ++f) {
        double power = 0.0;
        for (size_t c = 0; c < ch; ++c) {
            const double s = pcm.samples[f * ch + c];
            stats.peak = std::max(stats.peak, std::abs(s));
            sums[c] += s;
            power += s * s;
        }
        power /= static_cast<double>(ch);
        total += power;
        acc += power;
        // The last frame closes a window even when it is short, and dividing by its own count
        // keeps its mean right. It also means `windows` has an entry for the lookup below.
        if (++inWindow == window || f + 1 == frames) {
            windows.push_back(acc / static_cast<double>(inWindow));
            acc = 0.0;
            inWindow = 0;
        }
    }
    stats.rms = std::sqrt(total / static_cast<double>(frames));
    for (double s : sums) {
        stats.dcOffset = std::max(stats.dcOffset, std::abs(s / static_cast<double>(frames)));
    }

    const double loudest = *std::max_element(windows.begin(), windows.end());
    const double gate = std::max(loudest * kRelativeGate, kAbsoluteGate);
    double kept = 0.0;
    size_t count = 0;
    for (double w : windows) {
        if (w >= gate) {
            kept += w;
            ++count;
        }
    }
    stats.gatedRms = count > 0 ? std::sqrt(kept / static_cast<double>(count)) : 0.0;
    return stats;
}

double Loudness::normalise(Pcm& pcm, const LoudnessTarget& target) {
    const LoudnessStats stats = measure(pcm);
    if (stats.gatedRms <= 0.0 || stats.peak <= 0.0) {
        return 1.0;
    }
    // With gated RMS 0.1, peak 0.8 and targets -16 and -1, the candidates are 1.585 and 1.114, so
    // the peak decides.
    const double gain =
        std::min(fromDb(target.rmsDb) / stats.gatedRms, fromDb(target.ceilingDb) / stats.peak);
    for (float& s : pcm.samples) {
        s = static_cast<float>(s * gain);
    }
    return gain;
}

}  // namespace soundsynth
