#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "DialogTest.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/backend/Screenshot.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "screens/DialogLayout.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerBubbleQuitLevel.h"
#include "screens/LayerBuyBostter.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "screens/LayerMapMenu.h"
#include "screens/LoadingOverlay.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Each dialog drawn by the software renderer over the screen it opens from, saved as
// build/dialog-<name>.png for a look, and checked where its parts must show.
class DialogScreenshotTest : public DialogTest {
protected:
    // The running scene as RGBA, also written to build/dialog-<name>.png.
    Surface shoot(const std::string& name) {
        SDL_Surface* shot = engine::renderRunningScene();
        if (shot == nullptr) {
            return nullptr;
        }
        Surface rgba(SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(shot);
        const std::string png = std::string(BUBBLE_BINARY_DIR) + "/dialog-" + name + ".png";
        EXPECT_EQ(IMG_SavePNG(rgba.get(), png.c_str()), 0) << IMG_GetError();
        return rgba;
    }
    // The pixel under a world point (y up).
    static SDL_Color at(const Surface& s, engine::Vec2 world) {
        const int x = static_cast<int>(world.x);
        const int y = s->h - 1 - static_cast<int>(world.y);
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    // The game screen as the backdrop every dialog opens over; returns the layer to add to.
    engine::Layer* overGameScreen() {
        engine::Layer* host = launchWithHost();
        host->addChild(DialogLayout::build("BubbleScene.csb").root);
        return host;
    }
    // The board of a dialog is drawn whole: cream all along its inner left and right edges
    // (where no content sits) below the title and the close button.
    void expectBoard(const Surface& shot, engine::Node* popup) {
        ASSERT_NE(popup, nullptr);
        const engine::Size size = popup->getContentSize();
        int bad = 0;
        for (float y = 40; y < size.height - 150; y += 20) {
            for (float x : {28.0f, size.width - 28}) {
                bad += isCream(at(shot, popup->convertToWorldSpace(engine::Vec2(x, y)))) ? 0 : 1;
            }
        }
        EXPECT_EQ(bad, 0) << "points off the board's cream";
    }
    // Cream of the boards and plates: light, warm (red over blue).
    static bool isCream(SDL_Color c) {
        return c.r > 220 && c.g > 190 && c.b > 130 && c.r > c.b + 25;
    }
};

TEST_F(DialogScreenshotTest, LoadingPanelIsACreamPlateOverTheDimmedScreen) {
    launch();
    engine::Node* overlay = LoadingOverlay::show();
    step(1);
    Surface shot = shoot("loading");
    ASSERT_NE(shot, nullptr);
    engine::Node* plate = findNode(overlay, "Panel_root/Panel_popup/Panel_loading");
    ASSERT_NE(plate, nullptr);
    const engine::Vec2 centre = worldCentre(plate);
    EXPECT_TRUE(isCream(at(shot, centre + engine::Vec2(-150, -20))));
    // The text is drawn in brown on the plate.
    engine::Node* text = findNode(plate, "Text_loading");
    ASSERT_NE(text, nullptr);
    int brown = 0;
    const engine::Vec2 t = worldCentre(text);
    for (int dx = -60; dx <= 60; dx += 2) {
        SDL_Color c = at(shot, t + engine::Vec2(static_cast<float>(dx), 0));
        brown += (c.r < 170 && c.b < 90) ? 1 : 0;
    }
    EXPECT_GT(brown, 4);
}

TEST_F(DialogScreenshotTest, LevelCompletedWithThreeStars) {
    engine::Layer* host = overGameScreen();
    DataCenter* data = DataCenter::getInstance();
    data->setPlayLevelID(1);
    ASSERT_TRUE(data->playLevel(1));
    data->winLevel(1, 3, 12345, 20);
    LayerLevelWin* win = LayerLevelWin::create();
    host->addChild(win);
    stepSeconds(3.0f);
    Surface shot = shoot("win");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, findNode(win, "BubbleWinLayer/Panel_root/Panel_popup"));
}

TEST_F(DialogScreenshotTest, LevelFailed) {
    engine::Layer* host = overGameScreen();
    LayerLevelLost* lost = LayerLevelLost::create();
    host->addChild(lost);
    lost->showDogiAM();
    stepSeconds(2.5f);
    Surface shot = shoot("fail");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, findNode(lost, "BubbleFailLevel/Panel_root/Panel_popup"));
}

// The save offer as the play layer builds it: the layout centred on the screen.
TEST_F(DialogScreenshotTest, SaveALifeOffer) {
    engine::Layer* host = overGameScreen();
    const DialogLayout offer = DialogLayout::load(host, "BubbleSaveLayer.csb");
    step(1);
    Surface shot = shoot("save");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, offer.popup);
}

TEST_F(DialogScreenshotTest, InGameMenuAndQuitConfirmation) {
    engine::Layer* host = overGameScreen();
    LayerBubbleMenu* menu = LayerBubbleMenu::create();
    menu->setStartPos(engine::Vec2(580, 1090));
    host->addChild(menu);
    stepSeconds(0.6f);
    Surface shot = shoot("menu");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, findNode(menu, "BubbleMenuLayer/Panel_root/Panel_popup"));
    menu->removeFromParent();

    LayerBubbleQuitLevel* quit = LayerBubbleQuitLevel::create();
    host->addChild(quit);
    step(1);
    shot = shoot("quit");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, findNode(quit, "BubbleQuitLayer/Panel_root/Panel_popup"));
}

