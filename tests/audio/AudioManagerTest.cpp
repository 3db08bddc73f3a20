/*
 * Checks which calls the audio manager makes on the engine, using a recording engine that notes
 * each call instead of a device that sounds. The path runs from a named operation through the
 * manager's key tables and on/off switches to the recorder, whose call list the tests read. The
 * switches are also kept in the player data and its store, so the fixture starts each test with
 * fresh ones. The tables must be loaded before anything plays; tests do this through loaded() or
 * restart(), which also empty the call list.
 */
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using engine::AudioCall;

// A fresh store, player data and manager per test; the manager's tables are loaded as the
// first navigation away from the title screen would.
class AudioManagerTest : public ::testing::Test {
protected:
    // Order matters: the player data are read from the store, so the in-memory store is opened
    // first, and the recorder is installed before the manager under test is fetched.
    void SetUp() override {
        engine::KeyValueStore::getInstance().openInMemory();
        DataCenter::resetForTests();
        DataCenter::getInstance()->loadData();
        recorder_ = &engine::RecordingAudioEngine::install();
        AudioManager::resetForTests();
        audio_ = AudioManager::getInstance();
    }
    // The manager and player data outlive a test unless reset, and would carry their switches into
    // the next one.
    void TearDown() override {
        AudioManager::resetForTests();
        DataCenter::resetForTests();
    }

    // Loading preloads every effect; clearing afterwards leaves only the calls the test itself
    // causes.
    void loaded() {
        audio_->loadMusic();
        recorder_->clear();
    }
    // What a restart does: new player data from the same store, new manager.
    void restart() {
        // The store is deliberately not reopened: a switch survives only if it was written there.
        // The manager is fetched anew because the old pointer belongs to the one just reset.
        DataCenter::resetForTests();
        DataCenter::getInstance()->loadData();
        AudioManager::resetForTests();
        audio_ = AudioManager::getInstance();
        audio_->loadMusic();
        recorder_->clear();
    }

    // Neither pointer is owned here; both objects are reached through their own static functions.
    engine::RecordingAudioEngine* recorder_ = nullptr;
    AudioManager* audio_ = nullptr;
};

// One named operation and the file it must play. Lambdas without captures convert to the plain
// function pointer.
struct NamedEffect {
    unsigned int (*play)(AudioManager&);
    const char* file;
};

// The order of the rows is part of the test: the preload test builds its expected list from it, so
// a new effect belongs at its place in the manager's table.
const NamedEffect kNamedEffects[] = {
    {[](AudioManager& a) { return a.playEffectClick(); }, "music/MenuClick.mp3"},
    {[](AudioManager& a) { return a.playEffectMenuPass(); }, "music/FashWhoosh.mp3"},
    {[](AudioManager& a) { return a.playEffectMenuPopup(); }, "music/MenuPopIn.mp3"},
    {[](AudioManager& a) { return a.playEffectMenuPopout(); }, "music/MenuPopOut.mp3"},
    {[](AudioManager& a) { return a.playEffectExchange(); }, "music/BubbleExchange.mp3"},
    {[](AudioManager& a) { return a.playEffectAddMoreExchange(); }, "music/AddMore.mp3"},
    {[](AudioManager& a) { return a.playEffectBubblePoping(); }, "music/BubbleCrash.mp3"},
    {[](AudioManager& a) { return a.playEffectStopBubble(); }, "music/BubbleStop.mp3"},
    {[](AudioManager& a) { return a.playEffectBubbleShootShoot(); }, "music/Shoot.mp3"},
    {[](AudioManager& a) { return a.playEffectDogSigh(); }, "music/Sigh.mp3"},
    {[](AudioManager& a) { return a.playEffectDogCheer(); }, "music/Yay.mp3"},
    {[](AudioManager& a) { return a.playEffectThunder(); }, "music/Thunder.mp3"},
    {[](AudioManager& a) { return a.playEffectBomb(); }, "music/Bomb.mp3"},
    {[](AudioManager& a) { return a.playEffectFail(); }, "music/FallDown.mp3"},
    {[](AudioManager& a) { return a.playEffectSuccess(); }, "music/GameWin.mp3"},
    {[](AudioManager& a) { return a.playEffectThreeExchange(); }, "music/ThreeExchange.mp3"},
    {[](AudioManager& a) { return a.playEffectSwitch(); }, "music/SWITCH.mp3"},
    {[](AudioManager& a) { return a.playEffectWinBone(); }, "music/WinBone.mp3"},
    {[](AudioManager& a) { return a.playEffectRainbow(); }, "music/Rainbow.mp3"},
    {[](AudioManager& a) { return a.playEffectNanana(); }, "music/CartoonNah.mp3"},
    {[](AudioManager& a) { return a.playEffectReadyGo(); }, "music/CartoonGo.mp3"},
    {[](AudioManager& a) { return a.playEffectGood(); }, "music/CartoonGood.mp3"},
    {[](AudioManager& a) { return a.playEffectGreat(); }, "music/CartoonGreat.mp3"},
    {[](AudioManager& a) { return a.playEffectAwesome(); }, "music/CartoonAwesome.mp3"},
    {[](AudioManager& a) { return a.playEffectAmazing(); }, "music/CartoonAmazing.mp3"},
    {[](AudioManager& a) { return a.playEffectRefuse(); }, "music/Refuse.mp3"},
};

