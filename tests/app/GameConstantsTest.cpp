/*
 * Pins the bubble table and the lookup over it: which row a bubble type gets, what the 15 rows
 * hold, and which position counts as no cell. From row 7 on, row numbers and types differ, so a
 * row moved or inserted in the table fails here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/GameConstants.h"

namespace {

TEST(GameConstantsTest, LookupTakesTheFirstMatchingRowOrRowZero) {
    struct Case {
        int type;
        size_t row;
    };
    const Case cases[] = {{0, 0},   {1, 1},   {6, 6},   {11, 7}, {12, 8}, {14, 10}, {15, 11},
                          {16, 12}, {18, 13}, {20, 14}, {17, 0}, {7, 0},  {-3, 0},  {19, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Addresses are compared, so the lookup has to hand back the table's own row; a copy with
        // equal fields would fail. Types without a row, such as 7, 17, 19 and -3, get row 0.
        EXPECT_EQ(&findBubbleImg(c.type), &BUBBLE_IMG_TABLE[c.row]);
    }
    EXPECT_STREQ(findBubbleImg(17).image, "");
    EXPECT_STREQ(findBubbleImg(18).image, "Bubble_Bone.png");
    EXPECT_EQ(findBubbleImg(18).clearEffect, 3);
}

TEST(GameConstantsTest, TableRows) {
    ASSERT_EQ(BUBBLE_IMG_TABLE.size(), 15u);
    const char* const colours[] = {"Blue", "Green", "Purple", "Red", "Orange", "Yellow"};
    // Colour type n sits in row n. For i = 0 that is row 1, type 1, picture Bubble_Blue.png and
    // burst frames Bubble_Blue1.png to Bubble_Blue3.png.
    for (int i = 0; i < 6; ++i) {
        const Bubble_IMG& row = BUBBLE_IMG_TABLE[static_cast<size_t>(i + 1)];
        const std::string name = std::string("Bubble_") + colours[i];
        EXPECT_EQ(row.type, i + 1);
        EXPECT_EQ(row.points, 10);
        EXPECT_EQ(row.image, name + ".png");
        EXPECT_EQ(row.clearEffect, 2);
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(row.burstFrames[static_cast<size_t>(f)],
                      name + std::to_string(f + 1) + ".png");
        }
    }
    // Row 0 and rows 7 to 14, which the colour loop leaves out. Row and type are both given
    // because they part here: row 7 holds type 11.
    struct Special {
        size_t row;
        int type;
        int points;
        const char* image;
        int effect;
        const char* firstBurst;
    };
    const Special specials[] = {
        {0, 0, 0, "", 0, ""},
        {7, 11, 20, "Bubble_Bomb.png", 2, "Bubble_Bomb1.png"},
        {8, 12, 0, "Bubble_Stone.png", 4, ""},
        {9, 13, 10, "Bubble_Thorn.png", 1, ""},
        {10, 14, 100, "Bubble_Bone.png", 3, ""},
        {11, 15, 10, "Bubble_Thunder.png", 1, ""},
        {12, 16, 20, "Bubble_Rainbow.png", 2, "Bubble_Rainbow1.png"},
        {13, 18, 100, "Bubble_Bone.png", 3, ""},
        {14, 20, 0, "Steering.png", 1, ""},
    };
    for (const Special& s : specials) {
        SCOPED_TRACE(s.row);
        const Bubble_IMG& row = BUBBLE_IMG_TABLE[s.row];
        EXPECT_EQ(row.type, s.type);
        EXPECT_EQ(row.points, s.points);
        EXPECT_STREQ(row.image, s.image);
        EXPECT_EQ(row.clearEffect, s.effect);
        EXPECT_STREQ(row.burstFrames[0], s.firstBurst);
    }
    EXPECT_STREQ(BUBBLE_IMG_TABLE[7].burstFrames[2], "Bubble_Bomb3.png");
    EXPECT_STREQ(BUBBLE_IMG_TABLE[12].burstFrames[1], "Bubble_Rainbow2.png");
}

// Both coordinates must be -1: one alone does not make the marker, and neither does a default Pos.
TEST(GameConstantsTest, NoCellMarker) {
    EXPECT_TRUE(isNullPos(Pos{-1, -1}));
    EXPECT_TRUE(isNullPos(NULL_POS));
    EXPECT_FALSE(isNullPos(Pos{-1, 0}));
    EXPECT_FALSE(isNullPos(Pos{0, -1}));
    EXPECT_FALSE(isNullPos(Pos{}));
}

}  // namespace
