/*
 * Plays effects and one music track through SDL_mixer, decoding from bytes that FileUtils reads.
 * Loaded sounds are cached by path, and a path that fails to load is remembered so that it is not
 * tried again. An effect takes the first idle mixer channel, and channelIds_ ties that channel to
 * the id handed out. For music, fadedAt_ tells resuming after a fade-out, which starts the track
 * anew at a position, from resuming a plain pause. Loading and playing need the device open, so
 * the destructor closes it last.
 */
#include "engine/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 2048;
constexpr int kEffectChannels = 32;
// A track that comes back after a fade-out comes up over this long.
constexpr int kFadeInMs = 400;
// Headroom: every sound is made loud (its peaks near full scale), so the mix takes each at a
// fraction, and effects over the music and over each other add up without clipping.
constexpr float kEffectLevel = 0.4f;
constexpr float kMusicLevel = 0.3f;
constexpr Uint32 kSameEffectGapMs = 40;

// Opens the audio subsystem and the mixer; on failure leaves both closed.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO: no audio subsystem: %s", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log("AUDIO: cannot open the audio device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A missing MP3 decoder is only logged: the device stays open, since other formats can still
    // play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("AUDIO: no MP3 decoder: %s", Mix_GetError());
    }
    // The volume is a whole number up to MIX_MAX_VOLUME, which is 128, so 0.3 gives 38.4, cut to
    // 38.
    Mix_VolumeMusic(static_cast<int>(kMusicLevel * MIX_MAX_VOLUME));
    return true;
}

void closeDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool deviceIsOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// The chunk holds its own decoded samples, so the bytes may go once this returns. The 1 makes
// SDL_mixer close the stream, on failure too.
Mix_Chunk* decodeChunk(const std::vector<unsigned char>& bytes) {
    if (bytes.empty())
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

}  // namespace

std::unique_ptr<AudioEngine> MixerAudioEngine::createOrFallback() {
    if (!openDevice()) {
        log("AUDIO: playing silent");
        return std::make_unique<RecordingAudioEngine>();
    }
    std::unique_ptr<MixerAudioEngine> engine(new MixerAudioEngine());
    int channels = Mix_AllocateChannels(kEffectChannels);
    // Sized by what the mixer granted, so an index here is also a valid channel number.
    engine->channelIds_.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
    return engine;
}

bool MixerAudioEngine::canDecode(const std::string& resourceName) {
    bool openedHere = false;
    // Decoding converts to the device's format, so it needs an open device. One that was already
    // open is left open.
    if (!deviceIsOpen()) {
        if (!openDevice())
            return false;
        openedHere = true;
    }
    Mix_Chunk* chunk = decodeChunk(FileUtils::getInstance().getDataFromFile(resourceName));
    bool decoded = chunk && chunk->alen > 0;
    if (!chunk)
        log("AUDIO: cannot decode \"%s\": %s", resourceName.c_str(), Mix_GetError());
    if (chunk)
        Mix_FreeChunk(chunk);
    if (openedHere)
        closeDevice();
    return decoded;
}

MixerAudioEngine::~MixerAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    effects_.clear();
    releaseMusic();
    closeDevice();
}

Mix_Chunk* MixerAudioEngine::effectFor(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end())
        return found->second;
    if (failed_.count(path))
        return nullptr;
    Mix_Chunk* chunk = decodeChunk(FileUtils::getInstance().getDataFromFile(path));
    if (!chunk) {
        log("AUDIO: cannot load effect \"%s\": %s", path.c_str(), Mix_GetError());
        failed_.insert(path);
        return nullptr;
    }
    effects_[path] = chunk;
    return chunk;
}

void MixerAudioEngine::preloadEffect(const std::string& path) {
    effectFor(path);
}

unsigned MixerAudioEngine::playEffect(const std::string& path, bool loop, float /*pitch*/,
                                      float pan, float gain) {
    Mix_Chunk* chunk = effectFor(path);
    if (!chunk)
        return 0;
    int channel = -1;
    for (std::size_t i = 0; i < channelIds_.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) {
            channel = static_cast<int>(i);
            break;
        }
    }
    if (channel < 0)
        return 0;  // every channel busy: drop the effect rather than cut one off
    const Uint32 now = SDL_GetTicks();
    // Unsigned subtraction stays right when the tick counter wraps. After a start at 1000, the
    // same sound is dropped at 1039 and plays at 1040. Loops are exempt.
    if (auto last = lastStart_.find(chunk);
        !loop && last != lastStart_.end() && now - last->second < kSameEffectGapMs)
        return 0;
    // Dropped requests do not get here, so the gap runs from the last accepted start and a rapid
    // series is thinned, not silenced.
    lastStart_[chunk] = now;

    // Volume and panning go on before the channel starts, so the first samples are right.
    pan = std::clamp(pan, -1.0f, 1.0f);
    gain = std::clamp(gain, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(gain * kEffectLevel * MIX_MAX_VOLUME));
    // Only the far side is turned down: pan 0.5 gives left 127 and right 255, and the centre
    // leaves both at 255.
    auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - pan));
    auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + pan));
    Mix_SetPanning(channel, left, right);
    // The count here is of repeats, so 0 plays once; the music calls below count plays and pass 1.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("AUDIO: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0)
        nextEffectId_ = 1;
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return id;
}

