/*
 * Turns the pages of the open map with arrows and drags and checks what a turn changes: the
 * position at once, the strip over half a second, and with it the puppy, the arrows and the loaded
 * pictures. A test presses, steps part of the way to look at the slide, then settles to look at
 * the map at rest. Tests that count clicks clear the recorded audio before the press, so that
 * earlier sounds do not count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "game/MapFixture.h"
#include "game/RefusalWatch.h"
#include "screens/LayerSelectLevel.h"
#include "screens/MapPictureStrip.h"
#include "screens/MapPosition.h"

namespace {

class LayerSelectLevelTurnTest : public MapFixture {
protected:
    // The unlocked level picks the page to start from: 96 gives page index (96 - 1) / 16 + 1 = 6,
    // which is scene 2, page 3.
    void openOn(int unlocked) {
        Record record;
        record.currentLevel = unlocked;
        openMap(record);
        ASSERT_NE(map(), nullptr);
    }
    MapPosition position() const { return {map()->getSceneID(), map()->getPageID()}; }
    float stripX() const { return mapNode("Panel_root/Panel_popup/Panel_bg")->getPositionX(); }
    engine::Node* popupChild(const char* name) const {
        return mapNode(std::string("Panel_root/Panel_popup/") + name);
    }
    void press(const char* name) { tapNode(popupChild(name)); }
};

TEST_F(LayerSelectLevelTurnTest, ArrowsTurnOnePageInHalfASecondAcrossScenes) {
    openOn(96);  // scene 2, page 3
    const float start = stripX();
    audio().clear();
    press("Button_next");
    // The position names the new page as soon as the arrow is pressed, while getChangeBG stays 1
    // until the slide has ended.
    EXPECT_EQ(position(), (MapPosition{3, 1}));
    EXPECT_EQ(map()->getChangeBG(), 1);
    EXPECT_EQ(clicks(), 1u);
    // Half way through, the strip has to be strictly between its two resting places, which tells a
    // slide from a jump.
    stepSeconds(0.25f);
    EXPECT_LT(stripX(), start);
    EXPECT_GT(stripX(), start - 768);
    settle();
    EXPECT_EQ(map()->getChangeBG(), 0);
    EXPECT_FLOAT_EQ(stripX(), start - 768);
    EXPECT_EQ(frameOf(map()->getRoutePoints()[6]), "ui_select_point_red.png");

    press("Button_previous");
    EXPECT_EQ(position(), (MapPosition{2, 3}));
    settle();
    EXPECT_FLOAT_EQ(stripX(), start);
}

TEST_F(LayerSelectLevelTurnTest, TheEndsOfTheStripDoNotMoveAndSaySo) {
    openOn(1);
    audio().clear();
    auto* previous = dynamic_cast<engine::ui::Widget*>(popupChild("Button_previous"));
    auto* next = dynamic_cast<engine::ui::Widget*>(popupChild("Button_next"));
    EXPECT_FALSE(previous->isBright()) << "the first page's previous arrow looks enabled";
    EXPECT_TRUE(next->isBright());
    // The watch is made before the press and asked after it; the lambda lets it move time on
    // through the fixture.
    RefusalWatch first(previous, audio());
    press("Button_previous");
    first.expectRefused("This is the first page", [this](float s) { stepSeconds(s); });
    settle();
    EXPECT_EQ(position(), (MapPosition{1, 1}));
    EXPECT_EQ(clicks(), 1u) << "previous on the first page still clicks";
    EXPECT_EQ(map()->getChangeBG(), 0);

    openOn(480);
    audio().clear();
    const float end = stripX();
    // The map has been opened again, so the arrow is looked up anew instead of using the pointer
    // into the first map.
    next = dynamic_cast<engine::ui::Widget*>(popupChild("Button_next"));
    EXPECT_FALSE(next->isBright()) << "the last page's next arrow looks enabled";
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(popupChild("Button_previous"))->isBright());
    RefusalWatch last(next, audio());
    press("Button_next");
    last.expectRefused("This is the last page", [this](float s) { stepSeconds(s); });
    settle();
    EXPECT_EQ(position(), (MapPosition{10, 3}));
    EXPECT_EQ(stripX(), end);
    EXPECT_EQ(clicks(), 0u) << "next on the last page does not click";
    EXPECT_EQ(map()->getChangeBG(), 0);
    // One page back both arrows look enabled again.
    press("Button_previous");
    settle();
    EXPECT_TRUE(next->isBright());
}

// One accepted turn leads from page index 7 to 8, which is scene 3, page 2, and moves the strip by
// one page width of 768.
TEST_F(LayerSelectLevelTurnTest, ASecondTurnDuringATurnIsIgnored) {
    openOn(100);  // scene 3, page 1
    const float start = stripX();
    press("Button_next");
    stepSeconds(0.1f);
    press("Button_next");
    press("Button_previous");
    settle();
    EXPECT_EQ(position(), (MapPosition{3, 2}));
    EXPECT_FLOAT_EQ(stripX(), start - 768);
}

struct SwipeCase {
    // Horizontal part of the drag in points, negative to the left.
    float dx;
    MapPosition expected;
};

// Farther than 50 points is a swipe: to the left for the next page, to the right for the
// previous one; 50 exactly is still a tap.
const SwipeCase kSwipes[] = {
    {-51, {1, 3}},
    {51, {1, 1}},
    {-50, {1, 2}},
    {50, {1, 2}},
};

TEST_F(LayerSelectLevelTurnTest, SwipesTurnPagesAndShortDragsAreTaps) {
    for (const SwipeCase& c : kSwipes) {
        SCOPED_TRACE(c.dx);
        // The map is opened again for each case, on a page that has a neighbour on both sides.
        openOn(20);  // scene 1, page 2
        // Between two rows of buttons, where a tap hits no level.
        const engine::Vec2 from(320, 655);
        // With the 10 points in y, a drag of 50 is about 50.99 long and still has to be a tap, so
        // the horizontal part alone is measured against the limit.
        drag(from, from + engine::Vec2(c.dx, 10));
        settle();
        EXPECT_EQ(position(), c.expected);
        EXPECT_FALSE(infoShown());
    }
}

// Two nodes take turns: Puppy_run is visible during the slide and Puppy_idle at rest. A scaleX of
// -1 faces the previous page, and the resting puppy keeps the direction of the last run. Page 2
// leaves room to turn both ways.
TEST_F(LayerSelectLevelTurnTest, DogiRunsTheWayThePageTurnsAndRestsAfterwards) {
    openOn(20);
    engine::Node* run = popupChild("Puppy_run");
    engine::Node* idle = popupChild("Puppy_idle");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(idle, nullptr);
    stepSeconds(0.1f);
    EXPECT_TRUE(idle->isVisible());
    EXPECT_FALSE(run->isVisible());

    press("Button_previous");
    EXPECT_TRUE(run->isVisible());
    EXPECT_FALSE(idle->isVisible());
    EXPECT_FLOAT_EQ(run->getScaleX(), -1.0f);
    const std::string first = frameOf(dynamic_cast<engine::Sprite*>(run));
    stepSeconds(0.2f);
    EXPECT_NE(frameOf(dynamic_cast<engine::Sprite*>(run)), first) << "he gallops";
    settle();
    EXPECT_TRUE(idle->isVisible());
    EXPECT_FALSE(run->isVisible());
    EXPECT_FLOAT_EQ(idle->getScaleX(), -1.0f);

    press("Button_next");
    EXPECT_FLOAT_EQ(run->getScaleX(), 1.0f);
    settle();
    EXPECT_FLOAT_EQ(idle->getScaleX(), 1.0f);
}

TEST_F(LayerSelectLevelTurnTest, OnlyThePicturesNearThePageAreLoadedAndAllInReachAreShown) {
    openOn(96);  // page index 6: scene 2, page 3
    const MapPictureStrip* strip = map()->getPictureStrip();
    // Lists the loaded page indexes in one string, so a single comparison shows missing and extra
    // pages alike.
    auto loaded = [&] {
        std::string pages;
        for (int page = 1; page <= 30; ++page) {
            if (strip->isPageLoaded(page)) {
                pages += std::to_string(page) + " ";
            }
        }
        return pages;
    };
    EXPECT_EQ(loaded(), "5 6 7 ");
    auto sceneShown = [&](int scene) {
        return mapNode("Panel_root/Panel_popup/Panel_bg/Panel_bg" + std::to_string(scene))
            ->isVisible();
    };
    // Pages 5 and 6 belong to scene 2 and page 7 to scene 3, so both of those scene panels are
    // needed.
    EXPECT_FALSE(sceneShown(1));
    EXPECT_TRUE(sceneShown(2));
    EXPECT_TRUE(sceneShown(3));
    EXPECT_FALSE(sceneShown(4));
    // Measured with three pictures loaded. After a turn three are loaded again, so a higher figure
    // would mean that the page left behind was not freed.
    const std::size_t idle = engine::TextureCache::getInstance().getCachedBytes();

    press("Button_next");
    // The page coming in and its neighbour are ready before the strip moves.
    EXPECT_EQ(loaded(), "5 6 7 8 ");
    EXPECT_TRUE(sceneShown(3));
    stepSeconds(0.25f);
    EXPECT_TRUE(sceneShown(2));
    EXPECT_TRUE(sceneShown(3));
    settle();
    // Page 5 is dropped only after the slide, but page 6 stays as the neighbour of page 7 and
    // keeps scene 2 in reach.
    EXPECT_EQ(loaded(), "6 7 8 ");
    EXPECT_LE(engine::TextureCache::getInstance().getCachedBytes(), idle)
        << "a turn leaves no picture behind";
    press("Button_next");
    settle();
    EXPECT_EQ(loaded(), "7 8 9 ");
    // Page 8 has 7 and 9 beside it, and all three are in scene 3.
    EXPECT_FALSE(sceneShown(2)) << "scene 2 is out of reach again";

    // Whatever the layout says, a scene picture coming on screen is shown.
    mapNode("Panel_root/Panel_popup/Panel_bg/Panel_bg2")->setVisible(false);
    press("Button_previous");
    // This press falls into the running turn and is ignored, so the map goes from page 8 to 7, and
    // the neighbouring page 6 brings scene 2 back.
    press("Button_previous");
    stepSeconds(0.25f);
    EXPECT_TRUE(sceneShown(2));
}

TEST_F(LayerSelectLevelTurnTest, LeavingTheMapLeavesNoPictureInTheCache) {
    openOn(96);
    auto& cache = engine::TextureCache::getInstance();
    // Checked first so that the nulls below mean released, not never loaded.
    ASSERT_NE(cache.getTextureForKey(MapPictureStrip::picturePath(2, 3)), nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Runs frames so that the scene change is carried out before the cache is read.
    step(2);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(cache.getTextureForKey(MapPictureStrip::picturePath(2, page)), nullptr) << page;
        EXPECT_EQ(cache.getTextureForKey(MapPictureStrip::picturePath(3, page)), nullptr) << page;
    }
}

TEST_F(LayerSelectLevelTurnTest, APictureIsAPageOfItsScene) {
    EXPECT_EQ(MapPictureStrip::picturePath(1, 1), "imgs/map/map_scene1_1.jpg");
    EXPECT_EQ(MapPictureStrip::picturePath(10, 3), "imgs/map/map_scene10_3.jpg");
    openOn(1);
    auto* picture = dynamic_cast<engine::ui::ImageView*>(
        mapNode("Panel_root/Panel_popup/Panel_bg/Panel_bg1/Image_page2"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTextureName(), "imgs/map/map_scene1_2.jpg");
    EXPECT_EQ(picture->getContentSize(), engine::Size(768, 1136));
    // Page 2 lies one page width in, measured inside the panel of its scene.
    EXPECT_FLOAT_EQ(picture->getPositionX(), 768.0f);
}

}  // namespace