// The table order is the named operations' order with the two preload-only keys in between.
TEST_F(AudioManagerTest, LoadPreloadsEveryEffectInTableOrderAndNoMusic) {
    std::vector<std::string> expected;
    for (const NamedEffect& effect : kNamedEffects) {
        expected.push_back(effect.file);
    }
    // The second index counts the first insertion. MenuPopup lands between BubbleExchange and
    // AddMore; that moves Shoot to 9 and Sigh to 10, so the extra BubbleStop goes between those
    // two. The 26 rows become 28 preloads, with BubbleStop.mp3 in it twice.
    expected.insert(expected.begin() + 5, "music/MenuPopup.mp3");
    expected.insert(expected.begin() + 10, "music/BubbleStop.mp3");
    // Ties the two inserted places to the real table, so a shifted table fails with the key's name
    // and not only as a long list difference.
    EXPECT_STREQ(AUDIO_EFFECT_FILES[5].key, "AUDIO_KEY_MENU_BUBBLE_POPUP");
    EXPECT_STREQ(AUDIO_EFFECT_FILES[10].key, "AUDIO_KEY_BUBBLE_SHOOT_POP");

    audio_->loadMusic();
    std::vector<std::string> preloaded;
    // Other kinds of call are let through; only a music preload is an error.
    for (const AudioCall& call : recorder_->calls()) {
        EXPECT_NE(call.op, AudioCall::Op::PreloadMusic) << call.path;
        if (call.op == AudioCall::Op::PreloadEffect) {
            preloaded.push_back(call.path);
        }
    }
    EXPECT_EQ(preloaded, expected);
}

// SetUp() stops short of loadMusic(), so this is the manager as it is before loading: the effect
// answers kNoEffect and the music request never reaches the engine.
TEST_F(AudioManagerTest, NothingPlaysBeforeTheTablesAreLoaded) {
    EXPECT_EQ(audio_->playEffectClick(), AudioManager::kNoEffect);
    audio_->playSelectBG();
    EXPECT_TRUE(recorder_->calls().empty());
}

TEST_F(AudioManagerTest, EachNamedEffectPlaysItsFileOnceAtUnitPitchAndGain) {
    loaded();
    // Collects the ids so that the size check at the end proves them all different; a repeated id
    // would leave the set smaller than the table.
    std::set<unsigned int> ids;
    for (const NamedEffect& effect : kNamedEffects) {
        SCOPED_TRACE(effect.file);
        unsigned int id = effect.play(*audio_);
        const AudioCall& call = recorder_->lastCall();
        ASSERT_EQ(call.op, AudioCall::Op::PlayEffect);
        EXPECT_EQ(call.path, effect.file);
        EXPECT_FALSE(call.loop);
        EXPECT_EQ(call.pitch, 1.0f);
        EXPECT_EQ(call.pan, 0.0f);
        EXPECT_EQ(call.gain, 1.0f);
        // The caller gets the engine's own id, which is what stopEffectMusic() needs to stop that
        // one sound.
        EXPECT_EQ(id, call.id);
        EXPECT_NE(id, AudioManager::kNoEffect);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), std::size(kNamedEffects));
}

TEST_F(AudioManagerTest, UnknownKeyPlaysNothing) {
    loaded();
    // Keys are matched exactly, case included, and a music key is not found among the effects.
    for (const char* key : {"AUDIO_KEY_NOPE", "audio_key_click", "", "AUDIO_KEY_BUBBLE_BG"}) {
        EXPECT_EQ(audio_->playEffectMusic(key, false), AudioManager::kNoEffect) << key;
    }
    // The other way round: an effect's key starts no music.
    audio_->playbgMusic("AUDIO_KEY_CLICK", true);
    EXPECT_TRUE(recorder_->calls().empty());
}

TEST_F(AudioManagerTest, EffectsOffAnswersAllBitsAndPlaysNothingUntilTurnedBackOn) {
    loaded();
    // Effects start out on with fresh player data, so the first switch turns them off: the
    // manager's flag and the stored one change together, and sounds still playing are stopped.
    audio_->switchEffect();
    EXPECT_FALSE(audio_->getGlobalEffectSwitch());
    EXPECT_FALSE(DataCenter::getInstance()->getEffectOn());
    EXPECT_EQ(recorder_->lastCall().op, AudioCall::Op::StopAllEffects);
    recorder_->clear();

    // Written out as a number, not as kNoEffect, so that the value itself is held to all 32 bits
    // set.
    EXPECT_EQ(audio_->playEffectClick(), 0xFFFFFFFFu);
    EXPECT_EQ(audio_->playEffectBomb(), 0xFFFFFFFFu);
    EXPECT_TRUE(recorder_->effectsPlayed().empty());

    // Turning effects on again stops nothing and makes the next effect audible.
    audio_->switchEffect();
    EXPECT_TRUE(recorder_->calls().empty());
    EXPECT_TRUE(audio_->getGlobalEffectSwitch());
    EXPECT_TRUE(DataCenter::getInstance()->getEffectOn());
    EXPECT_NE(audio_->playEffectClick(), AudioManager::kNoEffect);
    EXPECT_EQ(recorder_->effectsPlayed(), std::vector<std::string>{"music/MenuClick.mp3"});
}

