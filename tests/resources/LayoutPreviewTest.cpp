#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/TempFolder.h"

namespace fs = std::filesystem;

// layout_preview runs as the art engineers run it, on the built res/ folder.
class LayoutPreviewTest : public ::testing::Test {
protected:
    static int run(const std::string& args) {
        const std::string command = std::string(BUBBLE_BINARY_DIR) + "/layout_preview " + args +
                                    " --res " + BUBBLE_BINARY_DIR + "/res 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Renders and loads the picture; null when the run failed.
    SDL_Surface* render(const std::string& layout, const std::string& options) {
        const fs::path png =
            fs::path(folder_.path()) / ("shot" + std::to_string(++shots_) + ".png");
        if (run(layout + " " + png.string() + " " + options) != 0)
            return nullptr;
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded)
            return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    // Pixel at a design point (origin lower left, y up).
    static SDL_Color pixel(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Pixels that differ between two pictures inside a rectangle of design points.
    static int differing(SDL_Surface* a, SDL_Surface* b, int x0, int y0, int w, int h) {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const SDL_Color p = pixel(a, x, y);
                const SDL_Color q = pixel(b, x, y);
                count += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
            }
        }
        return count;
    }

    harness::TempFolder folder_;
    int shots_ = 0;
};

// The example layout's yellow button panel sits at (320, 468) over the dark root panel; hidden,
// the root panel shows through; the picture has the design size.
TEST_F(LayoutPreviewTest, DrawsTheLayoutAsTheScreenPlacesIt) {
    SDL_Surface* plain = render("Example.csb", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->w, 640);
    EXPECT_EQ(plain->h, 1136);
    const SDL_Color button = pixel(plain, 320, 468);
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.b, 100);

    SDL_Surface* hidden = render("Example.csb", "--hide Panel_root/Panel_popup/Panel_button");
    ASSERT_NE(hidden, nullptr);
    EXPECT_LT(pixel(hidden, 320, 468).r, 100);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(hidden);
}

// Added sprites and textures land where they are asked for; playing the effects timeline turns
// the bomb's flash into smoke, so the picture changes where the bomb is.
TEST_F(LayoutPreviewTest, PlacesSpritesAndPlaysTimelines) {
    const std::string bomb = "--show Panel_game/Panel_bubble/Sprite_bomb";
    SDL_Surface* before = render("BubbleScene.csb", bomb);
    SDL_Surface* after = render("BubbleScene.csb", bomb + " --timeline 1 --frames 30");
    SDL_Surface* dressed = render("BubbleScene.csb",
                                  "--texture Panel_game/Image_bg=imgs/bg/bubble_bg_bg8.jpg "
                                  "--sprite Panel_game/Panel_bubble=Bubble_Yellow.png@100,800,5");
    ASSERT_TRUE(before && after && dressed);
    // The bomb plays at (320, 500) of the board panel, which starts 116 points up.
    EXPECT_GT(differing(before, after, 270, 566, 100, 100), 2000);
    EXPECT_EQ(differing(before, after, 0, 1100, 20, 20), 0);

    const SDL_Color bubble = pixel(dressed, 100, 916 - 18);  // below the white star
    EXPECT_GT(bubble.r, 200);
    EXPECT_GT(bubble.g, 160);
    EXPECT_LT(bubble.b, 120);
    EXPECT_GT(differing(before, dressed, 300, 700, 40, 40), 1000) << "the night sky is missing";
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    SDL_FreeSurface(dressed);
}

TEST_F(LayoutPreviewTest, RefusesWhatItCannotDo) {
    const std::string out = (fs::path(folder_.path()) / "x.png").string();
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("Example.csb " + out + " --frames many"), 2);
    EXPECT_EQ(run("Example.csb " + out + " --sprite nowhere"), 2);
    EXPECT_EQ(run("Missing.csb " + out), 1);
    EXPECT_EQ(run("Example.csb " + out + " --hide Panel_root/Nothing"), 1);
    EXPECT_EQ(run("Example.csb " + out + " --texture Panel_root=imgs/bg/bubble_bg_bg1.jpg"), 1);
    EXPECT_FALSE(fs::exists(out));
}