TEST_F(DialogScreenshotTest, MapMenu) {
    engine::Layer* host = overGameScreen();
    LayerMapMenu* menu = LayerMapMenu::create();
    menu->setStartPos(engine::Vec2(60, 1090));
    host->addChild(menu);
    stepSeconds(0.6f);
    Surface shot = shoot("mapmenu");
    ASSERT_NE(shot, nullptr);
    expectBoard(shot, findNode(menu, "MapMenuLayer/Panel_root/Panel_popup"));
}

// The booster shop over the game screen: its board, the item's picture on its sunny stage, and
// the coin on each offer; 9 s later the offers show the item instead of the coin.
TEST_F(DialogScreenshotTest, BoosterShop) {
    overGameScreen();
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_RAINBOW);
    stepSeconds(0.6f);
    Surface shot = shoot("shop");
    ASSERT_NE(shot, nullptr);
    auto* shop =
        dynamic_cast<LayerBuyBostter*>(runningScene()->getChildByTag(LayerBuyBostter::kTag));
    ASSERT_NE(shop, nullptr);
    engine::Node* popup = findNode(shop, "BuyItemLayer/Panel_root/Panel_popup");
    expectBoard(shot, popup);
    // The rainbow bubble's wedges: strongly coloured points on a ring round the picture's
    // centre (the gloss and the sparkle take a few).
    auto colouredAround = [](const Surface& on, engine::Vec2 centre, float radius) {
        int coloured = 0;
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.5235988f;
            const SDL_Color c =
                at(on, centre + engine::Vec2(radius * std::cos(a), radius * std::sin(a)));
            coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100 ? 1 : 0;
        }
        return coloured;
    };
    const engine::Vec2 picture = worldCentre(findNode(popup, "Image_block_bg/Image_life"));
    EXPECT_GE(colouredAround(shot, picture, 45), 9);
    // Gold round the middle of each offer's coin.
    auto goldAround = [](const Surface& on, engine::Vec2 centre) {
        int gold = 0;
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.5235988f;
            const SDL_Color c = at(on, centre + engine::Vec2(14 * std::cos(a), 14 * std::sin(a)));
            gold += (c.r > 200 && c.g > 150 && c.b < 100) ? 1 : 0;
        }
        return gold;
    };
    // Cool colours, which the rainbow's blue and purple wedges have and a coin never.
    auto coolAround = [](const Surface& on, engine::Vec2 centre) {
        int cool = 0;
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 0.5235988f;
            const SDL_Color c = at(on, centre + engine::Vec2(14 * std::cos(a), 14 * std::sin(a)));
            cool += c.b > c.r + 40 ? 1 : 0;
        }
        return cool;
    };
    for (const char* offer : {"Button_item1", "Button_item2"}) {
        const engine::Vec2 coin = worldCentre(findNode(popup, std::string(offer) + "/Image_coin"));
        EXPECT_GE(goldAround(shot, coin), 4) << offer;
        EXPECT_EQ(coolAround(shot, coin), 0) << offer;
    }
    stepSeconds(9.0f);
    Surface items = shoot("shop-items");
    ASSERT_NE(items, nullptr);
    // The rainbow icon in place of the coin.
    const engine::Vec2 icon = worldCentre(findNode(popup, "Button_item1/Image_icon"));
    EXPECT_GE(coolAround(items, icon), 2);
    EXPECT_GE(colouredAround(items, icon, 14), 6);
}

// In a window wider than the design the dim covers the whole width and the board stays in
// the middle.
TEST_F(DialogScreenshotTest, DimCoversAWideWindow) {
    engine::Director::getInstance()->getView()->setFrameSize(1000, 1136);
    engine::Layer* host = launchWithHost();
    ASSERT_EQ(host->getContentSize().width, 1000);
    host->addChild(DialogLayout::build("BubbleScene.csb").root);
    LayerBubbleQuitLevel* quit = LayerBubbleQuitLevel::create();
    host->addChild(quit);
    step(1);
    Surface shot = shoot("wide");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 1000);
    engine::Node* popup = findNode(quit, "BubbleQuitLayer/Panel_root/Panel_popup");
    expectBoard(shot, popup);
    EXPECT_NEAR(worldCentre(popup).x, 500, 1);
    // The dim panel spans the window from edge to edge.
    engine::Node* dim = findNode(quit, "BubbleQuitLayer/Panel_root");
    ASSERT_NE(dim, nullptr);
    const engine::Size size = dim->getContentSize();
    EXPECT_NEAR(dim->convertToWorldSpace(engine::Vec2(0, 0)).x, 0, 0.5f);
    EXPECT_NEAR(dim->convertToWorldSpace(engine::Vec2(size.width, size.height)).x, 1000, 0.5f);
}

}  // namespace
