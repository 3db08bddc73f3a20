/*
 * Checks the built sprite sheets from three sides: the names and sizes the engine's frame cache
 * hands out, the packing the descriptors declare, and the pixels really drawn. Name lookups go
 * through the shared cache, so each test that uses it adds its sheets first. The packing test
 * instead sets the text read by PlistSheet against the decoded texture. The hue and mascot tests
 * take a frame's rectangle and read the texture's surface bytes directly, relying on unrotated
 * frames of the sizes checked in the first test.
 */
#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PlistSheet.h"
#include "ResourceFolderTest.h"
#include "data/GameConstants.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/Texture.h"

namespace {

constexpr int kBubbleSide = 58;  // 2R = 640 / 11 design points, rounded
constexpr int kPadding = 2;

// Both paths are relative to the resource root. The last part of the texture path must also equal
// the file name written in the descriptor.
struct Sheet {
    const char* plist;
    const char* texture;
};
// A sheet added here is covered by both the name test and the packing test. The count in the type
// has to grow with the list, as a count that is too large would leave null paths at the end.
constexpr std::array<Sheet, 7> kSheets{{
    {"imgs/Bubble.plist", "imgs/Bubble.png"},
    {"imgs/am/Bubble_Cannon.plist", "imgs/am/Bubble_Cannon.png"},
    {"imgs/ui_common.plist", "imgs/ui_common.png"},
    {"imgs/Dogi.plist", "imgs/Dogi.png"},
    {"imgs/Booster.plist", "imgs/Booster.png"},
    {"imgs/BuyItem.plist", "imgs/BuyItem.png"},
    {"imgs/Tech.plist", "imgs/Tech.png"},
}};

// The mascot's figures other screens show; each is a 180 x 180 canvas.
constexpr int kDogiSide = 180;
constexpr std::array<const char*, 9> kDogiFrames{
    "dogi_ready.png", "dogi_idle.png",  "dogi_shoot.png", "dogi_win.png",  "dogi_lost.png",
    "dogi_run_1.png", "dogi_run_2.png", "dogi_run_3.png", "dogi_run_4.png"};

}  // namespace

// Every frame name the game asks the bubble sheet for, and the cannon's frames, at their sizes.
TEST_F(ResourceFolderTest, SheetsHoldEveryFrameTheGameNames) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Lookups below give only a frame name and no sheet, so all sheets are added before the first
    // one.
    for (const Sheet& sheet : kSheets) {
        ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet.plist)) << sheet.plist;
    }
    struct Wanted {
        std::string name;
        int w;
        int h;
    };
    std::vector<Wanted> wanted;
    // Entries that begin with the terminator name no picture and are skipped; looking them up
    // would fail the test.
    for (const Bubble_IMG& row : BUBBLE_IMG_TABLE) {
        if (row.image[0] != '\0') {
            wanted.push_back({row.image, kBubbleSide, kBubbleSide});
        }
        for (const char* burst : row.burstFrames) {
            if (burst[0] != '\0') {
                wanted.push_back({burst, kBubbleSide, kBubbleSide});
            }
        }
    }
    for (const char* overlay : {BUBBLE_BONE_SHELL_IMG, BUBBLE_ICE_IMG, "G2_powerball_01.png"}) {
        wanted.push_back({overlay, kBubbleSide, kBubbleSide});
    }
    for (int i = 0; i <= 4; ++i) {
        wanted.push_back({"Cannon_" + std::to_string(i) + ".png", 90, 150});
    }
    for (const char* dogi : kDogiFrames) {
        wanted.push_back({dogi, kDogiSide, kDogiSide});
    }
    // Guards against a table that has lost its rows. The overlays, cannon and mascot give 3 + 5 +
    // 9 = 17 names, so at least 32 must come from the table; repeated names count each time.
    ASSERT_GE(wanted.size(), 49u);
    for (const Wanted& w : wanted) {
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(w.name);
        ASSERT_NE(frame, nullptr) << w.name;
        EXPECT_NE(frame->getTexture(), nullptr) << w.name;
        EXPECT_EQ(frame->getRectInPixels().size.width, w.w) << w.name;
        EXPECT_EQ(frame->getRectInPixels().size.height, w.h) << w.name;
        // The pixel tests below walk a rectangle upright from its origin, which would read the
        // wrong pixels for a rotated frame.
        EXPECT_FALSE(frame->isRotated()) << w.name;
    }
}

