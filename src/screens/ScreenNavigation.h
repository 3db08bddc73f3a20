#pragma once

#include <memory>

// The scene changes the screens ask for. The app installs the game's own (its SceneManager) at
// start-up, so screens/ names nothing of app/; this base changes nothing.
class ScreenNavigation {
public:
    virtual ~ScreenNavigation() = default;

    // The installed one, or this base until then.
    static ScreenNavigation& get();
    static void install(std::unique_ptr<ScreenNavigation> navigation);

    // The level the data store says is played now.
    virtual void showLevel() {}
    // Back to the map after a win, on the next level's page with its panel open.
    virtual void showSelectWin() {}
    // Back to the map after a loss or a quit.
    virtual void showQuitSelect() {}
    // The title screen.
    virtual void showTitle() {}
    // The loading panel of a scene change goes.
    virtual void stopLoading() {}
};
