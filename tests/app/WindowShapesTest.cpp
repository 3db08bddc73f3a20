// Any window shape shows the whole design, centred with bars where the shapes differ: every
// button of the title, the map, its menu, a dialog and the play screen lies inside the picture,
// and the mouse lands where it points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "engine/backend/SceneDump.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/MapFixture.h"

namespace {

// A window size to ask for; the name marks failures and ends the names of the saved pictures.
struct Shape {
    const char* name;
    int width;
    int height;
};

// The design is about 0.56 as wide as it is high. "tall" (0.41) is narrower, leaving bars above
// and below; "wide" (2.38) and "tiny" (1.2) are broader, leaving bars at the sides.
const Shape kShapes[] = {
    {"tall", 300, 740},
    {"wide", 1000, 420},
    {"tiny", 120, 100},
    {"design", 640, 1136},  // larger than the dummy screen: shrunk, aspect kept
};

class WindowShapesTest : public MapFixture {
protected:
    // What the window shows now, bars and all, in the build folder's window-shapes/.
    void savePicture(const std::string& name) {
        // The window's renderer is set for this one frame only and taken away again, so the steps
        // that follow do not draw through it.
        engine::Director::getInstance()->setRenderer(&window()->getRenderer());
        step(1);
        engine::Director::getInstance()->setRenderer(nullptr);
        const std::filesystem::path folder = std::filesystem::path(BUBBLE_BINARY_DIR) / "window-shapes";
        std::filesystem::create_directories(folder);
        SDL_Surface* shown = SDL_GetWindowSurface(window()->getWindow());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(IMG_SavePNG(shown, (folder / (name + ".png")).string().c_str()), 0);
    }

    // Null when the director's view is of another kind; the test checks this once after each
    // launch, before using the window.
    engine::SdlWindowView* window() const {
        return dynamic_cast<engine::SdlWindowView*>(engine::Director::getInstance()->getView());
    }

    // Every shown button of the running scene, as its dump gives it, lies inside the scene's
    // box, which is the design's to the pixel (`pixel`: design points a window pixel shows).
    void expectButtonsInside(const char* screen, float pixel) {
        // Walks the scene's JSON dump rather than the nodes themselves, and takes a button's x and
        // y as its centre.
        SCOPED_TRACE(screen);
        rapidjson::Document dump;
        dump.Parse(engine::SceneDump::toJson(*runningScene()).c_str());
        ASSERT_FALSE(dump.HasParseError());
        const float width = dump["width"].GetFloat();
        const float height = dump["height"].GetFloat();
        // The width may be off by what one window pixel covers, while the height has to be exact.
        EXPECT_NEAR(width, 640.0f, pixel) << "the picture is not the design's width";
        EXPECT_FLOAT_EQ(height, 1136.0f);
        int buttons = 0;
        // Nodes still to visit, used as a stack. The pointers lead into `dump`, which must not
        // change during the walk.
        std::vector<const rapidjson::Value*> open{&dump};
        while (!open.empty()) {
            const rapidjson::Value& node = *open.back();
            open.pop_back();
            for (const rapidjson::Value& child : node["children"].GetArray()) open.push_back(&child);
            // The children were pushed before this check, so buttons below a node that is not
            // itself a shown button are still visited.
            if (std::string(node["kind"].GetString()) != "Button" || !node["shown"].GetBool())
                continue;
            ++buttons;
            const float x = node["x"].GetFloat(), y = node["y"].GetFloat();
            const float halfW = node["width"].GetFloat() / 2, halfH = node["height"].GetFloat() / 2;
            // Half a design point is forgiven at the left, top and bottom, one window pixel at the
            // right. A button 100 wide at x = 50 starts at 0 and passes; at x = 49 it starts at -1
            // and fails.
            EXPECT_TRUE(x - halfW >= -0.5f && x + halfW <= width + pixel && y - halfH >= -0.5f &&
                        y + halfH <= height + 0.5f)
                << node["name"].GetString() << " at " << x << "," << y << " reaches out of "
                << width << " x " << height;
        }
        // A dump without a shown button would otherwise pass unchecked.
        EXPECT_GT(buttons, 0);
    }
};

TEST_F(WindowShapesTest, EveryButtonOfEveryScreenLiesInsideThePicture) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        // The placement file and the save record must both be in place before the launch, which
        // reads them.
        std::ofstream(dataDir() / AppDelegate::kWindowPlacementFile)
            << "20 20 " << shape.width << " " << shape.height << "\n";
        Record record;
        // Level 4 has to be open to this player, as it is the one tapped on the map below.
        record.currentLevel = 4;
        record.playTimes = 3;
        engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", recordText(record));
        // Where no window can be opened there is nothing to measure, so the test is skipped, not
        // failed.
        if (!launchInWindow())
            GTEST_SKIP() << SDL_GetError();
        ASSERT_NE(window(), nullptr);
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        const engine::WindowPlacement placed = window()->getPlacement();
        // The window may come out smaller than the file asks, so the checks below use its real
        // size, not the shape's.
        EXPECT_LE(placed.width, usable.w);
        EXPECT_LE(placed.height, usable.h);

