/*
 * Owns the shared engine and creates the recording one on demand.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& sharedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    auto& engine = sharedEngine();
    if (!engine)
        engine = std::make_unique<RecordingAudioEngine>();
    return *engine;
}

// Destroys the engine held before, so references to it from getInstance() must not be kept across
// this call.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    sharedEngine() = std::move(engine);
}

}  // namespace engine
