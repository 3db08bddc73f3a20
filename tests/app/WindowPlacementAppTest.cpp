// The game's window opens where it was last time, from a small file in the data folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backend/SdlWindowView.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameHarness.h"

namespace {

class WindowPlacementAppTest : public GameTest {
protected:
    std::string placementFile() const {
        return (dataDir() / AppDelegate::kWindowPlacementFile).string();
    }
    engine::SdlWindowView* window() const {
        return dynamic_cast<engine::SdlWindowView*>(engine::Director::getInstance()->getView());
    }
    engine::WindowPlacement placementNow() const { return window()->getPlacement(); }
};

TEST_F(WindowPlacementAppTest, TheWindowOpensWhereItWasAndADamagedFileGivesTheDefault) {
    std::ofstream(placementFile()) << "30 40 400 710\n";
    if (!launchInWindow())
        GTEST_SKIP() << SDL_GetError();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(placementNow(), (engine::WindowPlacement{30, 40, 400, 710}));
    // Moved and resized, then saved as a closing window does; full screen saves the window's
    // own place, not the screen's.
    SDL_SetWindowPosition(window()->getWindow(), 70, 80);
    SDL_SetWindowSize(window()->getWindow(), 500, 888);
    window()->setFullscreen(true);
    window()->savePlacement();
    EXPECT_EQ(engine::WindowPlacement::read(placementFile()),
              (engine::WindowPlacement{70, 80, 500, 888}));
    // Not in the save record.
    EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA").find("888"),
              std::string::npos);
    closeWindow();

    std::ofstream(placementFile(), std::ios::trunc) << "70 80 500";
    ASSERT_TRUE(launchInWindow());
    const engine::WindowPlacement opened = placementNow();
    EXPECT_NE(opened.width, 500);
    EXPECT_NEAR(static_cast<double>(opened.width) / opened.height, 640.0 / 1136.0,
                1.0 / opened.height);
    closeWindow();

    // A place on a display no longer attached: the window opens on the one there is.
    std::ofstream(placementFile(), std::ios::trunc) << "9000 9000 400 710";
    ASSERT_TRUE(launchInWindow());
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    const engine::WindowPlacement centred = placementNow();
    EXPECT_LT(centred.x, bounds.x + bounds.w);
    EXPECT_LT(centred.y, bounds.y + bounds.h);
    closeWindow();
}

}  // namespace
