/*
 * Appends an AudioCall for each request and makes no sound. Alongside the list it keeps a small
 * model of the music (track, loop, paused), so that isBackgroundMusicPlaying() answers as if a
 * track were running. No file is looked up and no time passes: a missing path is accepted, and a
 * track that does not loop stays current until it is stopped or replaced.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <memory>

namespace engine {

namespace {

AudioCall makeCall(AudioCall::Op op, const std::string& path = "", bool loop = false,
                   unsigned id = 0) {
    AudioCall call;
    call.op = op;
    call.path = path;
    call.loop = loop;
    call.id = id;
    return call;
}

}  // namespace

RecordingAudioEngine& RecordingAudioEngine::install() {
    auto engine = std::make_unique<RecordingAudioEngine>();
    // Taken before the move, which hands over ownership but leaves the object in place. It holds
    // until another engine is set.
    RecordingAudioEngine& installed = *engine;
    AudioEngine::setInstance(std::move(engine));
    return installed;
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    calls_.push_back(makeCall(AudioCall::Op::PreloadEffect, path));
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch,
                                          float pan, float gain) {
    // Each effect gets a new id, 1 for the first, with no limit on how many play at once.
    AudioCall call = makeCall(AudioCall::Op::PlayEffect, path, loop, nextEffectId_++);
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    calls_.push_back(call);
    return call.id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    calls_.push_back(makeCall(AudioCall::Op::StopEffect, "", false, id));
}

void RecordingAudioEngine::stopAllEffects() {
    calls_.push_back(makeCall(AudioCall::Op::StopAllEffects));
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    calls_.push_back(makeCall(AudioCall::Op::PreloadMusic, path));
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back(makeCall(AudioCall::Op::PlayMusic, path, loop));
    currentMusic_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    // Recorded before the state is cleared, so that the call still names the track that was
    // stopped.
    calls_.push_back(makeCall(AudioCall::Op::StopMusic, currentMusic_, releaseData));
    currentMusic_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    calls_.push_back(makeCall(AudioCall::Op::PauseMusic, currentMusic_));
    // With no track the request is recorded but nothing becomes paused.
    if (!currentMusic_.empty())
        musicPaused_ = true;
}

void RecordingAudioEngine::fadeOutBackgroundMusic(float seconds) {
    AudioCall call = makeCall(AudioCall::Op::FadeOutMusic, currentMusic_);
    call.seconds = seconds;
    calls_.push_back(call);
    // Counts as paused at once; `seconds` is recorded but not waited for.
    if (!currentMusic_.empty())
        musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    calls_.push_back(makeCall(AudioCall::Op::ResumeMusic, currentMusic_));
    musicPaused_ = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return !currentMusic_.empty() && !musicPaused_;
}

const AudioCall& RecordingAudioEngine::lastCall() const {
    // Static, so that the returned reference stays valid. A reference into the list holds only
    // until the next recorded call or clear().
    static const AudioCall none;
    return calls_.empty() ? none : calls_.back();
}

std::vector<std::string> RecordingAudioEngine::effectsPlayed() const {
    std::vector<std::string> paths;
    for (const auto& call : calls_) {
        if (call.op == AudioCall::Op::PlayEffect)
            paths.push_back(call.path);
    }
    return paths;
}

}  // namespace engine
