/*
 * Checks loudness measuring and normalising on generated sounds whose correct values can be worked
 * out by hand. tone and appendSilence build the samples, Loudness::measure reads their levels, and
 * normalise scales them in place and returns the gain it used. Levels are compared in dB, mostly
 * through the gated RMS, which leaves silence out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "Loudness.h"

namespace {

using soundsynth::Loudness;
using soundsynth::LoudnessStats;
using soundsynth::LoudnessTarget;
using soundsynth::Pcm;

// tone never sets the rate of the Pcm, so this has to agree with the rate a new Pcm starts with.
constexpr int kRate = 44100;

// Samples are interleaved, with the same value in each channel of a frame. A fractional last frame
// is cut off.
Pcm tone(double amplitude, double freq, double seconds, int channels = 1) {
    Pcm pcm;
    pcm.channels = channels;
    const size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t f = 0; f < frames; ++f) {
        const double s = amplitude * std::sin(2.0 * std::numbers::pi * freq * f / kRate);
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(static_cast<float>(s));
        }
    }
    return pcm;
}

// resize fills the new samples with zeros. Frames are rounded down before multiplying by the
// channels, so only whole frames are added.
void appendSilence(Pcm& pcm, double seconds) {
    pcm.samples.resize(pcm.samples.size() +
                       static_cast<size_t>(seconds * kRate) * static_cast<size_t>(pcm.channels));
}

TEST(LoudnessTest, MeasuresPeakRmsOffsetAndLength) {
    // 441 Hz gives exactly 100 samples per cycle and whole cycles in one second, so the sine
    // averages to zero. With the 0.1 offset the peak is 0.5 + 0.1 and the mean square is 0.5² / 2
    // + 0.1² = 0.135.
    Pcm pcm = tone(0.5, 441.0, 1.0);
    for (float& s : pcm.samples) {
        s += 0.1f;
    }
    const LoudnessStats stats = Loudness::measure(pcm);
    EXPECT_NEAR(stats.peak, 0.6, 1e-3);
    EXPECT_NEAR(stats.rms, std::sqrt(0.125 + 0.01), 1e-3);
    EXPECT_NEAR(stats.dcOffset, 0.1, 1e-4);
    EXPECT_DOUBLE_EQ(stats.seconds, 1.0);
}

// A blip followed by silence must count as loud as the blip, or short effects would be
// boosted far over long ones.
TEST(LoudnessTest, GatedRmsIgnoresSilenceButPlainRmsDoesNot) {
    Pcm blip = tone(0.3, 600.0, 0.1);
    Pcm padded = blip;
    appendSilence(padded, 1.9);
    const LoudnessStats alone = Loudness::measure(blip);
    const LoudnessStats tail = Loudness::measure(padded);
    EXPECT_NEAR(Loudness::toDb(tail.gatedRms), Loudness::toDb(alone.gatedRms), 0.1);
    // The blip fills a twentieth of the padded sound, so plain RMS drops by about 13 dB, well past
    // the 10 required.
    EXPECT_LT(Loudness::toDb(tail.rms), Loudness::toDb(alone.rms) - 10.0);
}

struct NormaliseCase {
    const char* name;
    std::function<Pcm()> make;
    bool peakLimited;  // the ceiling, not the RMS target, decides the gain
};

TEST(LoudnessTest, NormaliseReachesTheTargetOrStopsAtTheCeiling) {
    const NormaliseCase cases[] = {
        {"quiet sine", [] { return tone(0.01, 440.0, 0.5); }, false},
        {"loud sine", [] { return tone(0.95, 440.0, 0.5); }, false},
        {"stereo sine with a silent tail",
         [] {
             Pcm p = tone(0.2, 880.0, 0.3, 2);
             appendSilence(p, 1.0);
             return p;
         },
         false},
        {"lone spike in a soft hum",
         [] {
             Pcm p = tone(0.01, 200.0, 0.5);
             // The spike is 90 times the hum's amplitude, so it meets the ceiling long before the
             // hum reaches the target.
             p.samples[1000] = 0.9f;
             return p;
         },
         true},
    };
    const LoudnessTarget targets[] = {Loudness::kEffect, Loudness::kMusic};
    for (const LoudnessTarget& target : targets) {
        for (const NormaliseCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(target.rmsDb) + " dB");
            // Built anew for each target, because normalise changes the samples in place.
            Pcm pcm = c.make();
            const LoudnessStats before = Loudness::measure(pcm);
            const double gain = Loudness::normalise(pcm, target);
            const LoudnessStats after = Loudness::measure(pcm);
            // The returned gain is a linear factor, not dB, so the peak must grow by just that
            // factor.
            EXPECT_NEAR(after.peak, before.peak * gain, 1e-5);
            EXPECT_LE(Loudness::toDb(after.peak), target.ceilingDb + 1e-4);
            if (c.peakLimited) {
                EXPECT_NEAR(Loudness::toDb(after.peak), target.ceilingDb, 1e-3);
                EXPECT_LT(Loudness::toDb(after.gatedRms), target.rmsDb);
            } else {
                EXPECT_NEAR(Loudness::toDb(after.gatedRms), target.rmsDb, 0.01);
            }
        }
    }
}

// The amplitudes differ by a factor of 40, about 32 dB, and pitch and length differ as well; only
// 0.05 dB may remain.
TEST(LoudnessTest, SoundsOfDifferentLevelsEndUpEquallyLoud) {
    Pcm soft = tone(0.02, 300.0, 0.2);
    Pcm loud = tone(0.8, 1200.0, 1.5);
    Loudness::normalise(soft, Loudness::kEffect);
    Loudness::normalise(loud, Loudness::kEffect);
    EXPECT_NEAR(Loudness::toDb(Loudness::measure(soft).gatedRms),
                Loudness::toDb(Loudness::measure(loud).gatedRms), 0.05);
}

TEST(LoudnessTest, SilenceAndEmptySoundsAreLeftAlone) {
    Pcm silent;
    appendSilence(silent, 0.5);
    Pcm empty;
    for (Pcm* pcm : {&silent, &empty}) {
        const std::vector<float> before = pcm->samples;
        // With no signal there is no level to scale from, so the gain must be exactly 1, and the
        // measured level exactly 0 even without samples.
        EXPECT_EQ(Loudness::normalise(*pcm, Loudness::kEffect), 1.0);
        EXPECT_EQ(pcm->samples, before);
        EXPECT_EQ(Loudness::measure(*pcm).gatedRms, 0.0);
    }
}

}  // namespace