// The UI kit's frames at the sizes every screen lays them out with.
TEST_F(ResourceFolderTest, UiKitHoldsEveryButtonAndIconAtItsSize) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("imgs/ui_common.plist"));
    struct Wanted {
        std::string name;
        int w;
        int h;
    };
    std::vector<Wanted> wanted;
    for (const char* colour : {"green", "orange", "blue", "red"}) {
        wanted.push_back({std::string("ui_btn_") + colour + ".png", 220, 84});
        wanted.push_back({std::string("ui_btn_") + colour + "_small.png", 150, 64});
    }
    for (const char* answer : {"yes", "no"}) {
        wanted.push_back({std::string("ui_icon_") + answer + ".png", 64, 64});
    }
    // The on and off buttons share one size, so exchanging the pictures does not change the
    // button's extent.
    for (const char* sound : {"music", "effect"}) {
        wanted.push_back({std::string("ui_icon_") + sound + ".png", 64, 64});
        wanted.push_back({std::string("ui_btn_") + sound + ".png", 96, 96});
        wanted.push_back({std::string("ui_btn_") + sound + "_off.png", 96, 96});
    }
    wanted.insert(wanted.end(), {{"ui_btn_close.png", 76, 76},
                                 {"ui_ribbon.png", 440, 100},
                                 {"ui_coin.png", 52, 52},
                                 {"ui_heart.png", 52, 52},
                                 {"ui_star_on.png", 110, 110},
                                 {"ui_star_off.png", 110, 110},
                                 {"ui_item_star.png", 96, 96},
                                 {"ui_item_star_gray.png", 96, 96},
                                 {"ui_plate.png", 420, 120},
                                 {"ui_light.png", 512, 512}});
    for (const Wanted& w : wanted) {
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(w.name);
        ASSERT_NE(frame, nullptr) << w.name;
        EXPECT_EQ(frame->getRectInPixels().size.width, w.w) << w.name;
        EXPECT_EQ(frame->getRectInPixels().size.height, w.h) << w.name;
    }
}

// The descriptor agrees with its texture; frames lie inside it, keep their padding apart, are
// drawn (not blank), and nothing is drawn between them.
TEST_F(ResourceFolderTest, SheetFramesArePackedApartInsideTheirTexture) {
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.plist);
        const std::string xml = engine::FileUtils::getInstance().getStringFromFile(sheet.plist);
        PlistSheet plist;
        ASSERT_TRUE(PlistSheet::parse(xml, plist));
        EXPECT_EQ(plist.format, "2");
        const std::string texturePath = sheet.texture;
        // Keeps what follows the last slash: "imgs/am/Bubble_Cannon.png" gives
        // "Bubble_Cannon.png".
        EXPECT_EQ(plist.textureFileName, texturePath.substr(texturePath.rfind('/') + 1));

        engine::Texture* texture = loadTexture(sheet.texture);
        ASSERT_NE(texture, nullptr);
        const int W = texture->getPixelsWide();
        const int H = texture->getPixelsHigh();
        // Compared as text, so the descriptor must write the size without spaces.
        EXPECT_EQ(plist.size, "{" + std::to_string(W) + "," + std::to_string(H) + "}");
        ASSERT_FALSE(plist.frames.empty());
        EXPECT_EQ(plist.layoutProblem(W, H, kPadding), "");

        int inside = 0;
        for (const PlistSheet::Frame& f : plist.frames) {
            // No offset, no rotation and a source size equal to the frame's mean that the frame is
            // stored as its whole canvas, untrimmed.
            EXPECT_EQ(f.offset, "{0,0}") << f.name;
            EXPECT_EQ(f.rotated, "false") << f.name;
            EXPECT_EQ(f.sourceSize, "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}")
                << f.name;
            // At least one pixel in a hundred must be visible: a 58 x 58 frame has 3364 pixels, so
            // 34 pass and 33 do not.
            const int seen = visiblePixels(*texture, f.x, f.y, f.w, f.h);
            // The faintest burst frame still keeps a few droplets.
            EXPECT_GE(seen * 100, f.w * f.h) << f.name << " is (nearly) blank";
            inside += seen;
        }
        // The frames must not overlap for this sum to hold, since a shared pixel would be counted
        // twice. A stray pixel in the padding makes the whole-texture count larger than the sum.
        EXPECT_EQ(visiblePixels(*texture, 0, 0, W, H), inside) << "pixels drawn outside frames";
    }
}

