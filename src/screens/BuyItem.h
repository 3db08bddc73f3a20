#pragma once

#include <array>

#include "data/GameConstants.h"

// One item of the booster shop, with its two offers and its pictures.
struct BUY_ITEM {
    _BUY_ITEM_TYPE type;
    int firstCount;
    int firstPrice;
    int secondCount;
    int secondPrice;
    const char* bigImage;  // sprite frame shown large at the top of the dialog
    const char* icon;      // image file shown on the offer buttons
    const char* greyIcon;  // image file of the item greyed out
};

// Indexed by _BUY_ITEM_TYPE. The life row's offers are replaced when the shop opens: it sells
// the missing lives at the price of LIFE_PRICE_TABLE.
// clang-format off
inline constexpr std::array<BUY_ITEM, 4> BUY_ITEM_TABLE{{
    {BUY_ITEM_LIFE,       1, 10, 5,  20, "Heart_big.png",          "Heart.png",          "Heart.png"},
    {BUY_ITEM_RAINBOW,    5, 10, 10, 15, "Bubble_Rainbow_big.png", "Bubble_Rainbow.png", "Bubble_Rainbow_gray.png"},
    {BUY_ITEM_BUBBLE_BOX, 5, 10, 10, 15, "Treasure_Chest_big.png", "Treasure_Chest.png", "Treasure_Chest_gray.png"},
    {BUY_ITEM_EXCHANGE3,  5, 10, 10, 15, "Exchange_3_big.png",     "Exchange_3.png",     "Exchange_3_gray.png"},
}};
// clang-format on

// Coins for 1 to 5 missing lives, at index missing - 1. Full lives have no price: there is
// nothing to sell.
inline constexpr std::array<int, 5> LIFE_PRICE_TABLE{2, 4, 6, 8, 10};
