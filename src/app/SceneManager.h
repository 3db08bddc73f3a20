#pragma once

#include <cstdint>
#include <optional>

#include "data/GameConstants.h"

class BuyBostterListener;
class LevelConfig;
struct MapPosition;

namespace engine {
class Layer;
}

// Moves the player between the title, the level map and the play scenes (every change builds
// a fresh scene around a fresh layer), opens the booster shop over the running scene, preloads
// the sounds once and clears the loading overlay. One scene change a frame: a second request
// before the first has happened (a double tap) is refused and logged, so a level is never
// started twice nor the next level skipped.
class SceneManager {
public:
    static SceneManager* getInstance();
    // Tests only: forgets that the sounds were preloaded, as a restart of the game would.
    static void resetForTests();

    // The title's play button: level 1 at once for a player who never started a level, else
    // the map.
    void showSelect();
    // Starts the level to play in the play layer of its mode. A level number outside the game
    // or a mode without a play layer leaves the running scene as it is.
    void showLevel();
    // The win dialog's next button: the map on the next level's page with its info panel open;
    // the next level becomes the level to play.
    void showSelectWin();
    // Giving a level up or closing the fail dialog: the map on that level's page.
    void showQuitSelect();

    // Opens the booster shop on an item over the running scene; the shop reports the purchase
    // to the listener (which may be null).
    void showBostter(BuyBostterListener* listener, _BUY_ITEM_TYPE type);

    // The first call preloads every sound; later calls do nothing.
    void showLoading();
    // Takes the loading overlay off the screen.
    void stopLoading();

private:
    SceneManager() = default;
    static engine::Layer* createPlayLayer(const LevelConfig& config);
    // The map on a page, or on its own choice without one; false when no change may happen now.
    bool replaceWithMap(const MapPosition* position, bool showInfoLevel);
    bool claimSceneChange();

    bool m_soundsLoaded = false;
    std::optional<std::uint64_t> m_changeFrame;
};
