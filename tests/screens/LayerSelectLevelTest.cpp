/*
 * Checks how the level map looks when it opens, before any page is turned. Each test fills a
 * Record with the highest unlocked level and perhaps some stars, hands it to openMap, then reads
 * the finished scene. Levels go 16 to a page and 3 pages to a scene, so 480 levels fill 30 pages
 * in 10 scenes. Nodes are found by their layout paths and judged by the frame or texture they
 * show, so a renamed node or picture fails here too.
 */
#include "screens/LayerSelectLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/MapFixture.h"
#include "screens/MapPosition.h"

namespace {

// The instance helpers go through map() and mapNode, so openMap has to run first; the static ones
// need just a level item.
class LayerSelectLevelTest : public MapFixture {
protected:
    // Panel_bg's x for a page index, from the layout's place of the strip.
    float stripXFor(int pageIndex) const { return -64.0f - (pageIndex - 1) * 768.0f; }
    float stripX() const { return mapNode("Panel_root/Panel_popup/Panel_bg")->getPositionX(); }
    MapPosition position() const { return {map()->getSceneID(), map()->getPageID()}; }
    engine::Node* button(const char* name) const {
        return mapNode(std::string("Panel_root/Panel_popup/") + name);
    }
    // Children of a level item: its star plate (and the plate's own star image), the light.
    static engine::Sprite* plateOf(engine::Node* item) {
        for (engine::Node* child : item->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The cast gives null for a child that is not a sprite, and that null goes on to
            // frameOf, which has to accept it.
            const std::string frame = frameOf(sprite);
            if (frame == "ui_select_star_gold.png" || frame == "ui_select_star_gray.png") {
                return sprite;
            }
        }
        return nullptr;
    }
    static bool hasLight(engine::Node* item) {
        for (engine::Node* child : item->getChildren()) {
            if (frameOf(dynamic_cast<engine::Sprite*>(child)) == "ui_select_light.png") {
                return true;
            }
        }
        return false;
    }
    static std::string numberOn(engine::Node* item) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<engine::BitmapLabel*>(child)) {
                return label->getString();
            }
        }
        // An item without a label gives an empty string, which equals no level number, so the
        // comparison fails instead of following null.
        return "";
    }
};

struct OpeningCase {
    int unlocked;
    MapPosition expected;
};

// The map opens where the save record has got to; numbers beyond the game stay on its end.
const OpeningCase kOpenings[] = {
    {1, {1, 1}},  {16, {1, 1}},   {17, {1, 2}},   {48, {1, 3}},      {49, {2, 1}},
    {97, {3, 1}}, {480, {10, 3}}, {481, {10, 3}}, {100000, {10, 3}},
};

// 16 and 17 lie on either side of a page edge, 48 and 49 of a scene edge: (17 - 1) / 16 = 1 is the
// second page, (49 - 1) / 16 = 3 the fourth, which is scene 2, page 1. 481 would fall on page 31
// and is held at page 30.
TEST_F(LayerSelectLevelTest, OpensOnThePageOfTheHighestUnlockedLevel) {
    for (const OpeningCase& c : kOpenings) {
        SCOPED_TRACE(c.unlocked);
        Record record;
        record.currentLevel = c.unlocked;
        openMap(record);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(position(), c.expected);
        EXPECT_EQ(stripX(), stripXFor(c.expected.pageIndex()));
        // Page indexes count from 1 and route points from 0: scene 2, page 1 has index 4 and so
        // point 3.
        EXPECT_EQ(frameOf(map()->getRoutePoints()[c.expected.pageIndex() - 1]),
                  "ui_select_point_red.png");
        EXPECT_FALSE(infoShown());
    }
}

TEST_F(LayerSelectLevelTest, EveryLevelHasItsButtonInRowsOfFourLeftToRightTopRowFirst) {
    openMap(Record{});
    std::size_t count = 0;
    for (const auto& [scene, pages] : map()->getLevelItems()) {
        for (const auto& [page, items] : pages) {
            count += items.size();
        }
    }
    EXPECT_EQ(count, 480u);
    struct Slot {
        int level;
        float x, y;
    };
    // In its page panel (768 x 724): columns 142 apart from 171, rows 181 apart from 633.5.
    const Slot slots[] = {{1, 171, 633.5f}, {4, 597, 633.5f},  {5, 171, 452.5f},
                          {16, 597, 90.5f}, {17, 171, 633.5f}, {480, 597, 90.5f}};
    // Level 5 starts the second row at 633.5 - 181 = 452.5, and level 16 ends the fourth at 171 +
    // 3 * 142 = 597. Level 17 has the same place as level 1 because positions are relative to the
    // item's own page panel.
    for (const Slot& s : slots) {
        engine::ui::ImageView* item = levelItem(s.level);
        ASSERT_NE(item, nullptr) << s.level;
        EXPECT_FLOAT_EQ(item->getPositionX(), s.x) << s.level;
        EXPECT_FLOAT_EQ(item->getPositionY(), s.y) << s.level;
        EXPECT_EQ(numberOn(item), std::to_string(s.level));
    }
    // Level 49 opens scene 2; the page number in the panel's name starts again at 1 in each scene.
    EXPECT_EQ(levelItem(49)->getParent()->getName(), "Panel_level1");
    EXPECT_EQ(levelItem(49)->getParent()->getParent()->getName(), "Panel_bg2");
}

