/*
 * Checks the panel that a tap on a level opens: what it says, how it slides in and out, and where
 * its buttons lead. openOn builds a map from a record, tapLevel raises the panel, and infoNode
 * finds its parts by path. The chosen level is shared through DataCenter as the play level id,
 * which reads 0 until one is picked. The panel slides, so the tests settle before they press one
 * of its buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "editor/LayerMakeMission.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/MapFixture.h"
#include "game/RefusalWatch.h"
#include "screens/LayerSelectLevel.h"
#include "text/BubbleLanguage.h"

namespace {

class LevelInfoPanelTest : public MapFixture {
protected:
    // The pairs in stars are level and star count. Below 5 lives the recover index is 0 instead of
    // -1, and the last life is stamped with the device's present time, so a test that needs an
    // exact countdown has to set the clock before calling this.
    void openOn(int unlocked, std::vector<std::pair<int, int>> stars = {}, int lives = 5) {
        Record record;
        record.currentLevel = unlocked;
        record.stars = std::move(stars);
        record.lives = lives;
        record.lastRecoverIndex = lives < 5 ? 0 : -1;
        record.lastGetLifeTime = engine::Device::now();
        openMap(record);
        ASSERT_NE(map(), nullptr);
    }
    engine::Node* popup() const { return infoNode("Panel_root/Panel_popup"); }
    std::string text(const std::string& path) const {
        auto* label = dynamic_cast<engine::ui::Text*>(infoNode("Panel_root/Panel_popup/" + path));
        return label ? label->getString() : "<none>";
    }
    std::string star(int i) const {
        auto* image = dynamic_cast<engine::ui::ImageView*>(
            infoNode("Panel_root/Panel_popup/Image_star_" + std::to_string(i)));
        return image ? image->getTextureName() : "<none>";
    }
    engine::Node* play() const { return infoNode("Panel_root/Panel_popup/Button_nextlevel"); }
    // Play and this button are separate nodes; the panel shows one or the other by whether the
    // level is unlocked.
    engine::Node* comeOn() const {
        return infoNode("Panel_root/Panel_popup/Button_nextlevel_disable");
    }
};

TEST_F(LevelInfoPanelTest, TappingALevelOpensItsPanelWithStarsTitleAndTarget) {
    // With 12 as the highest unlocked level, 11 has its two stars and 12 is open but has none
    // recorded.
    openOn(12, {{11, 2}});
    tapLevel(11);
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 11);
    EXPECT_EQ(star(1), "ui_item_star.png");
    EXPECT_EQ(star(2), "ui_item_star.png");
    EXPECT_EQ(star(3), "ui_item_star_gray.png");
    EXPECT_EQ(text("Image_board_top/Text_title"), "LEVEL 11");
    // Level 11 is won by clearing the board (TheTargetSaysWhatWinsTheLevel has both kinds).
    EXPECT_EQ(text("Image_score_board/Text_win"), "Clear all bubbles");
    EXPECT_EQ(text("Button_nextlevel/Text_title"), "Play");
    EXPECT_TRUE(play()->isVisible());
    EXPECT_FALSE(comeOn()->isVisible());

    // An unplayed level shows three grey stars.
    settle();
    // Close is tapped once the panel has come to rest, and the settle after it lets the panel
    // slide out, so that the next tap reaches the map.
    tapNode(infoNode("Panel_root/Panel_popup/Button_close"));
    settle();
    tapLevel(12);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 12);
    EXPECT_TRUE(infoShown());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(star(i), "ui_item_star_gray.png") << i;
    }
}

// The target says what wins the level, its bones or clearing the board, and the bone beside it
// keeps clear of the text in every language.
TEST_F(LevelInfoPanelTest, TheTargetSaysWhatWinsTheLevel) {
    struct Case {
        const char* language;
        int level;
        _BUBBLE_WIN_WAY way;
        std::string target;
    };
    const Case cases[] = {
        {"en", 1, WIN_WAY_BONES, "Win 3"},
        {"zh-Hant", 1, WIN_WAY_BONES, "勝利 3個"},
        {"zh", 1, WIN_WAY_BONES, "胜利 3个"},
        {"en", 4, WIN_WAY_CLEAR, "Clear all bubbles"},
        {"ja", 4, WIN_WAY_CLEAR, "バブルを全部消す"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.level));
        // The language is set before DataCenter is reset and the map is opened, so that both start
        // out with it.
        engine::Device::setLanguageOverride(c.language);
        DataCenter::resetForTests();
        openOn(12);
        // Guards the table: if the level's own data wins another way, the test stops here instead
        // of blaming the text.
        ASSERT_EQ(DataCenter::getInstance()->getLevelConfig(c.level)->getWinWay(), c.way);
        tapLevel(c.level);
        settle();
        EXPECT_EQ(text("Image_score_board/Text_win"), c.target);
        engine::Node* bone = infoNode("Panel_root/Panel_popup/Image_score_board/Sprite_bone");
        engine::Node* plate = infoNode("Panel_root/Panel_popup/Image_score_board");
        // Text and bone are both children of the plate, so their boxes share its coordinates and
        // can be compared with each other and with its edges at 0 and its width.
        const engine::Rect said =
            infoNode("Panel_root/Panel_popup/Image_score_board/Text_win")->getBoundingBox();
        EXPECT_EQ(bone->isVisible(), c.way == WIN_WAY_BONES);
        if (bone->isVisible()) {
            EXPECT_GE(bone->getBoundingBox().getMinX(), said.getMaxX() + 8) << "the bone touches";
            EXPECT_LE(bone->getBoundingBox().getMaxX(), plate->getContentSize().width);
        }
        EXPECT_GE(said.getMinX(), 0.0f);
        // The fixture is taken down and set up by hand so that each case starts afresh. Ending on
        // SetUp leaves a live fixture for the TearDown that the framework runs itself.
        TearDown();
        SetUp();
    }
    // The override is set on Device and not on the fixture, so the test takes it back itself.
    engine::Device::clearLanguageOverride();
}

// Play and Come on keep their title clear of the button's round ends in every language.
TEST_F(LevelInfoPanelTest, TheButtonTitlesFitTheirButtons) {
    for (const char* language : {"en", "zh", "zh-Hant", "ko", "ja"}) {
        SCOPED_TRACE(language);
        engine::Device::setLanguageOverride(language);
        DataCenter::resetForTests();
        openOn(5);
        // With level 5 as the highest unlocked, 4 shows Play and 6 shows Come on.
        for (int level : {4, 6}) {
            tapLevel(level);
            settle();
            engine::Node* button = level == 4 ? play() : comeOn();
            ASSERT_TRUE(button->isVisible());
            engine::Node* title =
                button->getChildByName(level == 4 ? "Text_title" : "Text_title_3");
            ASSERT_NE(title, nullptr);
            // A quarter of the width is kept free for the round ends; the half point is slack for
            // rounding.
            EXPECT_LE(title->getBoundingBox().size.width,
                      button->getContentSize().width * 0.75f + 0.5f)
                << level;
            tapNode(infoNode("Panel_root/Panel_popup/Button_close"));
            settle();
        }
        TearDown();
        SetUp();
    }
    engine::Device::clearLanguageOverride();
}

TEST_F(LevelInfoPanelTest, ThePanelSlidesInFromTheLeftToTheSamePlaceEveryTime) {
    openOn(5);
    // Read before the first opening; every later resting place is compared with it, so a drift
    // from one opening to the next would show.
    const engine::Vec2 home = popup()->getPosition();
    audio().clear();
    tapLevel(3);
    EXPECT_LT(popup()->getPositionX(), home.x - 600) << "starts beyond the left edge";
    // The whoosh is the one effect: tapping a level adds no click of its own.
    EXPECT_EQ(audio().effectsPlayed().size(), 1u);
    EXPECT_EQ(audio().effectsPlayed().front(), "music/FashWhoosh.mp3");
    settle();
    EXPECT_EQ(popup()->getPosition(), home);
    ASSERT_GT(DataCenter::getInstance()->getLevelAimNum(3), 0) << "level 3 is won by bones";
    EXPECT_TRUE(infoNode("Panel_root/Panel_popup/Image_score_board/Sprite_bone")->isVisible());

    tapNode(infoNode("Panel_root/Panel_popup/Button_close"));
    stepSeconds(0.2f);
    EXPECT_TRUE(infoShown()) << "hidden only once it has slid out";
    settle();
    EXPECT_FALSE(infoShown());
    // Once hidden, the panel is back at its home place and not left beyond the edge, so the next
    // slide ends where the first did.
    EXPECT_EQ(popup()->getPosition(), home);
    tapLevel(4);
    settle();
    EXPECT_EQ(popup()->getPosition(), home);
    EXPECT_EQ(text("Image_board_top/Text_title"), "LEVEL 4");
}

TEST_F(LevelInfoPanelTest, ALockedLevelOffersOnlyTheComeOnButtonWhichJustCloses) {
    openOn(5);
    tapLevel(9);
    EXPECT_TRUE(infoShown());
    EXPECT_TRUE(comeOn()->isVisible());
    EXPECT_FALSE(play()->isVisible());
    EXPECT_EQ(text("Button_nextlevel_disable/Text_title_3"), "Come on");
    settle();
    audio().clear();
    harness::LogCapture log;
    tapNode(comeOn());
    // Read without settling: Come on hides the panel at once, while the close button lets it slide
    // out first.
    EXPECT_FALSE(infoShown());
    EXPECT_EQ(clicks(), 1u);
    step(2);
    EXPECT_NE(map(), nullptr) << "no level started";
    EXPECT_EQ(log.count("SCENE:"), 0u);
}

TEST_F(LevelInfoPanelTest, EscapeClosesThePanelAsItsCloseButtonDoes) {
    openOn(5);
    tapLevel(3);
    settle();
    ASSERT_TRUE(infoShown());
    pressKey(engine::KeyCode::Escape);
    settle();
    EXPECT_FALSE(infoShown());
    // Frames are run after the panel has gone, so that a scene change asked for by the key would
    // have happened before the map is looked for.
    step(2);
    EXPECT_NE(map(), nullptr) << "Esc left the map";
    // A second Esc on the bare map does nothing.
    pressKey(engine::KeyCode::Escape);
    step(2);
    EXPECT_NE(map(), nullptr);
    EXPECT_FALSE(infoShown());
}

TEST_F(LevelInfoPanelTest, PlayWithALifeStartsTheLevelAndWithoutOneOpensTheShop) {
    openOn(5, {}, 1);
    tapLevel(4);
    settle();
    // Play pressed twice before the level comes in starts it once.
    const engine::Vec2 playAt = centreOf(play());
    tap(playAt);
    tap(playAt);
    step(1);
    EXPECT_TRUE(playingLineLevel());
    EXPECT_EQ(DataCenter::getInstance()->findLevelData(4)->playTimes, 1);

    // Fixed before openOn, which stamps the last life with the present time.
    engine::Device::setClockOverride(1'800'000'000);
    openOn(5, {}, 0);
    tapLevel(4);
    settle();
    // 66 seconds of the wait have passed. The expected 28:54 is 1734 seconds, and 1734 + 66 =
    // 1800, a wait of 30 minutes for each life.
    engine::Device::setClockOverride(1'800'000'000 + 66);
    // The life display shakes and says when the next life comes.
    RefusalWatch watch(mapNode("Panel_root/Panel_popup/Panel_coin/Panel_life"), audio());
    tapNode(play());
    EXPECT_FALSE(infoShown());
    step(1);
    EXPECT_NE(map(), nullptr) << "no life, no level";
    EXPECT_TRUE(shopOpenOn(BUY_ITEM_LIFE));
    watch.expectRefused("Next life in 28:54", [this](float s) { stepSeconds(s); });
    // openOn has put in a new record, so the play counted above is gone and a Play refused for
    // want of a life adds none.
    EXPECT_EQ(DataCenter::getInstance()->findLevelData(4)->playTimes, 0);
}

TEST_F(LevelInfoPanelTest, TapsWhileAPageTurnsOrWhileThePanelIsUpOpenOnePanel) {
    openOn(40);  // scene 1, page 3
    // A tap on a level while the strip slides opens nothing.
    tapNode(map()
                ->getChildren()
                .front()
                ->getChildByName("Panel_root")
                ->getChildByName("Panel_popup")
                ->getChildByName("Button_previous"));
    stepSeconds(0.1f);
    // The third column of a page at rest: 171 + 2 * 142 = 455 within the page, less the strip's
    // 64, is 391. The page is still moving when the tap lands.
    tap({391, 933});
    settle();
    EXPECT_FALSE(infoShown());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 0);

    // Two taps in quick succession: the second lands on the panel, not on the map below.
    tapLevel(19);
    // The turn has ended on page 2, which holds levels 17 to 32, so both buttons are on the map.
    // There is no settle in between: the panel has to catch the tap while it is still sliding in.
    tapLevel(20);
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 19);
    EXPECT_EQ(text("Image_board_top/Text_title"), "LEVEL 19");
}

TEST_F(LevelInfoPanelTest, ALevelNumberOutsideTheGameOpensNothing) {
    openOn(480);
    // 0 and 481 lie just outside the range of 1 to 480. No button carries such numbers, so
    // showLevel is called directly.
    for (int level : {0, -3, 481, 9999}) {
        // A new capture for each number starts its count at zero.
        harness::LogCapture log;
        map()->showLevel(level);
        EXPECT_FALSE(infoShown()) << level;
        EXPECT_EQ(log.count("is not a level of the game"), 1u) << level;
    }
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 0);
    // The last valid number still opens the panel, so the refusals before it have not blocked the
    // map.
    map()->showLevel(480);
    EXPECT_TRUE(infoShown());
    EXPECT_EQ(text("Image_board_top/Text_title"), "LEVEL 480");
}

TEST_F(LevelInfoPanelTest, InEditModeATappedLevelOpensTheEditorOnItInsteadOfThePanel) {
    openOn(5);
    // Set after the map has opened, so the mode has to take effect on a map already on screen.
    DataCenter::getInstance()->setEditMode();
    tapLevel(9);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 9) << "locked levels are edited too";
    EXPECT_FALSE(infoShown());
    int editors = 0;
    // The editor is looked for among the map's direct children, and counting them also catches a
    // second one.
    for (engine::Node* child : map()->getChildren()) {
        editors += dynamic_cast<LayerMakeMission*>(child) != nullptr;
    }
    EXPECT_EQ(editors, 1);
}

TEST_F(LevelInfoPanelTest, TheTextsComeInThePlayersLanguage) {
    engine::Device::setLanguageOverride("ja");
    DataCenter::resetForTests();
    openOn(5);
    tapLevel(3);
    const int ja = BubbleLanguage::LANGUAGE_JAPANESE;
    // The expected words come from the same language table and not from literals here, so a
    // reworded translation does not fail the test; a wrong key, language or font does.
    EXPECT_EQ(text("Image_board_top/Text_title"), BubbleLanguage::textFor("TEXT_LEVEL", ja) + " 3");
    EXPECT_EQ(text("Button_nextlevel/Text_title"), BubbleLanguage::textFor("TEXT_PLAY", ja));
    auto* title = dynamic_cast<engine::ui::Text*>(
        infoNode("Panel_root/Panel_popup/Image_board_top/Text_title"));
    EXPECT_EQ(title->getFontName(), BubbleLanguage::fontFileFor(ja));
    engine::Device::clearLanguageOverride();
}

}  // namespace
