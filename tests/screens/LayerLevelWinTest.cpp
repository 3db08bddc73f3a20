#include "screens/LayerLevelWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTest.h"
#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "screens/LayerSelectLevel.h"

namespace {

constexpr const char* kPopup = "BubbleWinLayer/Panel_root/Panel_popup/";

// The win dialog over a stand-in for the play layer, after `level` has been won.
class LayerLevelWinTest : public DialogTest {
protected:
    void openAfterWinning(int level, int stars, unsigned long score) {
        host_ = launchWithHost();
        DataCenter* data = DataCenter::getInstance();
        for (int done = 1; done < level; ++done) {
            data->winLevel(done, 1, 100, 10);
        }
        data->setPlayLevelID(level);
        ASSERT_TRUE(data->playLevel(level));
        data->winLevel(level, stars, score, 10);
        AudioManager::getInstance()->loadMusic();
        audio().clear();
        dialog_ = LayerLevelWin::create();
        ASSERT_NE(dialog_, nullptr);
        host_->addChild(dialog_);
    }
    engine::Node* part(const std::string& path) const { return findNode(dialog_, kPopup + path); }
    template <typename T>
    T* partAs(const std::string& path) const {
        return dynamic_cast<T*>(part(path));
    }
    std::string scoreText() const {
        auto* label = partAs<engine::ui::TextBMFont>("Image_score_board/Label_score");
        return label ? label->getString() : "(missing)";
    }
    // How many stars show the lit frame.
    int litStars() const {
        int lit = 0;
        for (int star = 1; star <= 3; ++star) {
            auto* image = partAs<engine::ui::ImageView>("Image_star_" + std::to_string(star));
            EXPECT_NE(image, nullptr) << star;
            if (image != nullptr && image->getTextureName() == LayerLevelWin::kStarOn) {
                ++lit;
            } else if (image != nullptr) {
                EXPECT_EQ(image->getTextureName(), LayerLevelWin::kStarOff) << star;
            }
        }
        return lit;
    }

