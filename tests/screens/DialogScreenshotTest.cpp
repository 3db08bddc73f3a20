#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "DialogTest.h"
#include "engine/backend/Screenshot.h"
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

}  // namespace