TEST_F(LayerSelectLevelTest, ButtonsShowStarsLocksAndTheLightOfTheHighestLevel) {
    Record record;
    record.currentLevel = 7;
    // Level 20 claims three stars although the record has not unlocked it.
    record.stars = {{1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 9}, {20, 3}};
    openMap(record);
    struct Look {
        int level;
        const char* item;
        const char* plate;
        const char* stars;  // the plate's star image, "" for none
        bool light;
    };
    // An unlocked level wears the gold plate even with no stars earned. A star image appears for 1
    // to 3 stars; the 0 of level 4 and the 9 of level 5 both give none. Level 20 stays gray
    // because its lock outranks its stored stars.
    const Look looks[] = {
        {1, "ui_select_board_item_small.png", "ui_select_star_gold.png", "ui_select_star_3.png",
         false},
        {2, "ui_select_board_item_small.png", "ui_select_star_gold.png", "ui_select_star_2.png",
         false},
        {3, "ui_select_board_item_small.png", "ui_select_star_gold.png", "ui_select_star_1.png",
         false},
        {4, "ui_select_board_item_small.png", "ui_select_star_gold.png", "", false},
        {5, "ui_select_board_item_small.png", "ui_select_star_gold.png", "", false},
        {7, "ui_select_board_item_small.png", "ui_select_star_gold.png", "", true},
        {8, "ui_board_level_item_gray_small.png", "ui_select_star_gray.png", "", false},
        {20, "ui_board_level_item_gray_small.png", "ui_select_star_gray.png", "", false},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.level);
        engine::ui::ImageView* item = levelItem(l.level);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTextureName(), l.item);
        engine::Sprite* plate = plateOf(item);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(frameOf(plate), l.plate);
        EXPECT_FLOAT_EQ(plate->getPositionY(), -20.0f);
        // front() on an empty list is undefined, so the plate's children are tested first.
        const std::string stars =
            plate->getChildren().empty()
                ? ""
                : frameOf(dynamic_cast<engine::Sprite*>(plate->getChildren().front()));
        EXPECT_EQ(stars, l.stars);
        EXPECT_EQ(hasLight(item), l.light);
    }
    // The table covers eight items; this walks all 480, so a second light on another page is
    // caught.
    int lights = 0;
    for (int level = 1; level <= 480; ++level) {
        lights += hasLight(levelItem(level));
    }
    EXPECT_EQ(lights, 1);
    // The light is drawn over the badge (the item's own image, under children of z 0 and up)
    // and under the number.
    const std::vector<engine::Node*>& parts = levelItem(7)->getChildren();
    // Ranks a part by z order and then by its index among the children. Pairs compare in that
    // order, so the index decides between equal z values.
    const auto order = [&parts](const std::function<bool(engine::Node*)>& is) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (is(parts[i]))
                return std::pair<int, std::size_t>(parts[i]->getLocalZOrder(), i);
        }
        // A missing part ranks at -1000: a lost light then fails the check against 0, and a lost
        // number fails the check that it lies above the light.
        return std::pair<int, std::size_t>(-1000, 0);
    };
    const auto light = order([](engine::Node* n) {
        return frameOf(dynamic_cast<engine::Sprite*>(n)) == "ui_select_light.png";
    });
    const auto number =
        order([](engine::Node* n) { return dynamic_cast<engine::BitmapLabel*>(n) != nullptr; });
    EXPECT_GE(light.first, 0) << "under the badge";
    EXPECT_LT(light, number) << "over the number";
    // Only looking at the map writes nothing about the levels it shows.
    EXPECT_EQ(DataCenter::getInstance()->findLevelData(30), nullptr);
}

TEST_F(LayerSelectLevelTest, AfterTheLastLevelTheMapShowsItDone) {
    Record record;
    record.currentLevel = 481;  // what winning level 480 stores
    record.stars = {{480, 2}};
    openMap(record);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(position(), (MapPosition{10, 3}));
    engine::ui::ImageView* last = levelItem(480);
    EXPECT_EQ(last->getTextureName(), "ui_select_board_item_small.png");
    EXPECT_EQ(frameOf(dynamic_cast<engine::Sprite*>(plateOf(last)->getChildren().front())),
              "ui_select_star_2.png");
    EXPECT_TRUE(hasLight(last));
    // Page 30 is on screen and the 29 before it are reached, so no point is left gray.
    for (engine::Sprite* point : map()->getRoutePoints()) {
        EXPECT_NE(frameOf(point), "ui_select_point_gray.png");
    }
}

TEST_F(LayerSelectLevelTest, RoutePointsMarkThePageOnScreenAndThePagesReached) {
    Record record;
    record.currentLevel = 40;  // page 3
    openMap(record);
    const auto& points = map()->getRoutePoints();
    ASSERT_EQ(points.size(), 30u);
    // Red is the page on screen, yellow a page reached, gray one still ahead. Level 40 is on page
    // (40 - 1) / 16 + 1 = 3, so point 2 is the red one.
    EXPECT_EQ(frameOf(points[0]), "ui_select_point_yellow.png");
    EXPECT_EQ(frameOf(points[1]), "ui_select_point_yellow.png");
    EXPECT_EQ(frameOf(points[2]), "ui_select_point_red.png");
    EXPECT_EQ(frameOf(points[3]), "ui_select_point_gray.png");
    EXPECT_EQ(frameOf(points[29]), "ui_select_point_gray.png");
    EXPECT_FLOAT_EQ(points[0]->getScale(), 0.7f);
    // Spread evenly 150 points in from the ends of the route panel, 60 below its top.
    const float spacing = (700.0f - 300.0f) / 29.0f;
    EXPECT_FLOAT_EQ(points[0]->getPositionX(), 150.0f);
    // 30 points have 29 gaps of 400 / 29, about 13.79, so the last lands at 550. The tolerance
    // takes up the rounding of the sum.
    EXPECT_NEAR(points[29]->getPositionX(), 150.0f + 29 * spacing, 0.01f);
    EXPECT_FLOAT_EQ(points[0]->getPositionY(), 40.0f);
}

}  // namespace
