/*
 * Finds a bubble type's image row by linear scan and tests for NULL_POS.
 */
#include "data/GameConstants.h"

const Bubble_IMG& findBubbleImg(int type) {
    for (const Bubble_IMG& row : BUBBLE_IMG_TABLE) {
        if (row.type == type) {
            return row;
        }
    }
    return BUBBLE_IMG_TABLE[0];
}

bool isNullPos(const Pos& pos) {
    return pos.x == -1 && pos.y == -1;
}
