#include "screens/LayerBubbleMenu.h"

#include <gtest/gtest.h>

#include "MenuTest.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/ui/Text.h"
#include "screens/LayerBubbleQuitLevel.h"
#include "screens/LayerSelectLevel.h"

namespace {

// The in-game menu over a stand-in for the play layer of level 49, and its quit confirmation.
class LayerBubbleMenuTest : public MenuTest {
protected:
    void openOnLevel(int level) {
        open(inGameMenu());
        DataCenter* data = DataCenter::getInstance();
        for (int done = 1; done < level; ++done) {
            data->winLevel(done, 1, 100, 10);
        }
        data->setPlayLevelID(level);
        ASSERT_TRUE(data->playLevel(level));
        lives_ = data->getLifeNum();
        stepSeconds(0.6f);
    }
    LayerBubbleQuitLevel* confirmation() const {
        for (engine::Node* child : host_->getChildren()) {
            if (auto* quit = dynamic_cast<LayerBubbleQuitLevel*>(child)) {
                return quit;
            }
        }
        return nullptr;
    }
    engine::Node* confirmationPart(const std::string& path) const {
        return findNode(confirmation(), "BubbleQuitLayer/Panel_root/Panel_popup/" + path);
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "(missing)";
    }

    int lives_ = 0;
};

TEST_F(LayerBubbleMenuTest, EntriesCarryTheTextsOfTheLanguage) {
    openOnLevel(1);
    EXPECT_EQ(textOf(part("Image_top/Text_title")), "Menu");
    EXPECT_EQ(textOf(part("Image_back_bg/Text_title")), "Back to Game");
    EXPECT_EQ(textOf(part("Image_quit_bg/Text_title")), "Quit Level");
}

// Back shrinks the menu into the button with a click, and the play goes on as it was.
TEST_F(LayerBubbleMenuTest, BackShrinksTheMenuAway) {
    openOnLevel(1);
    tapNode(part("Image_back_bg"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(effectsNamed("music/MenuPopOut.mp3"), 1);
    stepSeconds(0.45f);
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    EXPECT_EQ(DataCenter::getInstance()->getLifeNum(), lives_);
}

// Quit puts the confirmation in the menu's place at once; No takes it away and costs nothing.
TEST_F(LayerBubbleMenuTest, QuitThenNoLeavesTheLevelAsItWas) {
    openOnLevel(49);
    tapNode(part("Image_quit_bg"));
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(host_->getChildrenCount(), 1u) << "the menu has gone";
    EXPECT_EQ(textOf(confirmationPart("Image_top/Text_title")), "Quit Level");
    EXPECT_EQ(textOf(confirmationPart("Image_item/Text_remind")), "You will lose a life");
    tapNode(confirmationPart("Button_no"));
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    EXPECT_EQ(DataCenter::getInstance()->getLifeNum(), lives_);
    EXPECT_EQ(DataCenter::getInstance()->findLevelData(49)->lostTimes, 0);
    step(1);
    EXPECT_EQ(runningMap(), nullptr);
    EXPECT_EQ(clicks(), 2);
}

// Yes records the level as lost, takes one life and opens the map on the level's page
// (level 49: scene 2, page 1) without its info panel.
TEST_F(LayerBubbleMenuTest, QuitThenYesLosesALifeAndReturnsToTheMap) {
    openOnLevel(49);
    tapNode(part("Image_quit_bg"));
    tapNode(confirmationPart("Button_yes"));
    EXPECT_EQ(host_->getChildrenCount(), 0u);
    DataCenter* data = DataCenter::getInstance();
    EXPECT_EQ(data->getLifeNum(), lives_ - 1);
    EXPECT_EQ(data->findLevelData(49)->lostTimes, 1);
    step(1);
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSceneID(), 2);
    EXPECT_EQ(map->getPageID(), 1);
    EXPECT_FALSE(map->getShowInfoLevel());
    EXPECT_EQ(repeatedRequests(), 0u);
}

// The confirmation takes every touch as well.
TEST_F(LayerBubbleMenuTest, NothingBehindTheConfirmationIsTouched) {
    openOnLevel(1);
    addBoardBelow(host_);
    tapNode(part("Image_quit_bg"));
    tapAroundTheDialog();
    EXPECT_EQ(touchesBelow(), 0);
    EXPECT_NE(confirmation(), nullptr);
}

}  // namespace
