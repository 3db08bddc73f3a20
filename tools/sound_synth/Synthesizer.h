#pragma once

#include "Pcm.h"
#include "Recipe.h"
#include "Rng.h"

namespace soundsynth {

// Turns a recipe into sound at 44.1 kHz. Effects come out faded in and out with no DC; music
// comes out exactly bars x beats long, with every note that rings past the end wrapped round
// to the start, so the track loops without a seam.
class Synthesizer {
public:
    static constexpr int kRate = 44100;

    static Pcm render(const Recipe& recipe);

    // One voice, mono, `voice.length` seconds long.
    static std::vector<float> renderVoice(const Voice& voice, Rng& rng);

private:
    static Pcm renderEffect(const Recipe& recipe, Rng& rng);
    static Pcm renderMusic(const Recipe& recipe, Rng& rng);
};

}  // namespace soundsynth
