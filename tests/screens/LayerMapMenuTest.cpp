#include "screens/LayerMapMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTest.h"
#include "app/LayerStart.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/RefusalWatch.h"
#include "screens/Refusal.h"
#include "services/HostActivity.h"
#include "text/BubbleLanguage.h"

namespace {

class LayerMapMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::HostBridge::getInstance().registerStaticMethod(
            HostActivity::getClassName(), "rateGame", "()V",
            [this](const std::vector<std::string>&) {
                languagesAtRate_.push_back(DataCenter::getInstance()->getLan());
            });
    }
    void openMenu() {
        open(mapMenu());
        stepSeconds(0.6f);
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "(missing)";
    }

    std::vector<int> languagesAtRate_;
};

TEST_F(LayerMapMenuTest, EntriesCarryTheTextsOfTheLanguage) {
    openMenu();
    EXPECT_EQ(textOf(part("Image_top/Text_title")), "Menu");
    EXPECT_EQ(textOf(part("Image_main_bg/Text_title")), "Main Menu");
    EXPECT_EQ(textOf(part("Image_fb_bg/Text_title")), "Contact us");
    EXPECT_EQ(textOf(part("Image_exit/Text_title")), "Quit Game");
}

// Each press on Rate moves the language one step on in its cycle before the host's rating
// page is asked for, with a click.
TEST_F(LayerMapMenuTest, RateStepsTheLanguageThenAsksTheHost) {
    openMenu();
    ASSERT_EQ(DataCenter::getInstance()->getLan(), 0);
    for (int press = 0; press < 5; ++press) {
        tapNode(part("Button_rate"));
    }
    EXPECT_EQ(languagesAtRate_, (std::vector<int>{1, 19, 8, 9, 0}));
    EXPECT_EQ(clicks(), 5);
}

// Each step shows at once: the menu's texts change and the label under Rate names the language
// now in effect in its own script and font.
TEST_F(LayerMapMenuTest, RateShowsTheLanguageItStepsTo) {
    openMenu();
    struct Step {
        int language;
        const char* name;
        const char* menu;
        const char* quit;
    };
    const Step steps[] = {
        {BubbleLanguage::LANGUAGE_CHINESE, "简体中文", "菜单", "退出游戏"},
        {BubbleLanguage::LANGUAGE_CHINESE_TW, "繁體中文", "選單", "離開遊戲"},
        {BubbleLanguage::LANGUAGE_KOREAN, "한국어", "메뉴", "게임 종료"},
        {BubbleLanguage::LANGUAGE_JAPANESE, "日本語", "メニュー", "ゲーム終了"},
        {BubbleLanguage::LANGUAGE_ENGLISH, "English", "Menu", "Quit Game"},
    };
    EXPECT_EQ(textOf(part(LayerMapMenu::kLanguageLabel)), "English");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        tapNode(part("Button_rate"));
        ASSERT_EQ(DataCenter::getInstance()->getLan(), s.language);
        auto* label = dynamic_cast<engine::ui::Text*>(part(LayerMapMenu::kLanguageLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), s.name);
        EXPECT_EQ(label->getFontName(), BubbleLanguage::fontFileFor(s.language));
        EXPECT_GT(label->getContentSize().width, 0.0f);
        EXPECT_EQ(textOf(part("Image_top/Text_title")), s.menu);
        EXPECT_EQ(textOf(part("Image_exit/Text_title")), s.quit);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(part("Image_exit/Text_title"))->getFontName(),
                  BubbleLanguage::fontFileFor(s.language));
    }
}

// Without the host's rating method, Rate still steps the language and nothing else happens.
TEST_F(LayerMapMenuTest, RateWithoutAHostMethodOnlyStepsTheLanguage) {
    engine::HostBridge::getInstance().clear();
    openMenu();
    tapNode(part("Button_rate"));
    EXPECT_EQ(DataCenter::getInstance()->getLan(), 1);
    EXPECT_EQ(host_->getChildrenCount(), 1u);
}

// Main Menu replaces the map scene with a new title screen and takes the menu away, once.
TEST_F(LayerMapMenuTest, MainMenuOpensTheTitleScreen) {
    openMenu();
    engine::Scene* map = runningScene();
    tapNode(part("Image_main_bg"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    step(1);
    ASSERT_NE(runningScene(), map);
    ASSERT_EQ(runningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LayerStart*>(runningScene()->getChildren()[0]), nullptr);
}

// Contact clicks and, where no browser can open (headless), shows the home page's address;
// Quit Game ends the application at once, silently.
TEST_F(LayerMapMenuTest, ContactClicksAndQuitEndsTheGame) {
    openMenu();
    tapNode(part("Image_fb_bg"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(host_->getChildrenCount(), 1u);
    EXPECT_EQ(Refusal::shownText(), BUBBLE_HOMEPAGE);
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());
    audio().clear();
    tapNode(part("Image_exit"));
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
    EXPECT_TRUE(audio().effectsPlayed().empty());
}

// The address takes the place of Contact's title for a while in every language (Rate steps
// through them), clear of Main Menu, Quit Game and the round buttons.
TEST_F(LayerMapMenuTest, TheAddressCoversNoOtherEntryInAnyLanguage) {
    openMenu();
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(DataCenter::getInstance()->getLan());
        engine::Node* contact = part("Image_fb_bg");
        tapNode(contact);
        EXPECT_EQ(Refusal::shownText(), BUBBLE_HOMEPAGE);
        expectSaidInSight(contact);
        stepSeconds(Refusal::kTextSeconds);
        EXPECT_EQ(Refusal::shownText(), "");
        EXPECT_TRUE(part("Image_fb_bg/Text_title")->isVisible()) << "the title does not come back";
        tapNode(part("Button_rate"));
    }
}

// Close plays no click: the shrink's pop-out sound is all.
TEST_F(LayerMapMenuTest, CloseMakesNoClick) {
    openMenu();
    tapNode(part("Button_close"));
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(effectsNamed("music/MenuPopOut.mp3"), 1);
}

}  // namespace