    engine::Layer* host_ = nullptr;
    LayerLevelWin* dialog_ = nullptr;
};

// The earned stars light 0.5 s apart, the first at 0.5 s; each pulses twice to 1.5 times its
// scale over 1.2 s and settles back.
TEST_F(LayerLevelWinTest, StarsLightOneAfterAnotherAndPulse) {
    openAfterWinning(1, 3, 5000);
    step(1);
    EXPECT_EQ(litStars(), 0);
    const float middle = part("Image_star_2")->getScale();
    const float side = part("Image_star_3")->getScale();
    const std::vector<std::pair<float, int>> marks = {{0.45f, 0}, {0.55f, 1}, {0.95f, 1},
                                                      {1.05f, 2}, {1.45f, 2}, {1.55f, 3}};
    float now = 1.0f / 60.0f;
    for (const auto& [at, lit] : marks) {
        stepSeconds(at - now);
        now = at;
        EXPECT_EQ(litStars(), lit) << "at " << at << " s";
    }
    // Star 3, lit at 1.5 s: at its largest 0.3 s later, back after 0.6 s, large again, settled.
    stepSeconds(1.80f - now);
    EXPECT_NEAR(part("Image_star_3")->getScale(), 1.5f * side, 0.04f);
    stepSeconds(0.3f);
    EXPECT_NEAR(part("Image_star_3")->getScale(), side, 0.04f);
    stepSeconds(0.3f);
    EXPECT_NEAR(part("Image_star_3")->getScale(), 1.5f * side, 0.04f);
    stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(part("Image_star_3")->getScale(), side);
    EXPECT_FLOAT_EQ(part("Image_star_2")->getScale(), middle);
}

class LayerLevelWinStarsTest : public LayerLevelWinTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(LayerLevelWinStarsTest, OnlyTheEarnedStarsLight) {
    openAfterWinning(1, GetParam(), 300);
    stepSeconds(3.0f);
    EXPECT_EQ(litStars(), GetParam());
    EXPECT_EQ(scoreText(), "300");
}

INSTANTIATE_TEST_SUITE_P(Stars, LayerLevelWinStarsTest, ::testing::Values(0, 1, 2, 3));

// A record claiming more than three stars lights the three there are, and says so.
TEST_F(LayerLevelWinTest, MoreThanThreeStarsLightTheThree) {
    openAfterWinning(1, 5, 300);
    stepSeconds(3.5f);
    EXPECT_EQ(litStars(), 3);
    EXPECT_EQ(log().count("WIN: 5 stars recorded for level 1; showing 3"), 1u);
}

// The score starts at 0, steps every 0.1 s, and ends on the score in groups of three digits.
TEST_F(LayerLevelWinTest, ScoreCountsUpToTheWonScore) {
    openAfterWinning(1, 2, 12345);
    step(1);
    EXPECT_EQ(scoreText(), "617");
    std::vector<std::string> seen;
    for (int i = 0; i < 22; ++i) {
        stepSeconds(0.1f);
        seen.push_back(scoreText());
    }
    EXPECT_EQ(seen.front(), "1,234");
    EXPECT_EQ(seen[14], "9,872");
    EXPECT_EQ(seen.back(), "12,345");
}

// The coins the win paid (a coin a star above the level's best, the finale's raise included)
// count up beside the score, in step with it.
TEST_F(LayerLevelWinTest, TheCoinsTheWinPaidCountUpWithTheScore) {
    struct Case {
        const char* what;
        int bestBefore;  // 0: never won
        int stars;
        int raisedTo;  // the finale's stars, 0 for no raise
        const char* halfway;
        const char* shown;
    };
    const Case cases[] = {
        {"a first win of two stars", 0, 2, 0, "+1", "+2"},
        {"a replay adding a star", 2, 3, 0, "+0", "+1"},
        {"a replay adding none", 3, 2, 0, "+0", "+0"},
        {"a win the finale raises", 0, 1, 3, "+1", "+3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataCenter::resetForTests();
        host_ = launchWithHost();
        DataCenter* data = DataCenter::getInstance();
        if (c.bestBefore > 0) {
            ASSERT_TRUE(data->playLevel(1));
            data->winLevel(1, c.bestBefore, 100, 10);
        }
        const unsigned long coinsBefore = data->getCoinNum();
        ASSERT_TRUE(data->playLevel(1));
        data->winLevel(1, c.stars, 100, 10);
        if (c.raisedTo > 0)
            data->raiseWin(1, c.raisedTo, 200);
        dialog_ = LayerLevelWin::create();
        host_->addChild(dialog_);
        step(1);
        auto* coins = partAs<engine::ui::Text>("Image_score_board/Text_coins_won");
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->getString(), "+0");
        stepSeconds(1.1f);
        EXPECT_EQ(coins->getString(), c.halfway);
        stepSeconds(1.0f);
        EXPECT_EQ(coins->getString(), c.shown);
        EXPECT_EQ("+" + std::to_string(data->getCoinNum() - coinsBefore), c.shown)
            << "the dialog shows other coins than the win paid";
        TearDown();
        SetUp();
    }
}

TEST_F(LayerLevelWinTest, ZeroScoreShowsZeroAtOnceAndStays) {
    openAfterWinning(1, 0, 0);
    step(1);
    EXPECT_EQ(scoreText(), "0");
    stepSeconds(3.0f);
    EXPECT_EQ(scoreText(), "0");
    EXPECT_EQ(litStars(), 0);
}

TEST_F(LayerLevelWinTest, ShowsTheLevelAndTheTextsOfTheLanguage) {
    openAfterWinning(12, 2, 900);
    step(1);
    auto text = [&](const std::string& path) {
        auto* t = partAs<engine::ui::Text>(path);
        return t ? t->getString() : "(missing)";
    };
    EXPECT_EQ(text("Label_level_num"), "12");
    EXPECT_EQ(text("Image_board_top/Text_title"), "Level Completed");
    EXPECT_EQ(text("Text_level"), "LEVEL");
    EXPECT_EQ(text("Image_score_board/Text_3"), "Score");
    EXPECT_EQ(text("Button_nextlevel/Text_title"), "Continue");
}

// The dog runs in from the left and ends cheering; the light behind the board turns once in
// 20 s; Continue wobbles after 2 s.
TEST_F(LayerLevelWinTest, DogRunsLightTurnsAndContinueWobbles) {
    openAfterWinning(1, 1, 100);
    step(1);
    auto* dog = partAs<engine::Sprite>("Sprite_dog_run");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->isVisible());
    const float startX = dog->getPositionX();
    auto* frames = &engine::SpriteFrameCache::getInstance();
    stepSeconds(0.5f);
    EXPECT_GT(dog->getPositionX(), startX);
    stepSeconds(1.0f);
    EXPECT_TRUE(dog->isFrameDisplayed(frames->getSpriteFrameByName("dogi_win.png")));
    EXPECT_NEAR(part("Panel_light/Image_biglight")->getRotation(), 360.0f * 1.5f / 20.0f, 0.5f);
    auto* next = part("Button_nextlevel");
    stepSeconds(0.4f);  // 1.9 s: still waiting
    EXPECT_EQ(next->getScaleX(), 1.0f);
    stepSeconds(0.2f);  // 2.1 s: the first squash of the wobble
    EXPECT_NEAR(next->getScaleX(), 0.8f, 0.04f);
    EXPECT_NEAR(next->getScaleY(), 1.1f, 0.04f);
}

