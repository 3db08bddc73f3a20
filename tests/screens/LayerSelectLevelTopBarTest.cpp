/*
 * Checks the bar at the top of the level map: lives with their countdown, coins, the editor
 * buttons and the menu button, and also that the music stops when the map is left. Lives depend on
 * wall-clock time, so those tests pin the device clock and move it by hand together with the
 * frames. The other tests set up a Record, open the map and then tap a button or call the map's
 * own callback before reading labels and flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/DataCenter.h"
#include "editor/DesignerMode.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/MapFixture.h"
#include "screens/LayerMapMenu.h"
#include "screens/LayerSelectLevel.h"

namespace {

// Start of the pinned clock, in seconds. The expected timer texts depend only on the distance from
// it.
constexpr long kLost = 1'700'000'000;

class LayerSelectLevelTopBarTest : public MapFixture {
protected:
    // Four lives: one lost from five at kLost, so the first comes back after 1200 s.
    void openWithFourLives() {
        // The clock is pinned to the moment of the loss before the map opens, so no time has
        // passed yet and the timer starts at the full 20:00. now_ keeps the same value for
        // secondsPass to count on from.
        engine::Device::setClockOverride(kLost);
        now_ = kLost;
        Record record;
        record.lives = 4;
        record.lastRecoverIndex = -1;
        record.lastGetLifeTime = kLost;
        openMap(record);
        ASSERT_NE(map(), nullptr);
    }
    // Wall-clock seconds pass while the map runs, one frame-second at a time.
    void secondsPass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the frames run, so that the map already sees the new second
            // when it updates.
            engine::Device::setClockOverride(++now_);
            stepSeconds(1.0f);
        }
    }
    engine::Node* lifePanel() const {
        return mapNode("Panel_root/Panel_popup/Panel_coin/Panel_life");
    }
    engine::Node* life(const std::string& name) const { return findNode(lifePanel(), name); }
    std::string label(engine::Node* node) const {
        auto* text = dynamic_cast<engine::ui::TextBMFont*>(node);
        return text ? text->getString() : "<none>";
    }
    float bar() const {
        return dynamic_cast<engine::ui::LoadingBar*>(life("Life_bar"))->getPercent();
    }

    long now_ = 0;
};

// After 10 seconds 1190 of the 1200 remain, which reads 19:50. At exactly 1200 the timer shows
// 00:00 with still four lives, and the fifth arrives at 1201.
TEST_F(LayerSelectLevelTopBarTest, TheTimerCountsDownToTheNextLifeWhichComesBackAtZero) {
    openWithFourLives();
    EXPECT_EQ(label(life("Label_life_num")), "4");
    EXPECT_EQ(label(life("Label_lifetimer")), "20:00");
    EXPECT_TRUE(life("Label_lifetimer")->isVisible());
    EXPECT_TRUE(life("Button_add_life")->isVisible());
    EXPECT_EQ(bar(), 0.0f) << "the bar is full at five lives only";

    secondsPass(10);
    EXPECT_EQ(label(life("Label_lifetimer")), "19:50");
    // Assigning now_ inside the call keeps it equal to the clock; otherwise the next secondsPass
    // would go on from the tenth second and undo the jump.
    engine::Device::setClockOverride(now_ = kLost + 1199);
    secondsPass(1);
    EXPECT_EQ(label(life("Label_lifetimer")), "00:00");
    EXPECT_EQ(label(life("Label_life_num")), "4") << "a life needs strictly more than 1200 s";

    secondsPass(1);
    EXPECT_EQ(label(life("Label_life_num")), "5");
    EXPECT_FALSE(life("Label_lifetimer")->isVisible());
    EXPECT_FALSE(life("Button_add_life")->isVisible());
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_EQ(DataCenter::getInstance()->getLifeNum(), 5);
}

TEST_F(LayerSelectLevelTopBarTest, TheLifeButtonsOpenTheShopOnlyWhenALifeIsMissing) {
    openMap(Record{});
    tapNode(lifePanel());
    EXPECT_FALSE(shopOpenOn(BUY_ITEM_LIFE)) << "five lives need no shop";
    for (const char* name : {"Panel_life", "Button_add_life"}) {
        // The map is opened anew for each button, so a shop opened by the first cannot satisfy the
        // check for the second. The button is looked up afterwards because it has to belong to the
        // new map.
        openWithFourLives();
        // name is a plain character pointer, so it is compared through std::string; a bare ==
        // would compare addresses.
        engine::Node* button =
            name == std::string("Panel_life") ? lifePanel() : life("Button_add_life");
        tapNode(button);
        EXPECT_TRUE(shopOpenOn(BUY_ITEM_LIFE)) << name;
    }
}

TEST_F(LayerSelectLevelTopBarTest, CoinsShowWithThousandsSeparatedAndFollowAPurchase) {
    Record record;
    record.coins = 1234567;
    openMap(record);
    engine::Node* coins = mapNode("Panel_root/Panel_popup/Panel_coin/Panel_coin/Label_coin_num");
    EXPECT_EQ(label(coins), "1,234,567");
    ASSERT_TRUE(DataCenter::getInstance()->consumeCoin(567));
    // The purchase callback is called directly after the coins are spent, and the label has to
    // show what is left: 1234567 - 567 = 1234000.
    map()->buyBostterSuccess(BUY_ITEM_LIFE);
    EXPECT_EQ(label(coins), "1,234,000");
}

TEST_F(LayerSelectLevelTopBarTest, TheEditorButtonsStayHiddenAndTheEditSwitchDimsItsButton) {
    openMap(Record{});
    auto* edit =
        dynamic_cast<engine::ui::Button*>(mapNode("Panel_root/Panel_popup/Panel_coin/Button_shop"));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(mapNode("Panel_root/Panel_popup/Panel_coin/Button_share")->isVisible());
    // The button is hidden in this run, so the callback is called directly with the touch events.
    // Two releases switch edit mode on and off again, which leaves it off for the designer's part
    // below.
    map()->shopButtonCallback(edit, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_FALSE(DataCenter::getInstance()->isEditMode()) << "only a release counts";
    map()->shopButtonCallback(edit, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(DataCenter::getInstance()->isEditMode());
    EXPECT_FALSE(edit->isBright());
    map()->shopButtonCallback(edit, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(DataCenter::getInstance()->isEditMode());
    EXPECT_TRUE(edit->isBright());

    // A designer's run shows both, and the edit switch answers a tap.
    DesignerMode::setEnabled(true);
    // Designer mode is on only while the map opens. The buttons still show after it is off again,
    // so their visibility is settled at opening.
    openMap(Record{});
    DesignerMode::setEnabled(false);
    engine::Node* shown = mapNode("Panel_root/Panel_popup/Panel_coin/Button_shop");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(mapNode("Panel_root/Panel_popup/Panel_coin/Button_share")->isVisible());
    tapNode(shown);
    EXPECT_TRUE(DataCenter::getInstance()->isEditMode());
}

TEST_F(LayerSelectLevelTopBarTest, TheMenuButtonOpensTheMapMenuOutOfItself) {
    openMap(Record{});
    engine::Node* button = mapNode("Panel_root/Panel_popup/Button_menu");
    tapNode(button);
    LayerMapMenu* menu = nullptr;
    // Takes the first map menu among the map's direct children, and leaves the pointer null if
    // there is none.
    for (engine::Node* child : map()->getChildren()) {
        menu = menu ? menu : dynamic_cast<LayerMapMenu*>(child);
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getStartPos(), map()->convertToNodeSpace(centreOf(button)));
    // The menu takes the touches: a level under it does not open.
    settle();
    // The x of 107 is the first button column: 171 in the page panel less the 64 by which the
    // strip is shifted.
    tap({107, 933});
    EXPECT_FALSE(infoShown());
}

TEST_F(LayerSelectLevelTopBarTest, LeavingTheMapStopsTheMusic) {
    openMap(Record{});
    // Drops the calls made while the map opened, so a stop found below comes from leaving it.
    audio().clear();
    runScene(engine::Scene::create());
    bool stopped = false;
    for (const engine::AudioCall& call : audio().calls()) {
        stopped |= call.op == engine::AudioCall::Op::StopMusic;
    }
    EXPECT_TRUE(stopped);
}

}  // namespace
