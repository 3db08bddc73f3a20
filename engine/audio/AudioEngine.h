#pragma once

#include <memory>
#include <string>

namespace engine {

// The audio service: short effects on free channels and one background music channel.
// Paths are resource names resolved through FileUtils. Effect ids start at 1; 0 means
// "nothing was played" (missing file, no free channel).
class AudioEngine {
public:
    // The shared engine; a RecordingAudioEngine until the application installs a real one,
    // so tests are silent unless they ask otherwise.
    static AudioEngine& getInstance();
    // Null restores a fresh RecordingAudioEngine.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Replaces whatever music was playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop = false) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Lowers the music to silence over `seconds` and holds it there as a pause does;
    // resumeBackgroundMusic plays on from where it fell silent, coming up as softly.
    virtual void fadeOutBackgroundMusic(float seconds) = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music is started and not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
};

}  // namespace engine
