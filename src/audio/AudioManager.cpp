/*
 * Turns sound keys into calls on the audio engine, as long as the matching switch is on. The load
 * methods fill one table for effects and one for music; the named play methods pass their key to
 * playEffectMusic or playbgMusic, which look it up there and play nothing for a key they do not
 * find. The two switches are copies of DataCenter's, taken when the instance is created, so
 * DataCenter::loadData() has to run before the first getInstance() for the player's saved choice
 * to count.
 */
#include "audio/AudioManager.h"

#include "data/DataCenter.h"
#include "engine/audio/AudioEngine.h"

namespace {

AudioManager* g_instance = nullptr;

engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new AudioManager();
        DataCenter* data = DataCenter::getInstance();
        // The switches are read only here; afterwards switchMusic and switchEffect flip this copy
        // and DataCenter's together.
        g_instance->musicSwitch_ = data->getMusicOn();
        g_instance->effectSwitch_ = data->getEffectOn();
    }
    return g_instance;
}

void AudioManager::resetForTests() {
    // The sound tables go with the instance, so loadMusic() has to run again before the next one
    // plays anything. Pointers from an earlier getInstance() are dangling after this.
    delete g_instance;
    g_instance = nullptr;
}

AudioManager::AudioManager() = default;

bool AudioManager::getGlobalEffectSwitch() const {
    return effectSwitch_;
}
void AudioManager::setGlobalEffectSwitch(bool on) {
    // Changes this copy only: nothing is saved, and effects already playing go on. switchEffect is
    // the one that stops them and saves.
    effectSwitch_ = on;
}
bool AudioManager::getGlobalMusicSwitch() const {
    return musicSwitch_;
}
void AudioManager::setGlobalMusicSwitch(bool on) {
    // As with effects, this neither stops a running tune nor saves; switchMusic does both.
    musicSwitch_ = on;
}

void AudioManager::loadMusic() {
    loadEffectMusic();
    loadBGMusic();
}

void AudioManager::loadEffectMusic() {
    for (const AudioKeyFile& pair : AUDIO_EFFECT_FILES) {
        // emplace leaves an entry that is already there, so loading a second time does not change
        // the table, though each file is handed to the engine for preloading again.
        effectTable_.emplace(pair.key, pair.file);
        audio().preloadEffect(pair.file);
    }
}

void AudioManager::loadBGMusic() {
    // Music is streamed when it starts, so only the names are kept.
    for (const AudioKeyFile& pair : AUDIO_MUSIC_FILES) {
        musicTable_.emplace(pair.key, pair.file);
    }
}

unsigned int AudioManager::playEffectMusic(const std::string& key, bool loop) {
    auto it = effectTable_.find(key);
    // A mistyped key and a switched-off effect look the same to the caller: both give kNoEffect,
    // without a log line.
    if (it == effectTable_.end() || !effectSwitch_) {
        return kNoEffect;
    }
    return audio().playEffect(it->second, loop, 1.0f, 0.0f, 1.0f);
}

void AudioManager::playbgMusic(const std::string& key, bool loop) {
    auto it = musicTable_.find(key);
    if (it == musicTable_.end() || !musicSwitch_) {
        return;
    }
    // Reached only with the switch on and a known key, so a muted game does not load a tune.
    audio().preloadBackgroundMusic(it->second);
    audio().playBackgroundMusic(it->second, loop);
}

void AudioManager::stopEffectMusic(unsigned int id) {
    audio().stopEffect(id);
}
void AudioManager::stopEffectMusic() {
    audio().stopAllEffects();
}
void AudioManager::pauseBGMusic() {
    audio().pauseBackgroundMusic();
}
void AudioManager::fadeOutBGMusic() {
    audio().fadeOutBackgroundMusic(kMusicFadeSeconds);
}
void AudioManager::resumeBGMusic() {
    audio().resumeBackgroundMusic();
}
void AudioManager::stopBgMusic() {
    audio().stopBackgroundMusic(false);
}

void AudioManager::switchMusic(bool fromMapMenu) {
    if (musicSwitch_) {
        musicSwitch_ = false;
        // Stopping does not depend on the switch, so it works although the switch is already off.
        stopBgMusic();
    } else {
        // The switch must be on before the tune is asked for, or playbgMusic refuses it.
        musicSwitch_ = true;
        if (fromMapMenu) {
            playSelectBG();
        } else {
            playBubbleBG();
        }
    }
    // DataCenter flips its own value instead of taking this one, so this must run exactly once for
    // each change here; it also saves.
    DataCenter::getInstance()->switchMusic();
}

