// F11 and Alt+Enter switch between the window and full screen, on any screen, over any dialog.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "game/GameHarness.h"

namespace {

using engine::KeyCode;

class FullscreenKeysTest : public GameTest {
protected:
    static engine::View* view() { return engine::Director::getInstance()->getView(); }
    void altEnter() {
        keyDown(KeyCode::Alt);
        step();
        pressKey(KeyCode::Enter);
        keyUp(KeyCode::Alt);
        step();
    }
};

TEST_F(FullscreenKeysTest, F11AndAltEnterSwitchAndEnterAloneDoesNot) {
    launch();
    ASSERT_FALSE(view()->isFullscreen());
    pressKey(KeyCode::F11);
    EXPECT_TRUE(view()->isFullscreen());
    pressKey(KeyCode::F11);
    EXPECT_FALSE(view()->isFullscreen());
    altEnter();
    EXPECT_TRUE(view()->isFullscreen());
    pressKey(KeyCode::Enter);
    pressKey(KeyCode::Alt);
    EXPECT_TRUE(view()->isFullscreen()) << "Enter without Alt held switched";
    // Over a dialog that keeps every other key to itself.
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_LIFE);
    stepSeconds(1);
    altEnter();
    EXPECT_FALSE(view()->isFullscreen());
    pressKey(KeyCode::F11);
    EXPECT_TRUE(view()->isFullscreen());
}

// In a real window full screen shows the design's width and no more, with bars beside it.
TEST_F(FullscreenKeysTest, TheWindowFillsTheScreenLetterboxedAndComesBack) {
    if (!launchInWindow())
        GTEST_SKIP() << SDL_GetError();
    engine::Director* director = engine::Director::getInstance();
    auto* window = dynamic_cast<engine::SdlWindowView*>(view());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowPosition(window->getWindow(), 50, 60);
    SDL_SetWindowSize(window->getWindow(), 400, 710);
    pressKey(KeyCode::F11);
    EXPECT_NE(SDL_GetWindowFlags(window->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_NEAR(director->getVisibleSize().width, 640.0f, 2.0f);
    EXPECT_EQ(director->getVisibleSize().height, 1136.0f);
    pressKey(KeyCode::F11);
    EXPECT_EQ(SDL_GetWindowFlags(window->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Back where it was and as big, the frame the whole window again.
    EXPECT_EQ(window->getPlacement(), (engine::WindowPlacement{50, 60, 400, 710}));
    EXPECT_EQ(window->getFrameSize(), engine::Size(400, 710));
    closeWindow();
}

}  // namespace
