/*
 * Folds the list into one candidate type, starting from its first entry, and stops without a
 * result at a conflicting type.
 */
#include "play/SupplyRules.h"

#include "data/GameConstants.h"

namespace supply_rules {

std::optional<int> lastColour(const std::vector<ListedBubble>& list) {
    if (list.size() < 2)
        return std::nullopt;
    int t = list.front().type;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const ListedBubble& b = list[i];
        if (!b.onBoard || b.type == t)
            continue;
        if (b.type == BUBBLE_BONE || b.type == BUBBLE_STEERING || b.type == BUBBLE_THUNDER)
            continue;
        if (t != BUBBLE_BONE && t != BUBBLE_STEERING)
            return std::nullopt;
        // A leading bone or hub gives way to the first type that counts: bone, stone, stone leaves
        // stone, refused below.
        t = b.type;
    }
    if (t == BUBBLE_BONE || t == BUBBLE_STEERING || t == BUBBLE_STONE || t == BUBBLE_THORN ||
        t == BUBBLE_POWERBALL)
        return std::nullopt;
    return t;
}

}  // namespace supply_rules