// Pressed twice, and once more while the stars and the score still run, Continue shows the
// loading panel and asks for the map on the next level exactly once.
TEST_F(LayerLevelWinTest, ContinueMakesOneSceneChangeHoweverOftenPressed) {
    openAfterWinning(48, 3, 4000);
    // Held: the map's scene takes the dialog's place and would delete it.
    const engine::RefPtr<LayerLevelWin> held(dialog_);
    step(1);
    auto* loading = findNode(dialog_, "LayerLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    stepSeconds(0.3f);
    tapNode(part("Button_nextlevel"));
    EXPECT_TRUE(loading->isVisible());
    // Again before the first press's pause is over, and once more as the map comes in.
    dialog_->nextLevelButtoncallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    tapNode(part("Button_nextlevel"));
    stepSeconds(0.2f);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 49) << "the next level, once";
    // Level 49 opens the second scene's first page with its info panel.
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSceneID(), 2);
    EXPECT_EQ(map->getPageID(), 1);
    EXPECT_TRUE(map->getShowInfoLevel());
    EXPECT_EQ(repeatedRequests(), 0u);
    EXPECT_EQ(clicks(), 1);
}

// Only the end of a touch on the button counts.
TEST_F(LayerLevelWinTest, ContinueActsOnTheEndOfTheTouchOnly) {
    openAfterWinning(1, 1, 100);
    step(1);
    const engine::Vec2 centre = worldCentre(part("Button_nextlevel"));
    touchBegan(centre);
    step(1);
    EXPECT_FALSE(findNode(dialog_, "LayerLoading")->isVisible());
    touchEnded(centre + engine::Vec2(0, 300));
    step(1);
    EXPECT_FALSE(findNode(dialog_, "LayerLoading")->isVisible()) << "released off the button";
    EXPECT_EQ(clicks(), 0);
}

// The dialog takes every touch: the board under it gets none.
TEST_F(LayerLevelWinTest, NothingBehindTheDialogIsTouched) {
    openAfterWinning(1, 1, 100);
    addBoardBelow(host_);
    step(1);
    tapAroundTheDialog();
    tap(engine::Vec2(320, 568));
    EXPECT_EQ(touchesBelow(), 0);
}

}  // namespace
