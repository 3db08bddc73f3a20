#pragma once

#include "Pcm.h"

namespace soundsynth {

struct LoudnessStats {
    double peak = 0.0;      // largest absolute sample
    double rms = 0.0;       // over the whole sound
    double gatedRms = 0.0;  // over the parts that are heard, see Loudness::measure
    double dcOffset = 0.0;  // largest absolute channel mean
    double seconds = 0.0;
};

struct LoudnessTarget {
    double rmsDb;      // wanted gated RMS, dBFS
    double ceilingDb;  // no sample may go above this, dBFS
};

// Brings every sound to one loudness so that no effect jumps out over another.
class Loudness {
public:
    // Effects share one level; music sits a little under them so effects stay audible.
    static constexpr LoudnessTarget kEffect{-16.0, -1.0};
    static constexpr LoudnessTarget kMusic{-19.0, -1.0};

    // The gated RMS ignores 10 ms windows more than 20 dB under the loudest one, so the
    // silent tail of a short blip does not make it count as quiet.
    static LoudnessStats measure(const Pcm& pcm);

    // Scales `pcm` to the target RMS unless that would push a peak over the ceiling, in which
    // case the peak decides. Silence stays untouched. Returns the gain applied.
    static double normalise(Pcm& pcm, const LoudnessTarget& target);

    static double toDb(double amplitude);
    static double fromDb(double db);
};

}  // namespace soundsynth
