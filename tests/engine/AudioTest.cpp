/*
 * Tests two implementations of the AudioEngine interface: one that records calls and keeps the
 * state of the music, and one that plays through an SDL mixer. The mixer tests pick SDL's driver
 * through SDL_AUDIODRIVER, which has to be set before the engine is created: a made-up name forces
 * the fallback to the recorder, and the dummy driver gives a device without real sound. Sounds are
 * written into a temporary folder that FileUtils searches, and captured log lines show which loads
 * failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/resource/FileUtils.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::FileUtils;
using engine::MixerAudioEngine;
using engine::RecordingAudioEngine;
using harness::LogCapture;
using harness::TempFolder;
using Op = engine::AudioCall::Op;

namespace {

// A mono 16-bit PCM WAV file of a quiet tone.
std::vector<unsigned char> makeWav(int sampleRate, int samples) {
    std::vector<unsigned char> out;
    // WAV numbers are little-endian; shifting the value out byte by byte gives that order on any
    // machine: 22050 is 0x5622 and becomes 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(text[i]));
    };
    std::uint32_t dataSize = static_cast<std::uint32_t>(samples) * 2;
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size. The 36 is 4 for WAVE, 24 for the
    // fmt chunk and 8 for the head of the data chunk.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(sampleRate));
    put32(static_cast<std::uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    for (int i = 0; i < samples; ++i) {
        double value = 2000.0 * std::sin(i * 2.0 * M_PI * 440.0 / sampleRate);
        // Goes through the signed type first: converting a negative double straight to an unsigned
        // type is undefined, while signed to unsigned keeps the bits.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return out;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, since the pointer from getenv may not
    // survive the change.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    // Without a value when the variable did not exist, and then the destructor unsets it; a
    // variable that was set to an empty text is put back as such.
    std::optional<std::string> old_;
};

TEST(RecordingAudioEngineTest, ListsEveryCallInOrder) {
    RecordingAudioEngine audio;
    EXPECT_EQ(audio.lastCall().op, Op::None);
    audio.preloadEffect("music/MenuClick.mp3");
    EXPECT_EQ(audio.playEffect("music/MenuClick.mp3"), 1u);
    EXPECT_EQ(audio.playEffect("music/Bomb.mp3", true, 1.5f, -0.5f, 0.25f), 2u);
    audio.stopEffect(2);
    audio.stopAllEffects();
    audio.preloadBackgroundMusic("music/Puppy Love.mp3");
    audio.playBackgroundMusic("music/Puppy Love.mp3", true);
    audio.stopBackgroundMusic(true);

    struct Expected {
        Op op;
        const char* path;
        bool loop;
        unsigned id;
    };
    // The id is 0 for calls that concern no single effect. StopMusic carries the path of the track
    // it ended, though the call itself is given none.
    const Expected expected[] = {
        {Op::PreloadEffect, "music/MenuClick.mp3", false, 0},
        {Op::PlayEffect, "music/MenuClick.mp3", false, 1},
        {Op::PlayEffect, "music/Bomb.mp3", true, 2},
        {Op::StopEffect, "", false, 2},
        {Op::StopAllEffects, "", false, 0},
        {Op::PreloadMusic, "music/Puppy Love.mp3", false, 0},
        {Op::PlayMusic, "music/Puppy Love.mp3", true, 0},
        {Op::StopMusic, "music/Puppy Love.mp3", true, 0},
    };
    ASSERT_EQ(audio.calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const AudioCall& call = audio.calls()[i];
        EXPECT_EQ(call.op, expected[i].op);
        EXPECT_EQ(call.path, expected[i].path);
        EXPECT_EQ(call.loop, expected[i].loop);
        EXPECT_EQ(call.id, expected[i].id);
    }
    // Only the second playEffect was given these, so they are checked on call 2, counted from 0,
    // instead of in the table.
    EXPECT_EQ(audio.calls()[2].pitch, 1.5f);
    EXPECT_EQ(audio.calls()[2].pan, -0.5f);
    EXPECT_EQ(audio.calls()[2].gain, 0.25f);
    EXPECT_EQ(audio.effectsPlayed(),
              (std::vector<std::string>{"music/MenuClick.mp3", "music/Bomb.mp3"}));
    EXPECT_EQ(audio.lastCall().op, Op::StopMusic);

    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(audio.playEffect("x.mp3"), 3u);  // ids keep counting after clear
}

TEST(RecordingAudioEngineTest, TracksTheCurrentMusic) {
    RecordingAudioEngine audio;
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("music/Funny Strings.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "music/Funny Strings.mp3");
    EXPECT_TRUE(audio.isMusicLooping());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Pausing keeps the track's name and lets resume go on; stopping, further down, forgets the
    // track, so resume then has nothing to start.
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "music/Funny Strings.mp3");
    audio.clear();  // the list goes, the state stays
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // A new track takes over without a stop in between, and the loop flag follows the new call,
    // whose default is no looping.
    audio.playBackgroundMusic("music/Puppy Love.mp3");
    EXPECT_EQ(audio.currentMusic(), "music/Puppy Love.mp3");
    EXPECT_FALSE(audio.isMusicLooping());
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Resuming with nothing started plays nothing.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioEngineTest, SharedEngineIsARecorderUnlessReplaced) {
    AudioEngine::setInstance(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&AudioEngine::getInstance()), nullptr);
    RecordingAudioEngine& installed = RecordingAudioEngine::install();
    EXPECT_EQ(&AudioEngine::getInstance(), &installed);
    AudioEngine::getInstance().playEffect("music/Shoot.mp3");
    EXPECT_EQ(installed.effectsPlayed(), std::vector<std::string>{"music/Shoot.mp3"});
    // Drops the installed engine, so the calls recorded here do not show up in a later test.
    AudioEngine::setInstance(nullptr);
}

TEST(MixerAudioEngineTest, FallsBackToSilenceWithoutADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    LogCapture logs;
    // SDL knows no driver of that name, so opening the device fails. The caller still gets a
    // usable engine, and the failure goes to the log.
    std::unique_ptr<AudioEngine> audio = MixerAudioEngine::createOrFallback();
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(audio.get()), nullptr);
    EXPECT_GE(logs.count("AUDIO:"), 1u);
    EXPECT_FALSE(MixerAudioEngine::canDecode("anything.wav"));
}

// Gives each test a dummy device and a folder with one real sound and one text file named .mp3.
// The members are built before SetUp and destroyed after TearDown, so the variable is set for the
// whole test and FileUtils is reset while the folder object still exists.
class MixerAudioEngineDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().addSearchPath(folder.path());
        ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(makeWav(22050, 5512),
                                                             folder.file("sounds/tone.wav")));
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("not a sound at all",
                                                               folder.file("sounds/junk.mp3")));
    }
    void TearDown() override { FileUtils::getInstance().resetForTests(); }

    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    TempFolder folder;
};

TEST_F(MixerAudioEngineDeviceTest, DecodesOnlyRealSounds) {
    LogCapture logs;
    EXPECT_TRUE(MixerAudioEngine::canDecode("sounds/tone.wav"));
    EXPECT_FALSE(MixerAudioEngine::canDecode("sounds/junk.mp3"));
    EXPECT_FALSE(MixerAudioEngine::canDecode("sounds/missing.mp3"));
    EXPECT_EQ(logs.count("sounds/junk.mp3"), 1u);
    EXPECT_EQ(logs.count("sounds/missing.mp3"), 2u);  // not found, then not decoded
}

TEST_F(MixerAudioEngineDeviceTest, DecodesThroughTheReadFilter) {
    // XOR with a fixed byte undoes itself, so the same step hides the file and restores it.
    // Hidden, the leading R (0x52) is 0xF7, and the WAV header cannot be recognised.
    auto flip = [](const std::string&, std::vector<unsigned char>& bytes) {
        for (auto& byte : bytes) byte ^= 0xA5;
    };
    auto wav = makeWav(22050, 2000);
    for (auto& byte : wav) byte ^= 0xA5;
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(wav, folder.file("sounds/hidden.wav")));
    LogCapture logs;
    EXPECT_FALSE(MixerAudioEngine::canDecode("sounds/hidden.wav"));
    FileUtils::getInstance().setReadFilter(flip);
    EXPECT_TRUE(MixerAudioEngine::canDecode("sounds/hidden.wav"));
}

TEST_F(MixerAudioEngineDeviceTest, PlaysEffectsAndMusicOnTheDevice) {
    std::unique_ptr<AudioEngine> audio = MixerAudioEngine::createOrFallback();
    // The fallback recorder would answer the calls below too, so the test first makes sure it has
    // the mixer.
    ASSERT_NE(dynamic_cast<MixerAudioEngine*>(audio.get()), nullptr);

    LogCapture logs;
    // Looped, so the effects do not run out before they are stopped. The second start of the same
    // sound gets an id of its own here, unlike the unlooped pair in
    // TheSameEffectStartedTwiceAtOncePlaysOnce.
    unsigned first = audio->playEffect("sounds/tone.wav", true);
    unsigned second = audio->playEffect("sounds/tone.wav", true, 1.0f, 0.8f, 0.5f);
    EXPECT_GE(first, 1u);
    EXPECT_GT(second, first);
    audio->stopEffect(first);
    audio->stopAllEffects();

    // An id of 0 stands for an effect that did not start. Two tries leave one log line, so
    // repeating a broken sound does not fill the log.
    EXPECT_EQ(audio->playEffect("sounds/junk.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("sounds/junk.mp3"), 0u);
    EXPECT_EQ(logs.count("AUDIO: cannot load effect \"sounds/junk.mp3\""), 1u);

    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sounds/tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // A track that cannot load replaces the one playing with silence.
    audio->playBackgroundMusic("sounds/tone.wav", true);
    audio->playBackgroundMusic("sounds/junk.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(logs.count("AUDIO: cannot load music \"sounds/junk.mp3\""), 1u);
}

// The same sound started again at once (a row of bubbles popping together) is left out: it only
// adds loudness towards clipping. Another sound at the same moment plays.
TEST_F(MixerAudioEngineDeviceTest, TheSameEffectStartedTwiceAtOncePlaysOnce) {
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(makeWav(22050, 3000),
                                                         folder.file("sounds/other.wav")));
    std::unique_ptr<AudioEngine> audio = MixerAudioEngine::createOrFallback();
    ASSERT_NE(dynamic_cast<MixerAudioEngine*>(audio.get()), nullptr);
    EXPECT_GE(audio->playEffect("sounds/tone.wav"), 1u);
    // The left-out start returns 0, the same answer as for a sound that cannot load, so 0 alone
    // does not mean a failure.
    EXPECT_EQ(audio->playEffect("sounds/tone.wav"), 0u);
    EXPECT_GE(audio->playEffect("sounds/other.wav"), 1u);
    audio->stopAllEffects();
}

// The fade runs in the mixer on its own time, so only its start and the way back are looked at.
TEST_F(MixerAudioEngineDeviceTest, MusicFadesOutHeldLikeAPauseAndComesBack) {
    std::unique_ptr<AudioEngine> audio = MixerAudioEngine::createOrFallback();
    ASSERT_NE(dynamic_cast<MixerAudioEngine*>(audio.get()), nullptr);
    LogCapture logs;
    audio->fadeOutBackgroundMusic(0.5f);  // nothing playing: nothing to fade
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("sounds/tone.wav", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    // Counts as not playing at once, although the fade is given half a second. Resuming right
    // after, while it may still be running, has to win over it.
    audio->fadeOutBackgroundMusic(0.5f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // A fade over no time at all is a pause.
    audio->fadeOutBackgroundMusic(0.0f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Stopped while faded out, it does not come back.
    audio->fadeOutBackgroundMusic(0.5f);
    audio->stopBackgroundMusic(false);
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Covers the whole run, so fading with no music and resuming after a stop must not log
    // anything either.
    EXPECT_EQ(logs.count("AUDIO:"), 0u);
}

}  // namespace
