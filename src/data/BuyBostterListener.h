#pragma once

#include "data/GameConstants.h"

// What the booster shop reports back to whoever opened it.
class BuyBostterListener {
public:
    virtual void buyBostterSuccess(_BUY_ITEM_TYPE type) = 0;
    virtual void buyBostterFailed(_BUY_ITEM_TYPE type) = 0;
    virtual ~BuyBostterListener() = default;
};
