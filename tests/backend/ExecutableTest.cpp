// Runs the real bubble executable the way a player or a script would.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ExecutableFixture.h"

namespace {

using blackbox::Outcome;
using blackbox::quoted;
using blackbox::slurp;
namespace fs = std::filesystem;

class ExecutableTest : public blackbox::ExecutableFixture {};

// For runs that open SDL's video: under the leak checker the display client libraries (X,
// D-Bus, EGL), loaded and unloaded by SDL, leave allocations behind that are not ours. The
// headless runs keep checking our own.
std::string withoutLeakCheck() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return quoted("ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0");
}

struct Rgb {
    int r, g, b;
};

// Pixel at a design point of a 640 x 1136 screenshot (origin lower left).
Rgb at(SDL_Surface* s, float x, float y) {
    const int px = static_cast<int>(x), py = 1135 - static_cast<int>(y);
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + py * s->pitch + px * 4;
    return {p[0], p[1], p[2]};
}

TEST_F(ExecutableTest, HeadlessScreenshotShowsTheFirstScene) {
    const Outcome o = run({"--headless", "--frames", "120", "--screenshot", "60:shot.png"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    SDL_Surface* loaded = IMG_Load((dir_ / "shot.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << "no screenshot: " << o.err;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 640);
    ASSERT_EQ(shot->h, 1136);

    struct Probe {
        const char* what;
        float x, y;
        bool (*looks)(Rgb);
    };
    auto blue = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 20; };
    auto red = [](Rgb c) { return c.r > c.g + 80 && c.r > c.b + 60; };
    auto green = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; };
    auto yellow = [](Rgb c) { return c.r > 180 && c.g > 150 && c.b < c.g - 60; };
    auto sky = [](Rgb c) { return c.b > 180 && c.b > c.r + 20; };
    auto caramel = [](Rgb c) { return c.r > 180 && c.g > 100 && c.g < c.r - 40 && c.b < c.g - 30; };
    const Probe probes[] = {
        // The ceiling: row 0 starts blue, blue; row 1 ends blue (its 10th bubble).
        {"ceiling blue, row 0", 8, 1097, blue},
        {"ceiling red, row 0", 640 / 22.0f * 5 - 20, 1092, red},
        {"ceiling green, row 2", 640 / 22.0f * 9 - 14, 1000, green},
        // The large colours bob up by 14 points; sampled below and right of their marks.
        {"large blue", 320 - 2.5f * 92 + 22, 575 - 50 - 5, blue},
        {"large red", 320 + 0.5f * 92 + 22, 575 - 2 - 5, red},
        {"large yellow", 320 + 2.5f * 92 + 22, 575 - 50 - 5, yellow},
        // The play button beside its arrow, and Dogi's caramel coat.
        {"play button", 250, 365, green},
        {"Dogi", 200, 200, caramel},
        // The scene picture: sky up top beside the title, meadow down below.
        {"sky", 30, 820, sky},
        {"meadow", 40, 60, green},
    };
    for (const Probe& p : probes) {
        const Rgb c = at(shot, p.x, p.y);
        EXPECT_TRUE(p.looks(c)) << p.what << " at " << p.x << "," << p.y << " is " << c.r << ","
                                << c.g << "," << c.b;
    }
    // The name picture: orange letters above, blue ones below, over the sky.
    int orange = 0, azure = 0, total = 0;
    for (float y = 700; y < 920; y += 2) {
        for (float x = 110; x < 530; x += 2) {
            const Rgb c = at(shot, x, y);
            orange += c.r > 220 && c.g > 110 && c.g < 215 && c.b < 90;
            azure += c.b > 200 && c.r < 120 && c.g > 120;
            ++total;
        }
    }
    EXPECT_GT(orange, total / 30) << "no orange title letters";
    EXPECT_GT(azure, total / 30) << "no blue title letters";
    SDL_FreeSurface(shot);
    EXPECT_NE(o.err.find("SCREENSHOT: frame 60 saved to shot.png"), std::string::npos) << o.err;
}

TEST_F(ExecutableTest, BadCommandLinesExitWithCodeTwoAndSayWhy) {
    std::ofstream(dir_ / "moves.txt") << "5 began 1 1\n6 tapped 1 1\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a whole number above 0, got 'ten'"},
        {{"--screenshot", "shot.png"}, "--screenshot expects FRAME:FILE.png"},
        {{"--headless", "--input", "missing.txt"}, "cannot read the input file 'missing.txt'"},
        {{"--headless", "--input", "moves.txt"}, "moves.txt:2: unknown touch phase 'tapped'"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.message;
        EXPECT_NE(o.err.find("bubble: " + c.message), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir_ / "data")) << "started anyway: " << c.message;
    }
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames N", "--input FILE", "--screenshot FRAME:FILE.png",
          "--dump FRAME:FILE.json", "@PATH [DX DY]", "@?PATH", "FRAME tap", "--data-dir DIR",
          "--lang CODE", "--designer", "--import-levels FILE", "--version", "FRAME key NAME",
          "FRAME keydown|keyup NAME"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("bubble ") + BUBBLE_VERSION + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "data")) << "--version started the game";
}

TEST_F(ExecutableTest, ScriptedHeadlessRunKeepsItsDataInTheDataFolder) {
    std::ofstream(dir_ / "moves.txt")
        << "# a tap in the middle\n3 began 320 568\n4 ended 320 568\n";
    const Outcome o = run({"--headless", "--input", "moves.txt", "--lang", "ko"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "bubble.sqlite"));
    const std::string analytics = slurp(dir_ / "data" / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"call\":\"doNotCallItFromYourCode\""), std::string::npos)
        << analytics;
}