        // The window's middle is the design's middle, the picture's corners the design's.
        int w = 0, h = 0;
        SDL_GetWindowSize(window()->getWindow(), &w, &h);
        const engine::Vec2 middle = window()->windowToDesign(w / 2, h / 2);
        const engine::Rect box = engine::SdlWindowView::letterbox(
            engine::Size(static_cast<float>(w), static_cast<float>(h)), engine::Size(640, 1136));
        // Window y runs downwards and design y upwards, so the picture's lower edge, origin.y plus
        // height, is design y = 0.
        const engine::Vec2 lowerLeft = window()->windowToDesign(
            static_cast<int>(box.origin.x), static_cast<int>(box.origin.y + box.size.height));
        // Design points to one window pixel: a picture 420 pixels high gives 1136 / 420, about
        // 2.7. Halving and casting to whole pixels can lose up to a pixel, hence this tolerance.
        const float pixel = 1136.0f / box.size.height;
        EXPECT_NEAR(middle.x, 320.0f, pixel);
        EXPECT_NEAR(middle.y, 568.0f, pixel);
        EXPECT_NEAR(lowerLeft.x, 0.0f, pixel);
        EXPECT_NEAR(lowerLeft.y, 0.0f, pixel);

        expectButtonsInside("title", pixel);
        savePicture(std::string("title-") + shape.name);
        SceneManager::getInstance()->showSelect();
        step(1);
        settle();
        expectButtonsInside("map", pixel);
        tapNode(mapNode("Panel_root/Panel_popup/Button_menu"));
        stepSeconds(1);
        engine::Node* close = engine::NodePath::findShown("MapMenuLayer/Button_close");
        ASSERT_NE(close, nullptr) << "the map menu did not open";
        expectButtonsInside("map menu", pixel);
        // The menu has to be gone before the level is tapped, since it lies over the map.
        tapNode(close);
        stepSeconds(1);
        ASSERT_EQ(engine::NodePath::findShown("MapMenuLayer"), nullptr);
        tapLevel(4);
        stepSeconds(1);
        ASSERT_TRUE(infoShown());
        expectButtonsInside("level info", pixel);
        tapNode(infoNode("Panel_root/Panel_popup/Button_nextlevel"));
        stepSeconds(2);
        ASSERT_TRUE(playingLineLevel());
        expectButtonsInside("play", pixel);
        savePicture(std::string("play-") + shape.name);
        // The shop is opened over the running level, so the buttons of both are in the dump if
        // shown.
        SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_LIFE);
        stepSeconds(1);
        expectButtonsInside("shop over play", pixel);
        // Each shape needs a launch of its own, because the placement is read when the window
        // opens.
        closeWindow();
    }
}

}  // namespace
