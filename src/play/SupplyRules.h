#pragma once

#include <optional>
#include <vector>

// The supply's plain rule: when every bubble left on the board (bones, hubs and thunders
// aside) has one type, the bubble about to enter the cannon takes it.
namespace supply_rules {

struct ListedBubble {
    int type = 0;
    // Whether the board still holds it in its cell (the list may keep removed ones a while).
    bool onBoard = false;
};

// The type the next bubble takes, from the board's bubble list in its order; none when the
// rule does not apply. A stone, a thorn, a bone, a hub or a power ball is never handed to the
// cannon: a power ball is drawn by a child sprite the cannon's bubble does not carry, so it
// would shoot an invisible bubble.
std::optional<int> lastColour(const std::vector<ListedBubble>& list);

}  // namespace supply_rules