// Keys of an input script reach the game as the keyboard's would: Esc closes the title's help.
TEST_F(ExecutableTest, ScriptedKeysReachTheGame) {
    std::ofstream(dir_ / "keys.txt") << "5 tap @Button_help\n30 key esc\n";
    const Outcome o = run({"--headless", "--input", "keys.txt", "--dump", "20:open.json", "--dump",
                           "40:closed.json", "--lang", "en"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(slurp(dir_ / "open.json").find("\"name\": \"HelpLayer\""), std::string::npos);
    const std::string closed = slurp(dir_ / "closed.json");
    EXPECT_EQ(closed.find("\"name\": \"HelpLayer\""), std::string::npos);
    EXPECT_NE(closed.find("\"name\": \"Button_help\""), std::string::npos);
}

TEST_F(ExecutableTest, InputNamesNodesAndDumpsShowTheScene) {
    std::ofstream(dir_ / "moves.txt") << "2 tap @Image_title\n3 tap @?Dialog_maybe\n";
    const Outcome o =
        run({"--headless", "--input", "moves.txt", "--dump", "4:title.json", "--lang", "en"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string dump = slurp(dir_ / "title.json");
    EXPECT_NE(dump.find("\"name\": \"Image_title\""), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("\"kind\": \"Scene\""), std::string::npos);
    EXPECT_NE(dump.find("\"text\": \"BUBBLE\\nKELVORA\""), std::string::npos) << "the game's name";

    std::ofstream(dir_ / "typo.txt") << "# the menu\n2 tap @Button_mneu\n";
    const Outcome typo = run({"--headless", "--input", "typo.txt", "--dump", "4:typo.json"});
    EXPECT_EQ(typo.exitCode, 2) << typo.err;
    EXPECT_NE(typo.err.find("typo.txt:2: no node \"Button_mneu\""), std::string::npos) << typo.err;
    EXPECT_TRUE(fs::exists(dir_ / "typo.json")) << "the run went on to its end";
}

// A game quit (the map menu's Quit Game) before a screenshot or dump frame ends the run early:
// each one not written is named, and the exit code is that of a missing screenshot (1) or
// dump (2).
TEST_F(ExecutableTest, ARunThatEndsBeforeItsPicturesNamesEachAndSaysSoInItsExitCode) {
    // A player who has played before: Play goes to the map.
    storeKey("BUBBLE_DATA", R"({"currentLevel":4,"playTimes":3})");
    std::ofstream(dir_ / "quit.txt") << "30 tap @Button_play\n150 tap @Button_menu\n"
                                     << "220 tap @Image_exit\n";
    const struct {
        std::vector<std::string> asked;
        int exitCode;
        std::vector<std::string> said;
    } cases[] = {
        {{"--screenshot", "100:early.png", "--screenshot", "600:late.png"},
         1,
         {"SCREENSHOT: the run ended before frame 600; late.png was not saved"}},
        {{"--dump", "700:late.json", "--screenshot", "800:later.png"},
         2,
         {"DUMP: the run ended before frame 700; late.json was not written",
          "SCREENSHOT: the run ended before frame 800; later.png was not saved"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--lang", "en", "--input", "quit.txt"};
        args.insert(args.end(), c.asked.begin(), c.asked.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        for (const std::string& line : c.said)
            EXPECT_NE(o.err.find(line), std::string::npos) << o.err;
    }
    EXPECT_TRUE(fs::exists(dir_ / "early.png")) << "what came before the end is written";
    for (const char* file : {"late.png", "late.json", "later.png"})
        EXPECT_FALSE(fs::exists(dir_ / file)) << file;
}

TEST_F(ExecutableTest, WindowRunsUnderXvfbAndExitsCleanly) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The suite runs with the dummy video driver; the window needs the X server.
    const Outcome o = run({"--frames", "60", "--screenshot", "30:window.png"},
                          "env -u SDL_VIDEODRIVER " + withoutLeakCheck() +
                              " xvfb-run -a -s '-screen 0 1280x1400x24'");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err.find("no window could be opened"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::exists(dir_ / "window.png")) << o.err;
    // Opening the window is not leaving the game.
    const std::string analytics = slurp(dir_ / "data" / "analytics.jsonl");
    EXPECT_NE(analytics.find("doNotCallItFromYourCode"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("applicationDidEnterBackground"), std::string::npos) << analytics;
}

TEST_F(ExecutableTest, WithoutADisplayTheWindowRunSaysSo) {
    const Outcome o =
        run({"--frames", "5"},
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + withoutLeakCheck());
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("no window could be opened"), std::string::npos) << o.err;
}

TEST_F(ExecutableTest, MissingResourcesAreDrawnAsNothing) {
    // A copy of the executable with no res/ beside it finds no art, font or text at all.
    const fs::path lonely = dir_ / "bin" / "bubble";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(binary_, lonely);
    binary_ = lonely;
    const Outcome o = run({"--headless", "--frames", "30", "--screenshot", "30:bare.png"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    SDL_Surface* shot = IMG_Load((dir_ / "bare.png").string().c_str());
    ASSERT_NE(shot, nullptr) << o.err;
    EXPECT_EQ(shot->w, 640);
    SDL_FreeSurface(shot);
    EXPECT_NE(o.err.find("StartScene.csb"), std::string::npos) << "the missing layout is logged";
}

}  // namespace
