#include "app/SceneManager.h"

#include "engine/core/Log.h"

SceneManager* SceneManager::getInstance() {
    static SceneManager* instance = new SceneManager();
    return instance;
}

void SceneManager::showBostter(BuyBostterListener* listener, _BUY_ITEM_TYPE type) {
    // The shop dialog is not part of the game yet.
    engine::log("SCENE: booster shop not available (item %d, listener %s)", static_cast<int>(type),
                listener ? "set" : "none");
}