void AudioManager::switchEffect() {
    if (effectSwitch_) {
        // Only the change from on to off silences what is playing, looping effects included;
        // switching on starts nothing.
        stopEffectMusic();
    }
    effectSwitch_ = !effectSwitch_;
    DataCenter::getInstance()->switchEffect();
}

unsigned int AudioManager::playEffectClick() {
    // Like the other named effects it plays once and returns the engine's id, which
    // stopEffectMusic(id) takes. The key must match an entry of AUDIO_EFFECT_FILES letter for
    // letter, or the call stays silent.
    return playEffectMusic("AUDIO_KEY_CLICK", false);
}
unsigned int AudioManager::playEffectMenuPass() {
    return playEffectMusic("AUDIO_KEY_MENU_PASS", false);
}
unsigned int AudioManager::playEffectMenuPopup() {
    return playEffectMusic("AUDIO_KEY_MENU_POPUP", false);
}
unsigned int AudioManager::playEffectMenuPopout() {
    return playEffectMusic("AUDIO_KEY_MENU_POPOUT", false);
}
unsigned int AudioManager::playEffectExchange() {
    return playEffectMusic("AUDIO_KEY_EXCHANGE", false);
}
unsigned int AudioManager::playEffectAddMoreExchange() {
    return playEffectMusic("AUDIO_KEY_ADD_MORE", false);
}
unsigned int AudioManager::playEffectBubblePoping() {
    return playEffectMusic("AUDIO_KEY_BUBBLE_POPING", false);
}
unsigned int AudioManager::playEffectStopBubble() {
    // Despite its name this stops nothing: it plays the effect stored under the bubble stop key.
    return playEffectMusic("AUDIO_KEY_BUBBLE_STOP", false);
}
unsigned int AudioManager::playEffectBubbleShootShoot() {
    return playEffectMusic("AUDIO_KEY_BUBBLE_SHOOT_SHOOT", false);
}
unsigned int AudioManager::playEffectDogSigh() {
    return playEffectMusic("AUDIO_KEY_DOG_SIGH", false);
}
unsigned int AudioManager::playEffectDogCheer() {
    return playEffectMusic("AUDIO_KEY_DOG_CHEER", false);
}
unsigned int AudioManager::playEffectThunder() {
    return playEffectMusic("AUDIO_KEY_THUNDER", false);
}
unsigned int AudioManager::playEffectBomb() {
    return playEffectMusic("AUDIO_KEY_BOMB", false);
}
unsigned int AudioManager::playEffectFail() {
    return playEffectMusic("AUDIO_KEY_FAIL", false);
}
unsigned int AudioManager::playEffectSuccess() {
    return playEffectMusic("AUDIO_KEY_SUCCESS", false);
}
unsigned int AudioManager::playEffectThreeExchange() {
    return playEffectMusic("AUDIO_KEY_THREE_EXCHANGE", false);
}
unsigned int AudioManager::playEffectSwitch() {
    return playEffectMusic("AUDIO_KEY_SWITCH", false);
}
unsigned int AudioManager::playEffectWinBone() {
    return playEffectMusic("AUDIO_KEY_WINBONE", false);
}
unsigned int AudioManager::playEffectRainbow() {
    return playEffectMusic("AUDIO_KEY_RAINBOW", false);
}
unsigned int AudioManager::playEffectRefuse() {
    return playEffectMusic("AUDIO_KEY_REFUSE", false);
}
unsigned int AudioManager::playEffectNanana() {
    return playEffectMusic("AUDIO_KEY_NANANA", false);
}
unsigned int AudioManager::playEffectReadyGo() {
    return playEffectMusic("AUDIO_KEY_READYGO", false);
}
unsigned int AudioManager::playEffectGood() {
    return playEffectMusic("AUDIO_KEY_GOOD", false);
}
unsigned int AudioManager::playEffectGreat() {
    return playEffectMusic("AUDIO_KEY_GREAT", false);
}
unsigned int AudioManager::playEffectAwesome() {
    return playEffectMusic("AUDIO_KEY_AWESOME", false);
}
unsigned int AudioManager::playEffectAmazing() {
    return playEffectMusic("AUDIO_KEY_AMAZING", false);
}
void AudioManager::playBubbleBG() {
    // Asked for while music is off, the tune is not remembered; switchMusic(false) starts it when
    // the player turns music on again.
    playbgMusic("AUDIO_KEY_BUBBLE_BG", true);
}
void AudioManager::playSelectBG() {
    playbgMusic("AUDIO_KEY_SELECT_BG", true);
}
