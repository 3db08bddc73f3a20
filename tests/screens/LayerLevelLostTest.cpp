#include "screens/LayerLevelLost.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTest.h"
#include "data/GameConstants.h"
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "play/LayerBubbleLine.h"
#include "screens/LayerSelectLevel.h"

namespace {

constexpr const char* kPopup = "BubbleFailLevel/Panel_root/Panel_popup/";

// The fail dialog over a stand-in for the play layer, after level 1 was played and lost.
class LayerLevelLostTest : public DialogTest {
protected:
    void openAfterLosing(int livesLeft) {
        host_ = launchWithHost();
        DataCenter* data = DataCenter::getInstance();
        data->setPlayLevelID(1);
        while (data->getLifeNum() > livesLeft + 1) {
            data->consumeOneLife();
        }
        ASSERT_TRUE(data->playLevel(1));
        data->lostLevel(1);
        ASSERT_EQ(data->getLifeNum(), livesLeft);
        AudioManager::getInstance()->loadMusic();
        audio().clear();
        dialog_ = LayerLevelLost::create();
        ASSERT_NE(dialog_, nullptr);
        host_->addChild(dialog_);
        step(1);
    }
    engine::Node* part(const std::string& path) const { return findNode(dialog_, kPopup + path); }
    bool dialogShown() const { return host_->getChildrenCount() == 1; }

    engine::Layer* host_ = nullptr;
    LayerLevelLost* dialog_ = nullptr;
};

TEST_F(LayerLevelLostTest, ShowsTheTextsOfTheLanguage) {
    openAfterLosing(3);
    auto* title = dynamic_cast<engine::ui::Text*>(part("Image_board_top/Text_title"));
    auto* retry = dynamic_cast<engine::ui::Text*>(part("Button_retry/Text_title"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(title->getString(), "Level Failed");
    EXPECT_EQ(retry->getString(), "Retry");
}

// With a life left, Retry takes the dialog away and starts the same level at once, in a new
// play scene.
TEST_F(LayerLevelLostTest, RetryWithALifeStartsTheLevelAgain) {
    openAfterLosing(1);
    engine::Scene* before = runningScene();
    tapNode(part("Button_retry"));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(levelStarts(1), 2);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 1);
    step(1);
    EXPECT_NE(runningScene(), before);
    ASSERT_FALSE(runningScene()->getChildren().empty());
    EXPECT_NE(dynamic_cast<LayerBubbleLine*>(runningScene()->getChildren()[0]), nullptr);
    EXPECT_FALSE(shopOpenOn(BUY_ITEM_LIFE));
    EXPECT_EQ(clicks(), 1);
}

// With no life left, Retry opens the shop on its life item and the level does not start; the
// dialog stays for a second try or for Close.
TEST_F(LayerLevelLostTest, RetryWithoutALifeOpensTheLifeShop) {
    openAfterLosing(0);
    engine::Scene* before = runningScene();
    tapNode(part("Button_retry"));
    EXPECT_TRUE(dialogShown());
    EXPECT_TRUE(shopOpenOn(BUY_ITEM_LIFE));
    EXPECT_EQ(levelStarts(1), 1) << "only the attempt that was lost";
    step(1);
    EXPECT_EQ(runningScene(), before);
}

// Close shows the loading panel with the language's text, then asks for the map on the
// level's page once, however often it is pressed; Retry after Close starts nothing.
TEST_F(LayerLevelLostTest, CloseShowsLoadingThenOpensTheMapOnce) {
    openAfterLosing(2);
    auto* loading = findNode(dialog_, "LayerLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    tapNode(part("Button_close"));
    EXPECT_TRUE(loading->isVisible());
    auto* text = dynamic_cast<engine::ui::Text*>(
        findNode(loading, "Panel_root/Panel_popup/Panel_loading/Text_loading"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Loading");
    dialog_->closeButtoncallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    dialog_->retryButtoncallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    stepSeconds(0.1f);
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSceneID(), 1);
    EXPECT_EQ(map->getPageID(), 1);
    EXPECT_FALSE(map->getShowInfoLevel());
    EXPECT_EQ(repeatedRequests(), 0u);
    EXPECT_EQ(levelStarts(1), 1);
    EXPECT_EQ(clicks(), 1);
}

// Retry pressed twice in a row starts one level.
TEST_F(LayerLevelLostTest, RetryPressedTwiceStartsOneLevel) {
    openAfterLosing(4);
    dialog_->retain();
    dialog_->retryButtoncallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    dialog_->retryButtoncallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    dialog_->release();
    EXPECT_EQ(levelStarts(1), 2) << "the lost attempt and one new one";
}

// Retry wobbles for attention: 0.3 s still, the squash, 1.7 s still, again and again.
TEST_F(LayerLevelLostTest, RetryCarriesTheAttentionWobble) {
    openAfterLosing(3);
    engine::Node* retry = part("Button_retry");
    stepSeconds(0.2f);
    EXPECT_EQ(retry->getScaleX(), 1.0f);
    stepSeconds(0.2f);  // 0.4 s: the first squash
    EXPECT_NEAR(retry->getScaleX(), 0.8f, 0.04f);
    EXPECT_NEAR(retry->getScaleY(), 1.1f, 0.04f);
    stepSeconds(2.7f);  // one cycle (0.3 + 0.7 + 1.7 s) later
    EXPECT_NEAR(retry->getScaleX(), 0.8f, 0.04f);
}

// The dog holds still until showDogiAM, then plays his sad turn once and stays on it.
TEST_F(LayerLevelLostTest, DogPlaysOnlyWhenAsked) {
    openAfterLosing(3);
    auto* dog = dynamic_cast<engine::Sprite*>(part("Sprite_dog"));
    ASSERT_NE(dog, nullptr);
    auto& frames = engine::SpriteFrameCache::getInstance();
    stepSeconds(1.0f);
    EXPECT_TRUE(dog->isFrameDisplayed(frames.getSpriteFrameByName("dogi_lost.png")));
    dialog_->showDogiAM();
    step(1);
    EXPECT_TRUE(dog->isFrameDisplayed(frames.getSpriteFrameByName("dogi_ready.png")));
    stepSeconds(2.5f);
    EXPECT_TRUE(dog->isFrameDisplayed(frames.getSpriteFrameByName("dogi_lost.png")));
    EXPECT_EQ(part("Sprite_cloud")->getOpacity(), 255);
}

// Only a touch that ends on the button counts.
TEST_F(LayerLevelLostTest, ButtonsActOnTheEndOfTheTouchOnly) {
    openAfterLosing(3);
    for (const char* button : {"Button_retry", "Button_close"}) {
        const engine::Vec2 centre = worldCentre(part(button));
        touchBegan(centre);
        step(1);
        touchEnded(centre + engine::Vec2(0, 200));
        step(1);
    }
    stepSeconds(0.1f);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(levelStarts(1), 1);
    EXPECT_EQ(runningMap(), nullptr);
    EXPECT_EQ(clicks(), 0);
}

}  // namespace
