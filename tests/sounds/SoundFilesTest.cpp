// The shipped sounds: every file the game's sound tables name is built into res/music, decodes
// through the audio back end, has a fitting length and sits at the common loudness.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Loudness.h"
#include "audio/AudioManager.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/resource/FileUtils.h"

namespace {

using soundsynth::Loudness;
using soundsynth::LoudnessStats;
using soundsynth::Pcm;

const std::string kResDir = std::string(BUBBLE_BINARY_DIR) + "/res";

std::set<std::string> effectFiles() {
    std::set<std::string> files;
    for (const AudioKeyFile& entry : AUDIO_EFFECT_FILES) {
        files.insert(entry.file);
    }
    return files;
}

std::set<std::string> musicFiles() {
    std::set<std::string> files;
    for (const AudioKeyFile& entry : AUDIO_MUSIC_FILES) {
        files.insert(entry.file);
    }
    return files;
}

class SoundFilesTest : public ::testing::Test {
protected:
    // Decoding all 28 files once is enough for every test here.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
        int rate = 0;
        int channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        ASSERT_EQ(format, AUDIO_S16SYS);
        std::set<std::string> all = effectFiles();
        all.merge(musicFiles());
        for (const std::string& file : all) {
            Mix_Chunk* chunk = Mix_LoadWAV((kResDir + "/" + file).c_str());
            if (chunk == nullptr) {
                continue;  // reported by the tests that need it
            }
            Pcm pcm;
            pcm.rate = rate;
            pcm.channels = channels;
            const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
            pcm.samples.resize(chunk->alen / sizeof(Sint16));
            for (size_t i = 0; i < pcm.samples.size(); ++i) {
                pcm.samples[i] = static_cast<float>(samples[i] / 32768.0);
            }
            Mix_FreeChunk(chunk);
            decoded()[file] = std::move(pcm);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void TearDownTestSuite() { decoded().clear(); }

    static std::map<std::string, Pcm>& decoded() {
        static std::map<std::string, Pcm> files;
        return files;
    }

    static const Pcm* find(const std::string& file) {
        auto it = decoded().find(file);
        return it == decoded().end() ? nullptr : &it->second;
    }
};

TEST_F(SoundFilesTest, EveryTableFileExistsUnderItsNameAndDecodesThroughTheBackEnd) {
    engine::FileUtils::getInstance().setSearchPaths({kResDir});
    std::set<std::string> all = effectFiles();
    all.merge(musicFiles());
    // "music/BubbleStop.mp3" serves two effect keys.
    EXPECT_EQ(all.size(), 29u);
    for (const std::string& file : all) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(file));
        EXPECT_TRUE(engine::MixerAudioEngine::canDecode(file));
    }
    engine::FileUtils::getInstance().resetForTests();
}

TEST_F(SoundFilesTest, EffectsAreShortAndTunesLastTwentyToFortySeconds) {
    for (const std::string& file : effectFiles()) {
        SCOPED_TRACE(file);
        const Pcm* pcm = find(file);
        ASSERT_NE(pcm, nullptr);
        EXPECT_GT(pcm->seconds(), 0.04);
        EXPECT_LT(pcm->seconds(), 3.0);
    }
    for (const std::string& file : musicFiles()) {
        SCOPED_TRACE(file);
        const Pcm* pcm = find(file);
        ASSERT_NE(pcm, nullptr);
        EXPECT_GE(pcm->seconds(), 20.0);
        EXPECT_LE(pcm->seconds(), 40.0);
    }
}

// No effect jumps out over another, the music sits under the effects, and nothing clips.
TEST_F(SoundFilesTest, SoundsShareOneLoudnessWithoutClippingOrOffset) {
    struct Group {
        std::set<std::string> files;
        soundsynth::LoudnessTarget target;
    };
    const Group groups[] = {{effectFiles(), Loudness::kEffect}, {musicFiles(), Loudness::kMusic}};
    for (const Group& group : groups) {
        for (const std::string& file : group.files) {
            SCOPED_TRACE(file);
            const Pcm* pcm = find(file);
            ASSERT_NE(pcm, nullptr);
            const LoudnessStats stats = Loudness::measure(*pcm);
            // Encoding moves the level by a fraction of a dB; a sound held back by its peaks may
            // sit up to 3 dB under the target.
            EXPECT_LE(Loudness::toDb(stats.gatedRms), group.target.rmsDb + 1.0);
            EXPECT_GE(Loudness::toDb(stats.gatedRms), group.target.rmsDb - 3.0);
            EXPECT_LT(stats.peak, 0.99);
            EXPECT_LT(stats.dcOffset, 0.002);
        }
    }
    for (const std::string& file : musicFiles()) {
        EXPECT_LT(Loudness::toDb(Loudness::measure(*find(file)).gatedRms), Loudness::kEffect.rmsDb)
            << file;
    }
}

// The tunes loop: going from the last sample back to the first must be no bigger a step than the
// music makes anyway (a cut loop jumps by about the signal's own size, many times more).
TEST_F(SoundFilesTest, TunesJoinEndToStartWithoutAJump) {
    for (const std::string& file : musicFiles()) {
        SCOPED_TRACE(file);
        const Pcm* pcm = find(file);
        ASSERT_NE(pcm, nullptr);
        const size_t ch = static_cast<size_t>(pcm->channels);
        const size_t frames = pcm->frames();
        ASSERT_GT(frames, 1u);
        for (size_t c = 0; c < ch; ++c) {
            double steps = 0.0;
            for (size_t f = 1; f < frames; ++f) {
                const double d = pcm->samples[f * ch + c] - pcm->samples[(f - 1) * ch + c];
                steps += d * d;
            }
            const double typicalStep = std::sqrt(steps / static_cast<double>(frames - 1));
            const double seam = std::abs(pcm->samples[c] - pcm->samples[(frames - 1) * ch + c]);
            EXPECT_LE(seam, 3.0 * typicalStep) << "channel " << c;
        }
    }
}

}  // namespace
