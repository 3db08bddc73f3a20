// Rules of the resource build, each run by CMake itself in a small project of its own with the
// real tools: a bad layout reference fails with the layout and the node named, and a build
// redoes what a changed, added or removed input touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct Result {
    // Stays -1 when the command could not be started, so a check against 0 fails then too.
    int status = -1;
    std::string output;
};

Result runCommand(const std::string& command) {
    Result r;
    // Error output is merged into the pipe because the tests search one string for messages,
    // whichever stream a tool writes them to.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
    // pclose waits for the command and returns its wait status, not the bare exit code: on Linux
    // an exit with 1 arrives here as 256. Compare it with 0 only.
    r.status = ::pclose(pipe);
    return r;
}

// Single quotes keep spaces and $ in a path away from the shell; the path itself must hold no
// single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A layout whose one text uses the given font of the resource folder.
std::string layoutWithFont(const std::string& font) {
    return R"({"version":1,"root":{"type":"Node","name":"Root","children":[)"
           R"({"type":"Text","name":"Text_score","font":")" +
           font + R"(","text":"0"}]}})";
}

// A file that cannot be opened reads as an empty string, so a test that expects a name to be
// absent must also expect another one to be present.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the @MARK@s of a project file: @BIN@ the build folder, @SOURCE@ the source tree.
std::string filled(std::string text) {
    const std::pair<std::string, std::string> fills[] = {{"@BIN@", BUBBLE_BINARY_DIR},
                                                         {"@SOURCE@", BUBBLE_SOURCE_DIR}};
    for (const auto& [mark, value] : fills) {
        // The search starts from the front after each replacement until no mark is left, so a
        // value must not contain its own mark or the loop would not end.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// The project: the real layout rule after a rule that makes res/fonts/f.ttf.
std::string projectFile() {
    // The ${...} parts are left for CMake to expand; only the @...@ marks are filled here. The
    // project enables no language, so it needs no compiler, and the imported target makes the rule
    // run the layout_compile that is already built.
    const std::string text = R"(cmake_minimum_required(VERSION 3.20)
project(layout_rule NONE)
set(BUBBLE_RES_DIR ${CMAKE_BINARY_DIR}/res)
add_custom_target(resources ALL)
add_executable(layout_compile IMPORTED)
set_target_properties(layout_compile PROPERTIES IMPORTED_LOCATION "@BIN@/layout_compile")
add_custom_command(OUTPUT ${BUBBLE_RES_DIR}/fonts/f.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUBBLE_RES_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/f.ttf ${BUBBLE_RES_DIR}/fonts/f.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/f.ttf VERBATIM)
add_custom_target(res_font DEPENDS ${BUBBLE_RES_DIR}/fonts/f.ttf)
add_dependencies(resources res_font)
include("@SOURCE@/cmake/resources/layouts.cmake")
)";
    return filled(text);
}

// The parameter is the CMake generator, so each test runs once per generator. SetUp leaves a
// configured but unbuilt project with a valid layout; the tests change its inputs and call build
// themselves.
class LayoutBuildTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string generator = GetParam();
        if (generator == "Ninja" && runCommand("command -v ninja").status != 0)
            GTEST_SKIP() << "ninja is not installed";
        tool_ = fs::path(BUBBLE_BINARY_DIR) / "layout_compile";
        ASSERT_TRUE(fs::exists(tool_)) << tool_;
        // The process id and the generator suffix keep test processes that run at the same time
        // out of each other's folders.
        dir_ = fs::temp_directory_path() / ("bubble_layout_build_" + std::to_string(::getpid()) +
                                            (generator == "Ninja" ? "_ninja" : "_make"));
        // A folder left under the same process id would bring old outputs and a CMake cache into
        // this run.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "src" / "assets" / "layouts");
        std::ofstream(dir_ / "src" / "f.ttf") << "font";
        std::ofstream(dir_ / "src" / "CMakeLists.txt") << projectFile();
        writeLayout(layoutWithFont("fonts/f.ttf"));
        const Result configured = runCommand("cmake -S " + quoted(dir_ / "src") + " -B " +
                                             quoted(dir_ / "build") + " -G '" + generator + "'");
        ASSERT_EQ(configured.status, 0) << configured.output;
    }
    void TearDown() override {
        // TearDown also runs after a skip, when dir_ is still empty and there is nothing to
        // remove. The error code overload keeps a failed removal from throwing.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void writeLayout(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // following build starts.
        std::ofstream(dir_ / "src" / "assets" / "layouts" / "Hud.json") << text;
    }
    Result build() { return runCommand("cmake --build " + quoted(dir_ / "build")); }
    // Makes `path` newer than the compiled layout, as an edit after the last build would.
    void edited(const fs::path& path) {
        // Setting the time avoids a sleep, and two seconds still count as newer where file times
        // have whole-second steps. Hud.csb must exist already, otherwise last_write_time throws.
        fs::last_write_time(path, fs::last_write_time(dir_ / "build" / "res" / "Hud.csb") +
                                      std::chrono::seconds(2));
    }

    fs::path tool_;
    fs::path dir_;
};