// Colour bubbles differ in hue by a clear margin, so no two colours can be confused; the inner
// marks (drawn white) pull every hue the same way and do not hide the difference.
TEST_F(ResourceFolderTest, ColourBubblesHaveDistinctHues) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("imgs/Bubble.plist"));
    std::vector<std::pair<std::string, double>> hues;
    // Walks the types as consecutive integers, both ends included, so each value between them
    // needs a picture of its own.
    for (int type = BUBBLE_BLUE; type <= BUBBLE_YELLOW; ++type) {
        const char* name = findBubbleImg(type).image;
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        SDL_Surface* s = frame->getTexture()->getSurface();
        const auto& r = frame->getRectInPixels();
        double sum[3] = {0, 0, 0};
        for (int y = static_cast<int>(r.origin.y); y < r.origin.y + r.size.height; ++y) {
            // Rows are stepped by pitch because a surface row may be longer than its pixels; each
            // pixel is read as four bytes, red, green, blue, alpha.
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = static_cast<int>(r.origin.x); x < r.origin.x + r.size.width; ++x) {
                const Uint8* p = row + x * 4;
                for (int c = 0; c < 3; ++c) {
                    // Weighting by alpha keeps clear pixels out of the sum and lets soft edges
                    // count in part: a value of 200 at alpha 51 adds 40.
                    sum[c] += p[c] * p[3] / 255.0;
                }
            }
        }
        const double mx = std::max({sum[0], sum[1], sum[2]});
        const double mn = std::min({sum[0], sum[1], sum[2]});
        // Also protects the divisions below: with equal sums, all zero included, the spread is 0
        // and the test stops here.
        ASSERT_GT(mx - mn, 0.15 * mx) << name << " is grey";
        double hue = 0;
        if (mx == sum[0]) {
            // Adding 6 before the remainder keeps hues just below red positive: a quotient of -0.5
            // becomes 5.5, or 330 degrees.
            hue = 60.0 * std::fmod((sum[1] - sum[2]) / (mx - mn) + 6.0, 6.0);
        } else if (mx == sum[1]) {
            hue = 60.0 * ((sum[2] - sum[0]) / (mx - mn) + 2.0);
        } else {
            hue = 60.0 * ((sum[0] - sum[1]) / (mx - mn) + 4.0);
        }
        hues.emplace_back(name, hue);
    }
    for (size_t i = 0; i < hues.size(); ++i) {
        for (size_t j = i + 1; j < hues.size(); ++j) {
            double d = std::fabs(hues[i].second - hues[j].second);
            // Hue is a circle, so the shorter way round counts: 350 and 10 differ by 340 at first,
            // then by 20.
            d = std::min(d, 360.0 - d);
            EXPECT_GE(d, 15.0) << hues[i].first << " (" << hues[i].second << ") vs "
                               << hues[j].first << " (" << hues[j].second << ")";
        }
    }
}

// Frames swap in place on the dog's spot, so every figure stands on the bottom centre of its
// canvas: the lowest solid pixel is near the bottom edge and the figure is centred across.
TEST_F(ResourceFolderTest, MascotFiguresStandOnTheBottomCentre) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("imgs/Dogi.plist"));
    for (const char* name : kDogiFrames) {
        engine::SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        SDL_Surface* s = frame->getTexture()->getSurface();
        const auto& r = frame->getRectInPixels();
        const int x0 = static_cast<int>(r.origin.x);
        const int y0 = static_cast<int>(r.origin.y);
        int lowest = -1;
        double columns = 0;
        double solid = 0;
        // Rows run downwards from the canvas top, so the last solid row met is the lowest. The
        // loops use the fixed canvas side and not the frame's own size.
        for (int y = 0; y < kDogiSide; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + (y0 + y) * s->pitch;
            for (int x = 0; x < kDogiSide; ++x) {
                // The shadow is faint; only the dog himself is solid.
                if (row[(x0 + x) * 4 + 3] > 128) {
                    lowest = y;
                    columns += x;
                    solid += 1;
                }
            }
        }
        // More than 4050 solid pixels are required, which also keeps the division by their count
        // away from zero.
        ASSERT_GT(solid, kDogiSide * kDogiSide / 8) << name << " is (nearly) empty";
        EXPECT_GE(lowest, kDogiSide - 30) << name << " floats above the ground";
        // The mean column of the solid pixels may lie between 68 and 112, leaving room for poses
        // that lean or reach to one side.
        EXPECT_NEAR(columns / solid, kDogiSide / 2.0, 22.0) << name << " is off centre";
    }
}
