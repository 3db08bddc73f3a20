#pragma once

#include "app/GameConstants.h"

class BuyBostterListener;

// Moves between scenes and opens the overlays above them.
class SceneManager {
public:
    static SceneManager* getInstance();

    // Opens the booster shop on an item over the running scene; the shop reports the purchase
    // to the listener (which may be null).
    void showBostter(BuyBostterListener* listener, _BUY_ITEM_TYPE type);

private:
    SceneManager() = default;
};
