/*
 * Checks recipe parsing and sound rendering with small helpers that wrap voice JSON in an effect
 * recipe, parse it, and measure pitch from the finished samples. The rendering tests take JSON
 * through the parser to a recipe, then through the synthesizer to PCM, and judge the samples
 * themselves; the parsing tests stop at the recipe or at the error text. Frame numbers are written
 * out for 44100 frames a second, so another rate would move the windows they cut. Tests share no
 * state, and each parse starts from a fresh recipe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Recipe.h"
#include "Synthesizer.h"

namespace {

using soundsynth::Loudness;
using soundsynth::Pcm;
using soundsynth::Recipe;
using soundsynth::SoundKind;
using soundsynth::Synthesizer;

// A failed parse is recorded with EXPECT because ASSERT needs a function that returns void. The
// test then goes on with whatever the parse left in the recipe, so later failures in it may simply
// follow from this one.
Recipe parsed(const std::string& json) {
    Recipe recipe;
    std::string error;
    EXPECT_TRUE(Recipe::parse(json, recipe, error)) << error;
    return recipe;
}

// The text is pasted unchanged between the brackets of the voices array, so it may hold several
// objects separated by commas; two tests pass two voices that way.
std::string effect(const std::string& voice, unsigned seed = 1) {
    return R"({"kind": "effect", "seed": )" + std::to_string(seed) + R"(, "voices": [)" + voice +
           "]}";
}

// The pitch of the first channel between two frames: the shortest lag at which the sound
// matches itself nearly as well as it ever does (autocorrelation, 50 Hz to 2.2 kHz).
double pitchOf(const Pcm& pcm, size_t from, size_t to) {
    // Samples are interleaved by frame, so frame f of the first channel sits at f * ch.
    const size_t ch = static_cast<size_t>(pcm.channels);
    auto at = [&](size_t f) { return static_cast<double>(pcm.samples[f * ch]); };
    std::vector<double> score;
    // The window must be longer than 882 frames, because the unsigned divisor to - from - lag has
    // to stay above zero. The shortest window used here has 4410.
    for (size_t lag = 20; lag <= 882; ++lag) {
        double sum = 0.0;
        for (size_t f = from; f + lag < to; ++f) {
            sum += at(f) * at(f + lag);
        }
        // A longer lag leaves fewer products to add, so each sum is divided by its count;
        // otherwise short lags would score higher merely for having more terms.
        score.push_back(sum / static_cast<double>(to - from - lag));
    }
    const double best = *std::max_element(score.begin(), score.end());
    // Both ends are left out because the parabola needs a neighbour on each side. A periodic sound
    // scores about as well at two or three periods as at one, so taking the first peak within 90
    // percent of the best avoids an answer an octave too low.
    for (size_t i = 1; i + 1 < score.size(); ++i) {
        if (score[i] >= 0.9 * best && score[i] >= score[i + 1]) {
            // A parabola through the peak and its neighbours finds the lag between samples.
            const double curve = score[i - 1] - 2.0 * score[i] + score[i + 1];
            // Index i stands for lag i + 20. At 500 Hz the period is 88.2 frames; the whole lag 88
            // alone would read 501.1 Hz, almost 4 of the 5 cents allowed. Three scores in a
            // straight line give no curve, and then no shift.
            const double shift = curve != 0.0 ? 0.5 * (score[i - 1] - score[i + 1]) / curve : 0.0;
            return static_cast<double>(pcm.rate) / (static_cast<double>(i + 20) + shift);
        }
    }
    // Without a peak the result is 0, which cents() turns into minus infinity, so a comparison
    // fails instead of passing by chance.
    return 0.0;
}

// Pitches are counted in semitones from A4 = 440 Hz: C4 lies nine below, so 440 / 2^(9/12) =
// 261.626. A#4 and Bb4 are the same key and must agree. The refused names cover a letter past G, a
// lower-case letter, a missing octave, and octaves past the range.
TEST(SynthesizerTest, NoteNamesGiveEqualTemperedPitches) {
    const struct {
        const char* name;
        double freq;
    } cases[] = {{"A4", 440.0},    {"C4", 261.626}, {"A#4", 466.164},
                 {"Bb4", 466.164}, {"C0", 16.352},  {"G8", 6271.93}};
    for (const auto& c : cases) {
        double f = 0.0;
        ASSERT_TRUE(soundsynth::noteFrequency(c.name, f)) << c.name;
        EXPECT_NEAR(f, c.freq, 0.01) << c.name;
    }
    for (const char* bad : {"H4", "A", "A9", "a4", "C#", "Cb44", ""}) {
        double f = 0.0;
        EXPECT_FALSE(soundsynth::noteFrequency(bad, f)) << bad;
    }
}

// Each case gives a fragment of the error, not its whole wording, so messages may be reworded as
// long as they still name the culprit. Voices count from zero: a bad length in the second voice
// must be reported as voices[1].length.
TEST(SynthesizerTest, BrokenRecipesAreRefusedWithTheReason) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"kind": "effect", "voices": [)", "JSON error"},
        {R"({"kind": "song", "voices": [{}]})", "recipe.kind"},
        {R"({"kind": "effect", "voices": []})", "recipe.voices"},
        {R"({"kind": "effect", "voices": [{"wave": "buzz"}]})", "voices[0].wave"},
        {R"({"kind": "effect", "voices": [{"pitch": "Q4"}]})", "unknown note"},
        {R"({"kind": "effect", "voices": [{"pitch": 30000}]})", "frequency outside"},
        {R"({"kind": "effect", "voices": [{}, {"length": -1}]})", "voices[1].length"},
        {R"({"kind": "effect", "voices": [{"filter": {"type": "notch"}}]})", "filter.type"},
        {R"({"kind": "effect", "voices": [{"repeat": {"semitones": [0, 4], "gains": [1]}}]})",
         "repeat.gains"},
        {R"({"kind": "music", "bars": 2, "instruments": {"a": {}},
             "tracks": [{"instrument": "b", "notes": "A4/4"}]})",
         "no instrument \"b\""},
        {R"({"kind": "music", "bars": 2, "instruments": {"a": {}},
             "tracks": [{"instrument": "a", "notes": "A4/3"}]})",
         "does not divide"},
        {R"({"kind": "music", "bars": 2, "instruments": {"a": {}},
             "tracks": [{"instrument": "a", "notes": "A4/3 | A4/5"}]})",
         "bar boundary"},
        {R"({"kind": "music", "bars": 1, "instruments": {"a": {}},
             "tracks": [{"instrument": "a", "notes": "A4/x"}]})",
         "bad length"},
    };
    // Two of the cases use a note of 3 beats in a piece of two 4-beat bars. Alone it fails because
    // 3 does not go into 8; followed by 5 beats the sum is right, but the bar line then stands
    // after beat 3.
    for (const auto& c : cases) {
        Recipe recipe;
        std::string error;
        EXPECT_FALSE(Recipe::parse(c.json, recipe, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " said: " << error;
    }
}

// The distance is signed and counted in hundredths of a semitone, so one tolerance means the same
// at low and high pitches: 440 against 220 gives 1200.
double cents(double a, double b) {
    return 1200.0 * std::log2(a / b);
}

TEST(SynthesizerTest, EveryWaveSoundsAtItsPitch) {
    // High pitches are the hard cases, because their periods are short. At 1318.51 Hz a period is
    // 33.45 frames, and a wave rounded to 33 whole frames would sound about 23 cents sharp.
    const struct {
        const char* wave;
        double freq;
    } cases[] = {{"sine", 500.0},   {"square", 500.0}, {"saw", 500.0},     {"triangle", 500.0},
                 {"pluck", 130.81}, {"pluck", 523.25}, {"pluck", 1318.51}, {"saw", 1318.51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wave) + " " + std::to_string(c.freq));
        const Pcm pcm = Synthesizer::render(parsed(effect(
            std::string(R"({"wave": ")") + c.wave + R"(", "pitch": )" + std::to_string(c.freq) +
            R"(, "length": 0.5, "attack": 0.001, "decay": 0, "sustain": 1, "release": 0.01,
               "damping": 0.9999})")));
        // Frames 2205 to 19845 are 0.05 s to 0.45 s of the half second, which keeps the attack and
        // the release out of the measurement.
        EXPECT_NEAR(cents(pitchOf(pcm, 2205, 19845), c.freq), 0.0, 5.0);
    }
}

TEST(SynthesizerTest, GlidesFollowTheirBreakpoints) {
    const Pcm pcm = Synthesizer::render(parsed(effect(
        R"({"pitch": [400, 1600], "glide": "linear", "length": 1.0, "sustain": 1, "decay": 0})")));
    // Linear from 400 to 1600 Hz: about 520 Hz in the first tenth, 1480 in the last.
    EXPECT_NEAR(pitchOf(pcm, 0, 4410), 460.0, 15.0);
    // The pitch moves within each window, so the reading is near its middle: 400 to 520 Hz gives
    // 460, and 1480 to 1600 Hz gives 1540. That is also why the tolerances are in whole hertz and
    // not in cents.
    EXPECT_NEAR(pitchOf(pcm, 39690, 44100), 1540.0, 25.0);
}

// The copies are made while parsing, so the recipe can be checked without rendering. Step i starts
// at 0.1 + i * 0.05 s, and twelve semitones up or down double or halve 440 Hz.
TEST(SynthesizerTest, RepeatMakesOneTransposedCopyPerStep) {
    const Recipe recipe = parsed(effect(
        R"({"at": 0.1, "pitch": "A4", "repeat": {"every": 0.05, "semitones": [0, 12, -12],
            "gains": [1, 0.5, 0.25]}})"));
    ASSERT_EQ(recipe.voices.size(), 3u);
    const double at[] = {0.1, 0.15, 0.2};
    const double pitch[] = {440.0, 880.0, 220.0};
    const double gain[] = {1.0, 0.5, 0.25};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(recipe.voices[i].at, at[i], 1e-9);
        EXPECT_NEAR(recipe.voices[i].pitch.points.front(), pitch[i], 1e-6);
        EXPECT_NEAR(recipe.voices[i].gain, gain[i], 1e-9);
    }
}

// Effects must start and end on silence (no click) and carry no offset, whatever the wave.
TEST(SynthesizerTest, EffectsFitTheirVoicesAndStartAndEndSilent) {
    // Zero attack and release at full sustain would begin and stop at full level, so the quiet
    // edges have to come from the renderer. The second voice is high for a fifth of its period,
    // which gives it a mean of its own to be removed.
    for (const char* wave : {"square", "saw", "noise", "crackle", "pluck"}) {
        SCOPED_TRACE(wave);
        const Pcm pcm = Synthesizer::render(
            parsed(effect(std::string(R"({"wave": ")") + wave + R"(", "pitch": 300, "length": 0.2,
               "attack": 0, "sustain": 1, "release": 0},
             {"at": 0.15, "wave": "square", "duty": 0.2, "pitch": 90, "length": 0.25,
              "attack": 0, "sustain": 1, "release": 0})")));
        // The voices overlap from 0.15 s to 0.2 s, so the length is the latest end, 0.4 s * 44100,
        // and not the sum of both lengths.
        EXPECT_EQ(pcm.frames(), 17640u);  // 0.15 + 0.25 s
        EXPECT_EQ(pcm.samples.front(), 0.0f);
        EXPECT_LT(std::abs(pcm.samples.back()), 1e-3f);
        // Both edges fade: the first and last half millisecond stay well under the peak.
        const double peak = Loudness::measure(pcm).peak;
        // Twenty frames are about 0.45 ms. Indexing samples directly by frame relies on effects
        // having one channel.
        for (size_t i = 0; i < 20; ++i) {
            EXPECT_LT(std::abs(pcm.samples[i]), 0.25 * peak);
            EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 1 - i]), 0.05 * peak);
        }
        EXPECT_LT(Loudness::measure(pcm).dcOffset, 1e-5);

        // A voice ends on its release even inside a longer sound, where no fade would hide a cut.
        const Recipe one = parsed(effect(std::string(R"({"wave": ")") + wave + R"(",
            "length": 0.1, "sustain": 1, "release": 0.02})"));
        soundsynth::Rng rng(3);
        const std::vector<float> voice = Synthesizer::renderVoice(one.voices.front(), rng);
        const float loudest = *std::max_element(voice.begin(), voice.end());
        EXPECT_LT(std::abs(voice.back()), 0.01f * loudest);
    }
}

// Between two voices an effect is silent: no wave may leave an offset behind that the removal
// of the mean would then spread over the gap.
TEST(SynthesizerTest, TheGapBetweenVoicesStaysSilent) {
    // The first voice lasts until 0.1 s and the second starts at 0.5 s, so the window stays 50 ms
    // clear of both. The limit is a share of the peak, which keeps it independent of loudness.
    for (const char* wave : {"square", "saw", "triangle", "noise", "crackle", "pluck"}) {
        SCOPED_TRACE(wave);
        const Pcm pcm = Synthesizer::render(parsed(effect(
            std::string(R"({"wave": ")") + wave + R"(", "duty": 0.2, "pitch": 220, "length": 0.1},
               {"at": 0.5, "pitch": 880, "length": 0.05})")));
        double gap = 0.0;
        for (size_t f = 6615; f < 19845; ++f) {  // 0.15 s to 0.45 s
            gap = std::max(gap, static_cast<double>(std::abs(pcm.samples[f])));
        }
        EXPECT_LT(gap, 1e-3 * Loudness::measure(pcm).peak);
    }
}

// The samples are compared exactly, with no tolerance. The first two renders run separately from
// parsing onwards, so state carried from one render into the next would show as a difference.
TEST(SynthesizerTest, TheSameRecipeRendersTheSameSamplesAndTheSeedMatters) {
    const std::string noisy = R"({"wave": "noise", "length": 0.1})";
    const Pcm a = Synthesizer::render(parsed(effect(noisy, 7)));
    const Pcm b = Synthesizer::render(parsed(effect(noisy, 7)));
    const Pcm c = Synthesizer::render(parsed(effect(noisy, 8)));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

// Three beats of rest put the note at 1.5 s, frame 66150, and its gate of 1 holds it to the end of
// the bar at frame 88200. The 0.5 s release then lands on frames 0 to 22050, so frames 30000 to
// 60000 lie clear of both.
TEST(SynthesizerTest, MusicIsExactlyItsBarsLongAndItsTailWrapsToTheStart) {
    // One 120 bpm bar of 4 beats is exactly 2 s; the last note rings 0.5 s past the end.
    const Recipe recipe = parsed(R"({"kind": "music", "channels": 2, "tempo": 120, "bars": 1,
        "instruments": {"hold": {"wave": "sine", "decay": 0, "sustain": 1, "release": 0.5}},
        "tracks": [{"instrument": "hold", "gate": 1, "notes": ["r/3", "A4/1 |"]}]})");
    ASSERT_EQ(recipe.kind, SoundKind::Music);
    const Pcm pcm = Synthesizer::render(recipe);
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.frames(), 88200u);

    // Takes frame numbers and doubles them, since two channels are interleaved; the result is the
    // highest level on either channel.
    auto level = [&](size_t from, size_t to) {
        double peak = 0.0;
        for (size_t i = from * 2; i < to * 2; ++i) {
            peak = std::max(peak, static_cast<double>(std::abs(pcm.samples[i])));
        }
        return peak;
    };
    EXPECT_GT(level(0, 4410), 0.1);        // the release, wrapped round
    EXPECT_LT(level(30000, 60000), 1e-3);  // the rest in between (only the offset removal)

    // Across the seam the wave moves no more than a sine of 440 Hz can in one sample.
    double largestStep = 0.0;
    for (size_t f = 1; f < pcm.frames(); ++f) {
        largestStep =
            std::max(largestStep,
                     static_cast<double>(std::abs(pcm.samples[f * 2] - pcm.samples[f * 2 - 2])));
    }
    // The first channel's last and first frames are neighbours when the music loops. A tail that
    // was cut off instead of wrapped would make this step larger than the steps inside the piece.
    const double seam = std::abs(pcm.samples[0] - pcm.samples[(pcm.frames() - 1) * 2]);
    EXPECT_LE(seam, largestStep * 1.01);
}

}  // namespace