// `fromMapMenu` is handed to switchMusic() and decides which track starts; `menu` only labels
// failures.
struct MusicOnCase {
    const char* menu;
    bool fromMapMenu;
    const char* track;
};

TEST_F(AudioManagerTest, MusicTurnedOnFromAMenuStartsThatMenusTuneLooping) {
    for (MusicOnCase c : {MusicOnCase{"in-game menu", false, "music/Puppy Love.mp3"},
                          MusicOnCase{"map menu", true, "music/Funny Strings.mp3"}}) {
        SCOPED_TRACE(c.menu);
        // Each case switches the music off and on again, so the store is back to on when the next
        // case restarts from it.
        restart();
        audio_->switchMusic(c.fromMapMenu);  // off
        EXPECT_EQ(recorder_->lastCall().op, AudioCall::Op::StopMusic);
        EXPECT_FALSE(recorder_->lastCall().loop) << "the track is kept loaded";
        recorder_->clear();

        audio_->switchMusic(c.fromMapMenu);  // on again
        EXPECT_TRUE(audio_->getGlobalMusicSwitch());
        EXPECT_TRUE(DataCenter::getInstance()->getMusicOn());
        EXPECT_EQ(recorder_->currentMusic(), c.track);
        EXPECT_TRUE(recorder_->isMusicLooping());
        // Exactly two calls, the preload before the play, and nothing else started on the way.
        ASSERT_EQ(recorder_->calls().size(), 2u);
        EXPECT_EQ(recorder_->calls()[0].op, AudioCall::Op::PreloadMusic);
        EXPECT_EQ(recorder_->calls()[1].op, AudioCall::Op::PlayMusic);
    }
}

TEST_F(AudioManagerTest, MusicOffStopsAtOnceAndStaysOffAfterARestart) {
    loaded();
    audio_->playSelectBG();
    ASSERT_EQ(recorder_->currentMusic(), "music/Funny Strings.mp3");

    // The argument picks a tune only when music is turned on; here the music was on, so this stops
    // it.
    audio_->switchMusic(true);
    EXPECT_EQ(recorder_->currentMusic(), "");
    EXPECT_FALSE(audio_->getGlobalMusicSwitch());
    // With the switch off, a screen asking for its own tune must not bring the music back.
    audio_->playBubbleBG();
    EXPECT_EQ(recorder_->currentMusic(), "");

    restart();
    EXPECT_FALSE(audio_->getGlobalMusicSwitch());
    // The two switches are stored apart: music off leaves effects on.
    EXPECT_TRUE(audio_->getGlobalEffectSwitch());
    audio_->playBubbleBG();
    audio_->playSelectBG();
    EXPECT_TRUE(recorder_->calls().empty());
}

TEST_F(AudioManagerTest, EffectsOffSurvivesARestart) {
    loaded();
    audio_->switchEffect();
    // The new manager has only the store to learn from, so the switch must have been saved when it
    // was flipped.
    restart();
    EXPECT_FALSE(audio_->getGlobalEffectSwitch());
    EXPECT_EQ(audio_->playEffectClick(), AudioManager::kNoEffect);
}

TEST_F(AudioManagerTest, PauseResumeAndStopReachTheMusicChannelWhateverTheSwitches) {
    loaded();
    // This setter changes the manager's flag alone, not the player data. Even with music off,
    // pause, resume and stop must reach the engine.
    audio_->setGlobalMusicSwitch(false);
    audio_->pauseBGMusic();
    audio_->resumeBGMusic();
    audio_->stopBgMusic();
    // With an id one effect is stopped, without one all of them.
    audio_->stopEffectMusic(7u);
    audio_->stopEffectMusic();
    const std::vector<AudioCall::Op> expected = {
        AudioCall::Op::PauseMusic, AudioCall::Op::ResumeMusic, AudioCall::Op::StopMusic,
        AudioCall::Op::StopEffect, AudioCall::Op::StopAllEffects};
    // The sizes must match before the loop indexes both lists; the assertion ends the test if they
    // do not.
    ASSERT_EQ(recorder_->calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder_->calls()[i].op, expected[i]) << i;
    }
    EXPECT_EQ(recorder_->calls()[3].id, 7u);
    // Plain setters do not touch the stored switch.
    EXPECT_TRUE(DataCenter::getInstance()->getMusicOn());
}

}  // namespace
