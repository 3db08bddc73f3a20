#include <gtest/gtest.h>

#include "MenuTest.h"
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/ui/Button.h"

namespace {

// What both menus share: growing out of the opener's button and the two sound switches.
class MenuSharedTest : public MenuTest,
                       public ::testing::WithParamInterface<const MenuTest::Menu*> {
protected:
    engine::ui::Button* button(const char* name) { return partAs<engine::ui::Button>(name); }
};

// The popup starts on the button at its starting scale and jumps home in 0.52 s with the
// pop-up sound.
TEST_P(MenuSharedTest, GrowsOutOfTheButtonIntoItsPlace) {
    open(*GetParam(), engine::Vec2(560, 1080));
    engine::Node* popup = part("");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(560, 1080));
    EXPECT_EQ(popup->getScaleX(), GetParam()->fromScale);
    EXPECT_EQ(effectsNamed("music/MenuPopIn.mp3"), 1);
    stepSeconds(0.1f);
    EXPECT_GT(popup->getScaleX(), GetParam()->fromScale);
    stepSeconds(0.5f);
    EXPECT_EQ(popup->getPosition(), kHome);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f);
}

struct SwitchCase {
    const char* button;
    bool music;
};

// A switch shows the stored state when the menu opens; each press flips it, shows the state
// it has taken, saves it and plays the switch sound first.
TEST_P(MenuSharedTest, SwitchesShowFlipAndSaveTheSoundState) {
    for (const SwitchCase c :
         {SwitchCase{"Button_music", true}, SwitchCase{"Button_effect", false}}) {
        SCOPED_TRACE(c.button);
        DataCenter::resetForTests();
        AudioManager::resetForTests();
        open(*GetParam());
        step(1);
        DataCenter* data = DataCenter::getInstance();
        auto stored = [&] { return c.music ? data->getMusicOn() : data->getEffectOn(); };
        ASSERT_TRUE(stored());
        engine::ui::Button* sw = button(c.button);
        ASSERT_NE(sw, nullptr);
        EXPECT_TRUE(sw->isBright());
        stepSeconds(0.6f);
        tapNode(sw);
        EXPECT_FALSE(stored());
        EXPECT_FALSE(sw->isBright());
        EXPECT_EQ(effectsNamed("music/SWITCH.mp3"), 1);
        tapNode(sw);
        EXPECT_TRUE(stored());
        EXPECT_TRUE(sw->isBright());
    }
}

// Music turned off stops at once; turned on again it is the tune of the screen the menu
// belongs to.
TEST_P(MenuSharedTest, MusicComesBackWithTheTuneOfItsScreen) {
    open(*GetParam());
    stepSeconds(0.6f);
    AudioManager::getInstance()->playBubbleBG();
    tapNode(button("Button_music"));
    EXPECT_EQ(audio().currentMusic(), "");
    tapNode(button("Button_music"));
    EXPECT_EQ(audio().currentMusic(), GetParam()->tune);
    EXPECT_TRUE(audio().isMusicLooping());
}

// With effects off the effect button is dimmed when the menu opens; pressing it turns effects
// on, brightens it, and later effects are heard.
TEST_P(MenuSharedTest, EffectsOffShowDimmedAndComeBackOnPress) {
    launch();
    AudioManager::getInstance()->switchEffect();
    ASSERT_FALSE(DataCenter::getInstance()->getEffectOn());
    open(*GetParam());
    stepSeconds(0.6f);
    EXPECT_EQ(effectsNamed("music/MenuPopIn.mp3"), 0) << "effects are off";
    engine::ui::Button* effect = button("Button_effect");
    EXPECT_FALSE(effect->isBright());
    tapNode(effect);
    EXPECT_TRUE(effect->isBright());
    EXPECT_NE(AudioManager::getInstance()->playEffectClick(), AudioManager::kNoEffect);
}

// The switches a player set stay set after the game starts again.
TEST_P(MenuSharedTest, SwitchesSurviveARestart) {
    open(*GetParam());
    stepSeconds(0.6f);
    tapNode(button("Button_music"));
    tapNode(button("Button_effect"));
    // A restart: the player data and the audio manager are read again from the save.
    DataCenter::resetForTests();
    AudioManager::resetForTests();
    open(*GetParam());
    step(1);
    EXPECT_FALSE(DataCenter::getInstance()->getMusicOn());
    EXPECT_FALSE(DataCenter::getInstance()->getEffectOn());
    EXPECT_FALSE(AudioManager::getInstance()->getGlobalMusicSwitch());
    EXPECT_FALSE(AudioManager::getInstance()->getGlobalEffectSwitch());
    EXPECT_FALSE(button("Button_music")->isBright());
    EXPECT_FALSE(button("Button_effect")->isBright());
    AudioManager::getInstance()->playSelectBG();
    EXPECT_EQ(audio().currentMusic(), "") << "music stays off";
}

// Close shrinks the popup into the button with the pop-out sound, then the menu goes; a
// second press while it shrinks changes nothing.
TEST_P(MenuSharedTest, CloseShrinksIntoTheButtonThenRemovesTheMenu) {
    open(*GetParam(), engine::Vec2(560, 1080));
    stepSeconds(0.6f);
    engine::Node* popup = part("");
    engine::Node* close = part("Button_close");
    tapNode(close);
    GetParam()->pressClose(menu_);
    EXPECT_EQ(effectsNamed("music/MenuPopOut.mp3"), 1);
    EXPECT_EQ(host_->getChildrenCount(), 1u);
    stepSeconds(0.35f);
    // Eased in: slow at first, most of the way just before the end.
    const float way = kHome.distance(engine::Vec2(560, 1080));
    EXPECT_LT(popup->getPosition().distance(engine::Vec2(560, 1080)), 0.6f * way);
    EXPECT_LT(popup->getScaleX(), 0.5f);
    stepSeconds(0.1f);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
}

// Closing while the popup still grows shrinks it back from where it got to.
TEST_P(MenuSharedTest, CloseDuringTheGrowthShrinksBack) {
    open(*GetParam(), engine::Vec2(100, 1000));
    stepSeconds(0.1f);
    engine::Node* popup = part("");
    ASSERT_LT(popup->getScaleX(), 1.0f);
    GetParam()->pressClose(menu_);
    stepSeconds(0.2f);
    EXPECT_LT(popup->getScaleX(), 1.0f) << "shrinking, not growing on";
    stepSeconds(0.25f);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
}

// The menu covers the screen: the board or map under it gets no touch.
TEST_P(MenuSharedTest, NothingBehindTheMenuIsTouched) {
    open(*GetParam());
    addBoardBelow(host_);
    stepSeconds(0.6f);
    tapAroundTheDialog();
    EXPECT_EQ(touchesBelow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuSharedTest,
                         ::testing::Values(&MenuTest::inGameMenu(), &MenuTest::mapMenu()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
