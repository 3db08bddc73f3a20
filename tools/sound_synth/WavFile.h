#pragma once

#include <string>

#include "Pcm.h"

namespace soundsynth {

// 16-bit PCM WAV, the input lame expects.
class WavFile {
public:
    static bool write(const std::string& path, const Pcm& pcm, std::string& error);
};

}  // namespace soundsynth
