/*
 * Runs svg_atlas, svg_render and bmfont_bake from the build folder as separate programs and judges
 * them by exit code and by the files they leave behind. A test writes small SVG or JSON inputs
 * into its temporary folder, starts a tool through the shell, then reads the result back: pictures
 * are decoded into engine textures and probed pixel by pixel, while sheets and font descriptors
 * are checked as text. The inputs use flat colours and known sizes, so the expected pixels follow
 * from simple arithmetic. Refusals are tested too, mostly with a check that no output file
 * appeared.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlistSheet.h"
#include "engine/TempFolder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"

namespace fs = std::filesystem;

// The build's image tools run as programs on small generated inputs, to reach sizes and
// failures the real art never has.
class ImageToolsTest : public ::testing::Test {
protected:
    // Creates the frames folder ahead of each test, so the atlas tests can write into it at once
    // and the refusal test starts from a folder that exists but is empty.
    void SetUp() override { fs::create_directories(dir_ / "frames"); }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    // Returns the tool's exit code, or -1 when it did not exit normally, for instance when a
    // signal ended it. The arguments go to the shell unquoted, so a caller must quote a path that
    // contains spaces. Error output is dropped, which keeps expected refusals out of the test log.
    static int run(const std::string& tool, const std::string& args) {
        const std::string command =
            std::string(BUBBLE_BINARY_DIR) + "/" + tool + " " + args + " 2>/dev/null";
        // std::system gives a POSIX wait status rather than the exit code itself, so it has to be
        // unpacked before it can be compared with 0, 1 or 2.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // An opaque w x h rectangle in one colour, so every pixel of a frame is known.
    void writeSvg(const fs::path& path, int w, int h, const char* colour) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before a tool is started on it. A named stream still open at that point
        // could leave the tool a partly written file.
        std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                            << "\" height=\"" << h << "\"><rect width=\"" << w << "\" height=\""
                            << h << "\" fill=\"" << colour << "\"/></svg>\n";
    }

    // 80 x 20: blue on the left half, red on the right.
    void writeSvgHalves(const fs::path& path) {
        std::ofstream(path)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" "
               "height=\"20\"><rect width=\"40\" height=\"20\" fill=\"#0000ff\"/>"
               "<rect x=\"40\" width=\"40\" height=\"20\" fill=\"#ff0000\"/></svg>\n";
    }

    static engine::Texture* decodeFile(const fs::path& path) {
        // The empty braces stand for the end-of-stream iterator, so the whole file is read. A file
        // that cannot be opened yields no bytes, and callers assert on the texture before they use
        // it.
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
        return engine::Texture::createFromBytes(bytes, path.string());
    }

    // Reads the bytes unchanged, line ends included, which matters to checks that search for a
    // newline. A file that cannot be opened reads as an empty text.
    static std::string readText(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }

    // Reads four bytes per pixel in the order red, green, blue, alpha. Rows are stepped by the
    // surface's pitch, since a row may be longer than width times 4. The coordinates are not
    // checked, so they must lie inside the picture.
    static SDL_Color pixel(const engine::Texture& t, int x, int y) {
        const auto* p =
            static_cast<const Uint8*>(t.getSurface()->pixels) + y * t.getSurface()->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
    // its value from this one.
    harness::TempFolder folder_;
    fs::path dir_{folder_.path()};
};

// Frame sets of awkward shapes: each frame keeps its size, lies inside the texture 2 px from
// everything else, and shows its own colour from corner to corner with nothing bleeding out.
TEST_F(ImageToolsTest, AtlasPacksEveryFrameApartAtItsOwnSize) {
    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> sizes;
    };
    // The remainders spread 30 sizes over widths 5 to 114 and heights 5 to 94 in a fixed order, so
    // a failure repeats exactly. The first three frames are 5 x 5, 42 x 58 and 79 x 21.
    std::vector<std::pair<int, int>> mixed;
    for (int i = 0; i < 30; ++i) {
        mixed.emplace_back(5 + (i * 37) % 110, 5 + (i * 53) % 90);
    }
    // One frame is fifteen times as wide as each of the twelve others, so a packer has to fit
    // short rows beside or below a long one.
    std::vector<std::pair<int, int>> oneWide = {{300, 12}};
    for (int i = 0; i < 12; ++i) {
        oneWide.emplace_back(20, 20);
    }
    const std::vector<Case> cases = {
        {"single frame", {{58, 58}}},
        {"mixed sizes", mixed},
        {"one wide among small", oneWide},
        {"tall frames", {{10, 200}, {12, 180}, {8, 220}, {58, 58}}},
    };
    // The palette and the rgb table must keep the same order, as frame i is drawn with one and
    // checked against the other at i % 6. Channels are only 0 or 255, so the corner checks can ask
    // for exact values.
    const char* palette[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};
    const SDL_Color rgb[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                             {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Empties the folder between cases. Otherwise the 30 files of the mixed case would still
        // be there when the next case expects 13 frames.
        fs::remove_all(dir_ / "frames");
        fs::create_directories(dir_ / "frames");
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            // Zero-padded so file order, colour and index agree.
            char name[32];
            // Gives f000.svg, f001.svg and so on; without the zeros, f10 would sort before f2.
            std::snprintf(name, sizeof name, "f%03zu.svg", i);
            writeSvg(dir_ / "frames" / name, c.sizes[i].first, c.sizes[i].second, palette[i % 6]);
        }
        ASSERT_EQ(run("svg_atlas", (dir_ / "frames").string() + " " + (dir_ / "s.png").string() +
                                       " " + (dir_ / "s.plist").string()),
                  0);
        PlistSheet sheet;
        ASSERT_TRUE(PlistSheet::parse(readText(dir_ / "s.plist"), sheet));
        EXPECT_EQ(sheet.textureFileName, "s.png");
        engine::RefPtr<engine::Texture> texture(decodeFile(dir_ / "s.png"));
        ASSERT_TRUE(texture);
        const int W = texture->getPixelsWide();
        const int H = texture->getPixelsHigh();
        EXPECT_EQ(sheet.size, "{" + std::to_string(W) + "," + std::to_string(H) + "}");
        // Stops the test on a mismatch, because the loop below uses the sheet's index to look up
        // c.sizes.
        ASSERT_EQ(sheet.frames.size(), c.sizes.size());
        // An empty text means no problem was found; the 2 is the required gap in pixels.
        EXPECT_EQ(sheet.layoutProblem(W, H, 2), "");
        for (size_t i = 0; i < sheet.frames.size(); ++i) {
            const PlistSheet::Frame& f = sheet.frames[i];
            char name[32];
            // Frames are listed under a .png name although their sources are .svg. Matching the
            // name at index i also proves the order, on which the size and colour checks below
            // depend.
            std::snprintf(name, sizeof name, "f%03zu.png", i);
            ASSERT_EQ(f.name, name);
            EXPECT_EQ(f.w, c.sizes[i].first) << f.name;
            EXPECT_EQ(f.h, c.sizes[i].second) << f.name;
            // The last column is x + w - 1: a frame 58 wide at x = 2 covers columns 2 to 59. Full
            // alpha and the exact colour at the four corners show that the frame was neither
            // shifted nor softened at its borders.
            const int xs[] = {f.x, f.x + f.w - 1};
            const int ys[] = {f.y, f.y + f.h - 1};
            for (int x : xs) {
                for (int y : ys) {
                    const SDL_Color p = pixel(*texture, x, y);
                    EXPECT_TRUE(p.r == rgb[i % 6].r && p.g == rgb[i % 6].g && p.b == rgb[i % 6].b &&
                                p.a == 255)
                        << f.name << " corner " << x << "," << y;
                }
            }
            // Just outside the frame is padding, left empty.
            EXPECT_EQ(pixel(*texture, f.x - 1, f.y).a, 0) << f.name;
            // This probe lies diagonally past the bottom right corner, the one above it just left
            // of the top left corner.
            EXPECT_EQ(pixel(*texture, f.x + f.w, f.y + f.h).a, 0) << f.name;
        }
    }
}

// The order matters: the empty folder is tried first, because the broken SVG is then written into
// that same folder. The closing check covers the three runs together, as they share one output
// path.
TEST_F(ImageToolsTest, AtlasRefusesEmptyOrBrokenFrameFolders) {
    const std::string out = (dir_ / "s.png").string() + " " + (dir_ / "s.plist").string();
    EXPECT_NE(run("svg_atlas", (dir_ / "frames").string() + " " + out), 0) << "empty folder";
    EXPECT_NE(run("svg_atlas", (dir_ / "missing").string() + " " + out), 0) << "no folder";
    std::ofstream(dir_ / "frames" / "bad.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    EXPECT_NE(run("svg_atlas", (dir_ / "frames").string() + " " + out), 0) << "broken SVG";
    EXPECT_FALSE(fs::exists(dir_ / "s.plist"));
}

// Sizes follow the document, or the requested size with the aspect kept; JPEG and PNG both
// come out decodable; bad requests fail without writing anything.
TEST_F(ImageToolsTest, RenderHonoursSizeAndFormat) {
    writeSvg(dir_ / "in.svg", 40, 20, "#336699");
    struct Case {
        const char* args;
        const char* out;
        int w;
        int h;
    };
    // The source is 40 x 20. A width of 80 doubles it to 80 x 40 and a height of 10 halves it to
    // 20 x 10, but when both are given they are taken as they are, so 64 x 64 gives up the 2:1
    // shape.
    const Case cases[] = {
        {"", "a.png", 40, 20},
        {"--width 80", "b.png", 80, 40},
        {"--height 10", "c.jpg", 20, 10},
        {"--width 64 --height 64", "d.jpeg", 64, 64},
        {"--quality 50", "e.jpg", 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        ASSERT_EQ(run("svg_render",
                      (dir_ / "in.svg").string() + " " + (dir_ / c.out).string() + " " + c.args),
                  0);
        engine::RefPtr<engine::Texture> texture(decodeFile(dir_ / c.out));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getPixelsWide(), c.w);
        EXPECT_EQ(texture->getPixelsHigh(), c.h);
        const SDL_Color p = pixel(*texture, c.w / 2, c.h / 2);
        // The margin of 6 leaves room for JPEG loss; the same check serves the PNG outputs.
        EXPECT_NEAR(p.r, 0x33, 6);
        EXPECT_NEAR(p.g, 0x66, 6);
        EXPECT_NEAR(p.b, 0x99, 6);
    }
    ASSERT_EQ(run("svg_render", (dir_ / "in.svg").string() + " " + (dir_ / "grey.png").string() +
                                    " --grey --width 80"),
              0);
    engine::RefPtr<engine::Texture> grey(decodeFile(dir_ / "grey.png"));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->getPixelsWide(), 80);
    // Width 80 makes the picture 80 x 40, so this is its centre. The weighted sum below is 15.2 +
    // 59.9 + 17.4 = 92.6, which rounds to 93, or 0x5d.
    const SDL_Color g = pixel(*grey, 40, 20);
    // 0.299 * 0x33 + 0.587 * 0x66 + 0.114 * 0x99
    EXPECT_NEAR(g.r, 0x5d, 4);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_EQ(g.a, 255);

    // A region is one tile of the document at its own size.
    writeSvgHalves(dir_ / "halves.svg");
    // The four numbers are x, y, width and height, so this cuts out columns 40 to 79, the red
    // half.
    ASSERT_EQ(run("svg_render", (dir_ / "halves.svg").string() + " " +
                                    (dir_ / "right.png").string() + " --region 40 0 40 20"),
              0);
    engine::RefPtr<engine::Texture> right(decodeFile(dir_ / "right.png"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->getPixelsWide(), 40);
    EXPECT_EQ(right->getPixelsHigh(), 20);
    // Blue has no red in it, so a full red channel one column in from either side shows that the
    // tile holds none of the left half.
    EXPECT_EQ(pixel(*right, 1, 10).r, 0xff) << "the region starts at the right half";
    EXPECT_EQ(pixel(*right, 38, 10).r, 0xff);

    // Among these are a zero width, an option without its value, a quality that is no number, and
    // regions that are empty, start at a negative x or lack a number. The last combines a region
    // with a size, which is refused although each is valid alone.
    const char* bad[] = {"--width 0",         "--width",
                         "--depth 3",         "--quality x",
                         "--region 0 0 0 20", "--region -1 0 10 10",
                         "--region 0 0 10",   "--region 0 0 10 10 --width 20"};
    for (const char* args : bad) {
        EXPECT_EQ(run("svg_render",
                      (dir_ / "in.svg").string() + " " + (dir_ / "x.png").string() + " " + args),
                  2)
            << args;
    }
    // A missing input and a .gif output only have to fail; their exit code is left open, unlike
    // the 2 demanded for bad arguments above.
    EXPECT_NE(run("svg_render", (dir_ / "none.svg").string() + " " + (dir_ / "x.png").string()), 0);
    EXPECT_NE(run("svg_render", (dir_ / "in.svg").string() + " " + (dir_ / "x.gif").string()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

// Two pictures joined towards each other meet without a seam: at the common edge both show the
// same half-and-half mix, the neighbour's columns come in mirrored (what lies at its very edge
// comes first), and past the band each picture is its own again.
TEST_F(ImageToolsTest, JoinedNeighboursMeetWithoutASeam) {
    // Left: red, its last 5 columns green. Right: blue, its first 5 columns black.
    auto writeEdged = [this](const char* name, const char* body, int edgeX, const char* edge) {
        // The edge strip is drawn after the body and so covers it: edgeX 95 paints columns 95 to
        // 99, and edgeX 0 paints columns 0 to 4.
        std::ofstream(dir_ / name)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
               "height=\"20\"><rect width=\"100\" height=\"20\" fill=\""
            << body << "\"/><rect x=\"" << edgeX << "\" width=\"5\" height=\"20\" fill=\"" << edge
            << "\"/></svg>\n";
    };
    writeEdged("left.svg", "#ff0000", 95, "#00ff00");
    writeEdged("right.svg", "#0000ff", 0, "#000000");
    const std::string left = (dir_ / "left.svg").string();
    const std::string right = (dir_ / "right.svg").string();
    // The option takes the neighbour's file and the width of the band in pixels. Here the left
    // picture changes in columns 80 to 99, and in the next run the right one changes in columns 0
    // to 19.
    ASSERT_EQ(run("svg_render",
                  left + " " + (dir_ / "l.png").string() + " --join-right " + right + " 20"),
              0);
    ASSERT_EQ(
        run("svg_render", right + " " + (dir_ / "r.png").string() + " --join-left " + left + " 20"),
        0);
    engine::RefPtr<engine::Texture> l(decodeFile(dir_ / "l.png"));
    engine::RefPtr<engine::Texture> r(decodeFile(dir_ / "r.png"));
    ASSERT_TRUE(l && r);

    // Half green, half black on either side of the edge, the step across it no bigger than
    // the step between the columns beside it.
    const int across = pixel(*l, 99, 10).g - pixel(*r, 0, 10).g;
    // Green falls from left to right across the edge, so each step is taken as left minus right.
    // The 2 added in the comparison below allows for rounding.
    const int besideLeft = pixel(*l, 98, 10).g - pixel(*l, 99, 10).g;
    const int besideRight = pixel(*r, 0, 10).g - pixel(*r, 1, 10).g;
    EXPECT_NEAR(pixel(*l, 99, 10).g, 128, 12);
    EXPECT_NEAR(pixel(*r, 0, 10).g, 128, 12);
    EXPECT_LE(std::abs(across), std::max(besideLeft, besideRight) + 2);
    // At the edge only the two strips mix, green with black, so neither the red nor the blue of
    // the bodies may show.
    EXPECT_EQ(pixel(*l, 99, 10).r, 0);
    EXPECT_EQ(pixel(*r, 0, 10).b, 0);

    // Mirrored: the left picture's green edge comes first into the right one, then its red.
    EXPECT_GT(pixel(*r, 3, 10).g, 60);
    // Column x of the right picture takes in column 99 - x of the left one. Column 3 therefore
    // gets column 96, still in the green strip, while column 7 gets column 92, which is already
    // red.
    EXPECT_EQ(pixel(*r, 3, 10).r, 0);
    EXPECT_GT(pixel(*r, 7, 10).r, 40);
    EXPECT_GT(pixel(*r, 7, 10).b, 100);
    // The same mirroring the other way: column 90 takes in column 9 of the right picture, past its
    // black strip.
    EXPECT_GT(pixel(*l, 90, 10).b, 40) << "the right picture's blue comes into the left one";
    // The neighbour's share shrinks away from the edge and is gone past the band.
    EXPECT_GT(pixel(*r, 7, 10).r, pixel(*r, 15, 10).r);
    // Column 20 is the first one past the right picture's band; column 79, checked after the loop,
    // is the last one before the left picture's.
    for (int x : {20, 50, 99}) {
        const SDL_Color own = pixel(*r, x, 10);
        EXPECT_EQ(own.b, 255) << x;
        EXPECT_EQ(own.r, 0) << x;
    }
    EXPECT_EQ(pixel(*l, 79, 10).r, 255);
    EXPECT_EQ(pixel(*l, 79, 10).b, 0);

    // Band widths of 0 and 101 and a missing width are refused as bad arguments with 2, for
    // pictures 100 px wide. A neighbour that does not exist only has to give some failure.
    for (const char* bad : {" --join-left ", " --join-right "}) {
        EXPECT_EQ(run("svg_render", right + " " + (dir_ / "x.png").string() + bad + left + " 0"),
                  2);
        EXPECT_EQ(run("svg_render", right + " " + (dir_ / "x.png").string() + bad + left + " 101"),
                  2);
        EXPECT_EQ(run("svg_render", right + " " + (dir_ / "x.png").string() + bad + left), 2);
        EXPECT_NE(run("svg_render", right + " " + (dir_ / "x.png").string() + bad +
                                        (dir_ / "none.svg").string() + " 10"),
                  0);
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

// A small recipe bakes into a descriptor whose page is the PNG beside it; recipes that cannot
// give a usable font are refused.
TEST_F(ImageToolsTest, FontBakerWritesDescriptorAndPageOrRefuses) {
    // The inner quotes are for the shell, since the file name contains spaces.
    const std::string font = "\"" + std::string(BUBBLE_BINARY_DIR) +
                             "/res/common/font/Cloudy With a Chance of Love.ttf\"";
    const std::string out = (dir_ / "f.fnt").string() + " " + (dir_ / "p.png").string();
    std::ofstream(dir_ / "good.json")
        << R"({"fonts": [], "size": 20, "glyphs": "1+1", "outline": 0})";
    ASSERT_EQ(run("bmfont_bake", (dir_ / "good.json").string() + " " + font + " " + out), 0);
    const std::string fnt = readText(dir_ / "f.fnt");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(fnt.rfind("info face=\"", 0), 0u);
    EXPECT_NE(fnt.find("page id=0 file=\"p.png\""), std::string::npos);
    EXPECT_NE(fnt.find("chars count=2\n"), std::string::npos) << "a repeated glyph is baked once";
    // Codes 49 and 43 are the characters 1 and +. The space after the number keeps a longer code
    // such as 490 from matching.
    EXPECT_NE(fnt.find("char id=49 "), std::string::npos);
    EXPECT_NE(fnt.find("char id=43 "), std::string::npos);
    engine::RefPtr<engine::Texture> page(decodeFile(dir_ / "p.png"));
    ASSERT_TRUE(page);
    EXPECT_NE(fnt.find("scaleW=" + std::to_string(page->getPixelsWide()) +
                       " scaleH=" + std::to_string(page->getPixelsHigh()) + " pages=1"),
              std::string::npos);

    struct Bad {
        const char* label;
        const char* recipe;
    };
    // Each recipe is meant to fail for one reason only. The last is an ordinary literal, not a raw
    // one, because its three escaped bytes form a single UTF-8 character.
    const Bad bad[] = {
        {"not JSON", "{\"glyphs\": "},
        {"no glyphs", R"({"size": 20})"},
        {"empty glyphs", R"({"glyphs": ""})"},
        {"colour by name", R"({"glyphs": "1", "fill": "white"})"},
        {"size zero", R"({"glyphs": "1", "size": 0})"},
        {"glyph the font lacks", "{\"glyphs\": \"1\xe4\xb8\xad\"}"},
    };
    for (const Bad& b : bad) {
        std::ofstream(dir_ / "bad.json", std::ios::trunc) << b.recipe;
        EXPECT_EQ(run("bmfont_bake", (dir_ / "bad.json").string() + " " + font + " " + out), 1)
            << b.label;
    }
    // Uses the recipe that baked well above, so the missing font file is the only cause left for
    // the refusal.
    EXPECT_EQ(run("bmfont_bake",
                  (dir_ / "good.json").string() + " " + (dir_ / "none.ttf").string() + " " + out),
              1);
}
