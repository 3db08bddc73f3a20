#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays through SDL_mixer. Files are read with FileUtils (so the read filter applies) and
// decoded from memory. SDL_mixer has no pitch control: the pitch argument is ignored.
// A missing or undecodable file is logged once and then plays nothing (id 0).
class MixerAudioEngine : public AudioEngine {
public:
    // Opens the audio device (44100 Hz, stereo). Without a device logs and returns a
    // RecordingAudioEngine, so the game runs silent.
    static std::unique_ptr<AudioEngine> createOrFallback();
    // Whether SDL_mixer can decode the resource completely, without playing it. Opens the
    // audio device for the check when it is not open (the dummy driver is enough).
    static bool canDecode(const std::string& resourceName);

    ~MixerAudioEngine() override;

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

private:
    struct Music {
        std::vector<unsigned char> bytes;  // SDL_mixer streams from them while playing
        Mix_Music* music = nullptr;
    };

    MixerAudioEngine() = default;
    Mix_Chunk* effectFor(const std::string& path);
    Music* musicFor(const std::string& path);
    void releaseMusic();

    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> failed_;      // effects that did not load, logged once
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    // When each effect last started (SDL ticks): the same sound again within a few
    // milliseconds only adds loudness, so it is left out.
    std::map<Mix_Chunk*, std::uint32_t> lastStart_;
    unsigned nextEffectId_ = 1;
    std::map<std::string, std::unique_ptr<Music>> music_;
    std::set<std::string> failedMusic_;
    std::string currentMusic_;
    bool currentLoops_ = false;
    // Where a faded-out track plays on from, in seconds; none unless faded out.
    std::optional<double> fadedAt_;
};

}  // namespace engine