TEST_P(LayoutBuildTest, BadReferenceNamesTheLayoutAndTheNode) {
    writeLayout(layoutWithFont("fonts/typo.ttf"));
    const Result r = build();
    EXPECT_NE(r.status, 0) << r.output;
    // The two raw strings join into one message that must appear unbroken: file, node path from
    // the root, then the bad reference.
    EXPECT_NE(r.output.find(R"(Hud.json: node "Root/Text_score": unknown font file )"
                            R"("fonts/typo.ttf")"),
              std::string::npos)
        << r.output;
    // An output left behind by a failed compile could pass for up to date in the next build.
    EXPECT_FALSE(fs::exists(dir_ / "build" / "res" / "Hud.csb"));
}

TEST_P(LayoutBuildTest, RebuildsALayoutOnlyWhenItOrWhatItNamesChanges) {
    const Result first = build();
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(dir_ / "build" / "res" / "Hud.csb"));
    EXPECT_NE(first.output.find("Compiling layout Hud.csb"), std::string::npos) << first.output;

    // Nothing changed since the first build, so the missing "Compiling layout" message shows that
    // the rule did not run.
    const Result again = build();
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("Compiling layout"), std::string::npos) << again.output;

    // The font the layout names is remade, so the layout is checked again.
    edited(dir_ / "src" / "f.ttf");
    // Only the source font was touched, so the change has to travel through its copy in res/fonts
    // to reach the layout.
    const Result fontChanged = build();
    ASSERT_EQ(fontChanged.status, 0) << fontChanged.output;
    EXPECT_NE(fontChanged.output.find("Compiling layout Hud.csb"), std::string::npos)
        << fontChanged.output;
}

INSTANTIATE_TEST_SUITE_P(Generators, LayoutBuildTest, ::testing::Values("Unix Makefiles", "Ninja"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // space in "Unix Makefiles" has to go. The parameter is a char
                             // pointer; wrapping it in a string compares the text and not the
                             // address.
                             return std::string(info.param) == "Ninja" ? "Ninja" : "Makefiles";
                         });

