#pragma once

#include <array>
#include <map>
#include <string>

// A sound key and the file it plays.
struct AudioKeyFile {
    const char* key;
    const char* file;
};

// Effects, in the order they are preloaded. Two keys share "music/BubbleStop.mp3".
inline constexpr std::array<AudioKeyFile, 28> AUDIO_EFFECT_FILES = {{
    {"AUDIO_KEY_CLICK", "music/MenuClick.mp3"},
    {"AUDIO_KEY_MENU_PASS", "music/FashWhoosh.mp3"},
    {"AUDIO_KEY_MENU_POPUP", "music/MenuPopIn.mp3"},
    {"AUDIO_KEY_MENU_POPOUT", "music/MenuPopOut.mp3"},
    {"AUDIO_KEY_EXCHANGE", "music/BubbleExchange.mp3"},
    {"AUDIO_KEY_MENU_BUBBLE_POPUP", "music/MenuPopup.mp3"},
    {"AUDIO_KEY_ADD_MORE", "music/AddMore.mp3"},
    {"AUDIO_KEY_BUBBLE_POPING", "music/BubbleCrash.mp3"},
    {"AUDIO_KEY_BUBBLE_STOP", "music/BubbleStop.mp3"},
    {"AUDIO_KEY_BUBBLE_SHOOT_SHOOT", "music/Shoot.mp3"},
    {"AUDIO_KEY_BUBBLE_SHOOT_POP", "music/BubbleStop.mp3"},
    {"AUDIO_KEY_DOG_SIGH", "music/Sigh.mp3"},
    {"AUDIO_KEY_DOG_CHEER", "music/Yay.mp3"},
    {"AUDIO_KEY_THUNDER", "music/Thunder.mp3"},
    {"AUDIO_KEY_BOMB", "music/Bomb.mp3"},
    {"AUDIO_KEY_FAIL", "music/FallDown.mp3"},
    {"AUDIO_KEY_SUCCESS", "music/GameWin.mp3"},
    {"AUDIO_KEY_THREE_EXCHANGE", "music/ThreeExchange.mp3"},
    {"AUDIO_KEY_SWITCH", "music/SWITCH.mp3"},
    {"AUDIO_KEY_WINBONE", "music/WinBone.mp3"},
    {"AUDIO_KEY_RAINBOW", "music/Rainbow.mp3"},
    {"AUDIO_KEY_NANANA", "music/CartoonNah.mp3"},
    {"AUDIO_KEY_READYGO", "music/CartoonGo.mp3"},
    {"AUDIO_KEY_GOOD", "music/CartoonGood.mp3"},
    {"AUDIO_KEY_GREAT", "music/CartoonGreat.mp3"},
    {"AUDIO_KEY_AWESOME", "music/CartoonAwesome.mp3"},
    {"AUDIO_KEY_AMAZING", "music/CartoonAmazing.mp3"},
    {"AUDIO_KEY_REFUSE", "music/Refuse.mp3"},
}};

// Background music; both tracks loop.
inline constexpr std::array<AudioKeyFile, 2> AUDIO_MUSIC_FILES = {{
    {"AUDIO_KEY_BUBBLE_BG", "music/Puppy Love.mp3"},
    {"AUDIO_KEY_SELECT_BG", "music/Funny Strings.mp3"},
}};

// Every sound of the game goes through one named operation here, so callers never name files.
// Nothing plays until loadMusic() has filled the tables (the title screen is silent).
class AudioManager {
public:
    // The value playEffectMusic answers when it plays nothing.
    static constexpr unsigned int kNoEffect = 0xFFFFFFFFu;

    // Created on first use with both switches taken from DataCenter; never destroyed.
    static AudioManager* getInstance();
    // Tests only: drops the singleton so the next getInstance() reads the switches afresh, as a
    // restart of the game would.
    static void resetForTests();

    virtual bool getGlobalEffectSwitch() const;
    virtual void setGlobalEffectSwitch(bool on);
    virtual bool getGlobalMusicSwitch() const;
    virtual void setGlobalMusicSwitch(bool on);

    void loadMusic();
    void loadEffectMusic();
    void loadBGMusic();

    unsigned int playEffectMusic(const std::string& key, bool loop);
    void playbgMusic(const std::string& key, bool loop);
    void stopEffectMusic(unsigned int id);
    void stopEffectMusic();
    void pauseBGMusic();
    // Softly to silence, then held as paused; resumeBGMusic brings it back as softly.
    void fadeOutBGMusic();
    void resumeBGMusic();
    static constexpr float kMusicFadeSeconds = 0.8f;
    void stopBgMusic();

    // fromMapMenu: the map menu starts the map tune, the in-game menu the play tune.
    void switchMusic(bool fromMapMenu);
    void switchEffect();

    unsigned int playEffectClick();
    unsigned int playEffectMenuPass();
    unsigned int playEffectMenuPopup();
    unsigned int playEffectMenuPopout();
    unsigned int playEffectExchange();
    unsigned int playEffectAddMoreExchange();
    unsigned int playEffectBubblePoping();
    unsigned int playEffectStopBubble();
    unsigned int playEffectBubbleShootShoot();
    unsigned int playEffectDogSigh();
    unsigned int playEffectDogCheer();
    unsigned int playEffectThunder();
    unsigned int playEffectBomb();
    unsigned int playEffectFail();
    unsigned int playEffectSuccess();
    unsigned int playEffectThreeExchange();
    unsigned int playEffectSwitch();
    unsigned int playEffectWinBone();
    unsigned int playEffectRainbow();
    unsigned int playEffectNanana();
    unsigned int playEffectReadyGo();
    unsigned int playEffectGood();
    unsigned int playEffectGreat();
    unsigned int playEffectAwesome();
    unsigned int playEffectAmazing();
    // A press the game refuses (too few coins, no life, a locked booster, no page beyond).
    unsigned int playEffectRefuse();
    void playBubbleBG();
    void playSelectBG();

protected:
    AudioManager();
    virtual ~AudioManager() = default;

private:
    bool effectSwitch_ = true;
    bool musicSwitch_ = true;
    std::map<std::string, std::string> effectTable_;
    std::map<std::string, std::string> musicTable_;
};
