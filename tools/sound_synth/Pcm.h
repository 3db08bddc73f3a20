#pragma once

#include <cstddef>
#include <vector>

namespace soundsynth {

// Floating point audio, interleaved by channel; full scale is +-1.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return static_cast<double>(frames()) / rate; }
};

}  // namespace soundsynth