// A sprite sheet follows its folder of frames: a removed frame leaves the sheet, although no
// remaining input changed.
TEST(SpriteSheetRuleTest, RemovedFrameLeavesTheSheet) {
    for (const char* tool : {"svg_atlas", "cipher"}) {
        ASSERT_TRUE(fs::exists(fs::path(BUBBLE_BINARY_DIR) / tool)) << tool;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("bubble_sheet_rule_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src" / "frames");
    std::ofstream(dir / "src" / "CMakeLists.txt") << filled(R"(cmake_minimum_required(VERSION 3.20)
project(sheet_rule NONE)
set(BUBBLE_RES_DIR ${CMAKE_BINARY_DIR}/res)
add_custom_target(resources ALL)
foreach(tool svg_atlas cipher)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "@BIN@/${tool}")
endforeach()
include("@SOURCE@/cmake/ResourceFunctions.cmake")
bubble_sprite_sheet(FRAMES_DIR frames OUTPUT imgs/Sheet.plist)
)");
    // Both frames have the same picture, so only their names tell them apart in the sheet.
    for (const char* frame : {"Keep", "Gone"}) {
        std::ofstream(dir / "src" / "frames" / (std::string(frame) + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
            << R"(<rect width="8" height="8" fill="#3060c0"/></svg>)";
    }
    const fs::path plist = dir / "build" / "res" / "imgs" / "Sheet.plist";
    const Result configured = runCommand("cmake -S " + quoted(dir / "src") + " -B " +
                                         quoted(dir / "build") + " -G 'Unix Makefiles'");
    ASSERT_EQ(configured.status, 0) << configured.output;
    const Result first = runCommand("cmake --build " + quoted(dir / "build"));
    ASSERT_EQ(first.status, 0) << first.output;
    // Gone.png has to be listed first, or its absence after the second build would prove nothing.
    EXPECT_NE(readFile(plist).find("Gone.png"), std::string::npos);

    // Keep.svg is not touched, so comparing the file times of the remaining frames would find
    // nothing to redo.
    fs::remove(dir / "src" / "frames" / "Gone.svg");
    // There is no separate configure step here: the build alone has to notice that the folder's
    // contents changed.
    const Result second = runCommand("cmake --build " + quoted(dir / "build"));
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string sheet = readFile(plist);
    // Guards the next check, which an empty or missing sheet would pass as well.
    EXPECT_NE(sheet.find("Keep.png"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("Gone.png"), std::string::npos) << "the removed frame is still there";
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The game screen's layout is refused when it lacks a node the play layer finds in it; other
// layouts are not held to that list.
TEST(GameScreenLayoutRuleTest, MissingNodeOfTheGameScreenFailsNamingIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("bubble_game_screen_rule_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Wrong in two ways: it names an image that is not in res, and it lacks nodes of the game
    // screen. The last compile below uses it to see which problem is reported.
    const std::string text =
        R"({"version":1,"root":{"type":"Node","name":"Root","size":[640,1136],"children":[)"
        R"({"type":"Panel","name":"Panel_game","children":[{"type":"Image","name":"Panel_bubble",)"
        R"("image":"common/font/missing.png","resType":"local"}]}]},"timelines":[]})";
    // Valid as a layout, but it has only Panel_game and no timelines, so just the game screen's
    // own list can refuse it.
    const std::string typed = R"({"version":1,"root":{"type":"Node","name":"Root","children":[)"
                              R"({"type":"Panel","name":"Panel_game"}]},"timelines":[]})";
    const fs::path tool = fs::path(BUBBLE_BINARY_DIR) / "layout_compile";
    const fs::path res = fs::path(BUBBLE_BINARY_DIR) / "res";
    // Runs the tool directly, without CMake. The input's file name is what varies between the
    // first two calls, and the output adds to it: BubbleScene.json becomes BubbleScene.json.csb.
    auto compile = [&](const std::string& name, const std::string& layout) {
        std::ofstream(dir / name) << layout;
        return runCommand(quoted(tool) + " " + quoted(dir / name) + " " +
                          quoted(dir / (name + ".csb")) + " --res " + quoted(res));
    };

    const Result missing = compile("BubbleScene.json", typed);
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("BubbleScene.json: the game screen lacks the node "
                                  "Panel_game/Panel_bubble/Image_cannon/Bubble_current (Node)"),
              std::string::npos)
        << missing.output;
    // A second node and the timelines are expected in the same output, so the tool must report all
    // of these together and not stop at the first.
    EXPECT_NE(missing.output.find("Panel_game/Panel_bottom/Panel_exchange/Image_num_bg/Text_num"),
              std::string::npos);
    EXPECT_NE(missing.output.find("two timelines"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "BubbleScene.json.csb"));

    // Another layout with the same content is not the game screen.
    const Result other = compile("Hud.json", typed);
    // The text is the same as in the first call, so the different outcome comes from the file name
    // alone.
    EXPECT_EQ(other.status, 0) << other.output;

    // A validator problem comes first and alone; the node list waits for a valid layout.
    const Result invalid = compile("BubbleScene.json", text);
    EXPECT_NE(invalid.status, 0);
    EXPECT_NE(invalid.output.find("missing.png"), std::string::npos) << invalid.output;
    // This layout lacks those nodes too, so their absence from the output shows that the list was
    // not checked.
    EXPECT_EQ(invalid.output.find("lacks the node"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
