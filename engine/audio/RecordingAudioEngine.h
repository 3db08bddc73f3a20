#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// One request made of the audio service.
struct AudioCall {
    enum class Op {
        None,  // what lastCall() gives when nothing was asked
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        FadeOutMusic,
        ResumeMusic,
    };
    Op op = Op::None;
    std::string path;    // the effect, or the track concerned; empty when none
    bool loop = false;   // PlayEffect, PlayMusic; for StopMusic: releaseData
    unsigned id = 0;     // PlayEffect: the id handed out; StopEffect: the id asked for
    float pitch = 1.0f;  // PlayEffect only
    float pan = 0.0f;
    float gain = 1.0f;
    float seconds = 0.0f;  // FadeOutMusic only
};

// Plays nothing and remembers every request, so tests can assert on what the game asked for.
class RecordingAudioEngine : public AudioEngine {
public:
    // Installs a fresh recorder as the shared engine and returns it.
    static RecordingAudioEngine& install();

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void fadeOutBackgroundMusic(float seconds) override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    // Forgets the list of calls; the music state (current track, paused) is kept.
    void clear() { calls_.clear(); }
    // The most recent call, or a call with Op::None.
    const AudioCall& lastCall() const;
    // Paths of every PlayEffect call, in order.
    std::vector<std::string> effectsPlayed() const;
    // The track started and not stopped since (also while paused); empty when none.
    const std::string& currentMusic() const { return currentMusic_; }
    bool isMusicLooping() const { return musicLoop_; }

private:
    std::vector<AudioCall> calls_;
    unsigned nextEffectId_ = 1;
    std::string currentMusic_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
