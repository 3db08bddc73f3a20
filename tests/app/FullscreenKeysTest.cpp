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
    // The mouse lands where it points: the screen's middle is the design's, the box's lower left
    // corner the design's origin.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->getWindow(), &w, &h);
    const engine::Rect box = engine::SdlWindowView::letterbox(
        engine::Size(static_cast<float>(w), static_cast<float>(h)), engine::Size(640, 1136));
    ASSERT_GT(box.origin.x, 0.0f) << "the dummy screen is wider than the design";
    const engine::Vec2 middle = window->windowToDesign(w / 2, h / 2);
    EXPECT_NEAR(middle.x, 320.0f, 2.0f);
    EXPECT_NEAR(middle.y, 568.0f, 2.0f);
    const engine::Vec2 corner = window->windowToDesign(static_cast<int>(box.origin.x), h);
    EXPECT_NEAR(corner.x, 0.0f, 0.5f);
    EXPECT_NEAR(corner.y, 0.0f, 0.5f);
    pressKey(KeyCode::F11);
    EXPECT_EQ(SDL_GetWindowFlags(window->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Back where it was and as big, the frame the whole window again.
    EXPECT_EQ(window->getPlacement(), (engine::WindowPlacement{50, 60, 400, 710}));
    EXPECT_EQ(window->getFrameSize(), engine::Size(400, 710));
    closeWindow();
}

}  // namespace