void MixerAudioEngine::stopEffect(unsigned id) {
    if (id == 0)
        return;
    // An id stays on its channel after the sound ends, until another effect takes the channel.
    // Halting an idle channel does nothing, and an id already replaced matches none.
    for (std::size_t i = 0; i < channelIds_.size(); ++i) {
        if (channelIds_[i] == id) {
            Mix_HaltChannel(static_cast<int>(i));
            channelIds_[i] = 0;
        }
    }
}

void MixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

MixerAudioEngine::Music* MixerAudioEngine::musicFor(const std::string& path) {
    auto found = music_.find(path);
    if (found != music_.end())
        return found->second.get();
    if (failedMusic_.count(path))
        return nullptr;
    auto music = std::make_unique<Music>();
    music->bytes = FileUtils::getInstance().getDataFromFile(path);
    if (!music->bytes.empty()) {
        SDL_RWops* stream =
            SDL_RWFromConstMem(music->bytes.data(), static_cast<int>(music->bytes.size()));
        music->music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    }
    if (!music->music) {
        log("AUDIO: cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
        failedMusic_.insert(path);
        return nullptr;
    }
    // Only the pointer moves into the map, so the returned address and the bytes being streamed
    // stay put until releaseMusic.
    return (music_[path] = std::move(music)).get();
}

// Callers halt the music first, because freeing a track that is fading out would wait for the fade
// to end.
void MixerAudioEngine::releaseMusic() {
    for (auto& [path, music] : music_) Mix_FreeMusic(music->music);
    music_.clear();
}

void MixerAudioEngine::preloadBackgroundMusic(const std::string& path) {
    musicFor(path);
}

void MixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // Halting first ends a running fade-out at once, where Mix_PlayMusic would wait for it. The
    // state is cleared before loading, so a failure leaves no old track to resume.
    Mix_HaltMusic();
    currentMusic_.clear();
    fadedAt_.reset();
    Music* music = musicFor(path);
    if (!music)
        return;
    if (Mix_PlayMusic(music->music, loop ? -1 : 1) != 0) {
        log("AUDIO: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = path;
    currentLoops_ = loop;
}

void MixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    currentMusic_.clear();
    fadedAt_.reset();
    if (releaseData)
        releaseMusic();
}

void MixerAudioEngine::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void MixerAudioEngine::fadeOutBackgroundMusic(float seconds) {
    auto playing = music_.find(currentMusic_);
    // A paused or already faded track is left as it is, so a second call cannot move the resume
    // point.
    if (!isBackgroundMusicPlaying() || playing == music_.end())
        return;
    Mix_Music* music = playing->second->music;
    const double at = Mix_GetMusicPosition(music);
    const int ms = static_cast<int>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
    // A track that cannot tell where it is would start again from its beginning: it pauses.
    if (at < 0 || ms == 0 || Mix_FadeOutMusic(ms) == 0) {
        Mix_PauseMusic();
        return;
    }
    // The track plays on during the fade, so it falls silent at the current position plus the
    // fade. From 118 s with a 4 s fade in a 120 s track, a loop gives 122 mod 120 = 2, and a
    // single play is held to 120. An unknown length leaves the sum as it is.
    double resumeAt = at + ms / 1000.0;
    const double length = Mix_MusicDuration(music);
    if (length > 0)
        resumeAt = currentLoops_ ? std::fmod(resumeAt, length) : std::min(resumeAt, length);
    fadedAt_ = resumeAt;
}

void MixerAudioEngine::resumeBackgroundMusic() {
    // No mark means an ordinary pause, including the one fadeOutBackgroundMusic falls back to, so
    // the stream simply continues.
    if (!fadedAt_) {
        Mix_ResumeMusic();
        return;
    }
    const double at = *fadedAt_;
    fadedAt_.reset();
    auto faded = music_.find(currentMusic_);
    if (faded == music_.end() ||
        Mix_FadeInMusicPos(faded->second->music, currentLoops_ ? -1 : 1, kFadeInMs, at) != 0) {
        log("AUDIO: cannot play music \"%s\" on: %s", currentMusic_.c_str(), Mix_GetError());
        currentMusic_.clear();
    }
}

// False from the start of a fade-out, even while the track can still be heard.
bool MixerAudioEngine::isBackgroundMusicPlaying() const {
    return !fadedAt_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace engine
