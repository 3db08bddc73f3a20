// sound_synth: renders one recipe of assets/sounds/ to a 16-bit WAV at its common loudness.
//   sound_synth [--report] RECIPE.json OUT.wav
// --report prints the level figures of the result, for checking by eye what cannot be heard.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Loudness.h"
#include "Recipe.h"
#include "Synthesizer.h"
#include "WavFile.h"

using namespace soundsynth;

// Returns 2 for wrong arguments, 1 when reading, parsing or writing fails, and 0 on success.
int main(int argc, char** argv) {
    bool report = false;
    int arg = 1;
    if (arg < argc && std::string(argv[arg]) == "--report") {
        report = true;
        ++arg;
    }
    // Exactly two paths must remain after the optional flag: with it argc is 4 and arg is 2,
    // without it 3 and 1.
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: sound_synth [--report] RECIPE.json OUT.wav\n");
        return 2;
    }
    const std::string recipePath = argv[arg];
    const std::string outPath = argv[arg + 1];

    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "SOUND: cannot read %s\n", recipePath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    Recipe recipe;
    std::string error;
    // The parser fills `error`, which is printed with the recipe's path so the message names its
    // file.
    if (!Recipe::parse(text.str(), recipe, error)) {
        std::fprintf(stderr, "SOUND: %s: %s\n", recipePath.c_str(), error.c_str());
        return 1;
    }
    Pcm pcm = Synthesizer::render(recipe);
    const LoudnessTarget& target =
        recipe.kind == SoundKind::Music ? Loudness::kMusic : Loudness::kEffect;
    // Has to come before the write, because the file takes the samples as they stand after this
    // call. The returned gain is kept for the report.
    const double gain = Loudness::normalise(pcm, target);
    if (!WavFile::write(outPath, pcm, error)) {
        std::fprintf(stderr, "SOUND: %s\n", error.c_str());
        return 1;
    }
    if (report) {
        // Measured on the levelled float samples, before the rounding and clamping that the WAV
        // writer applies to its own output.
        const LoudnessStats s = Loudness::measure(pcm);
        std::printf(
            "%-28s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  gated %6.1f dBFS  "
            "dc %.5f  gain %+5.1f dB\n",
            outPath.c_str(), s.seconds, Loudness::toDb(s.peak), Loudness::toDb(s.rms),
            Loudness::toDb(s.gatedRms), s.dcOffset, Loudness::toDb(gain));
    }
    return 0;
}
