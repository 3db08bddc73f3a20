// The layout rule of the resource build, run by CMake itself in a small project that has one
// other rule (a font) and one layout: a bad reference fails with the layout and the node named,
// and a good build redoes only what a changed input touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result runCommand(const std::string& command) {
    Result r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
    r.status = ::pclose(pipe);
    return r;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A layout whose one text uses the given font of the resource folder.
std::string layoutWithFont(const std::string& font) {
    return R"({"version":1,"root":{"type":"Node","name":"Root","children":[)"
           R"({"type":"Text","name":"Text_score","font":")" +
           font + R"(","text":"0"}]}})";
}

// The project: the real layout rule after a rule that makes res/fonts/f.ttf.
std::string projectFile() {
    std::string text = R"(cmake_minimum_required(VERSION 3.20)
project(layout_rule NONE)
set(BUBBLE_RES_DIR ${CMAKE_BINARY_DIR}/res)
add_custom_target(resources ALL)
add_executable(layout_compile IMPORTED)
set_target_properties(layout_compile PROPERTIES IMPORTED_LOCATION "@TOOL@")
add_custom_command(OUTPUT ${BUBBLE_RES_DIR}/fonts/f.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUBBLE_RES_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/f.ttf ${BUBBLE_RES_DIR}/fonts/f.ttf
  DEPENDS ${CMAKE_SOURCE_DIR}/f.ttf VERBATIM)
add_custom_target(res_font DEPENDS ${BUBBLE_RES_DIR}/fonts/f.ttf)
add_dependencies(resources res_font)
include("@SOURCE@/cmake/resources/layouts.cmake")
)";
    const std::pair<std::string, std::string> fills[] = {
        {"@TOOL@", (fs::path(BUBBLE_BINARY_DIR) / "layout_compile").string()},
        {"@SOURCE@", BUBBLE_SOURCE_DIR}};
    for (const auto& [mark, value] : fills) text.replace(text.find(mark), mark.size(), value);
    return text;
}

class LayoutBuildTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string generator = GetParam();
        if (generator == "Ninja" && runCommand("command -v ninja").status != 0)
            GTEST_SKIP() << "ninja is not installed";
        tool_ = fs::path(BUBBLE_BINARY_DIR) / "layout_compile";
        ASSERT_TRUE(fs::exists(tool_)) << tool_;
        dir_ = fs::temp_directory_path() / ("bubble_layout_build_" + std::to_string(::getpid()) +
                                            (generator == "Ninja" ? "_ninja" : "_make"));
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
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void writeLayout(const std::string& text) {
        std::ofstream(dir_ / "src" / "assets" / "layouts" / "Hud.json") << text;
    }
    Result build() { return runCommand("cmake --build " + quoted(dir_ / "build")); }
    // Makes `path` newer than the compiled layout, as an edit after the last build would.
    void edited(const fs::path& path) {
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
    EXPECT_NE(r.output.find(R"(Hud.json: node "Root/Text_score": unknown font file )"
                            R"("fonts/typo.ttf")"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "build" / "res" / "Hud.csb"));
}

TEST_P(LayoutBuildTest, RebuildsALayoutOnlyWhenItOrWhatItNamesChanges) {
    const Result first = build();
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(dir_ / "build" / "res" / "Hud.csb"));
    EXPECT_NE(first.output.find("Compiling layout Hud.csb"), std::string::npos) << first.output;

    const Result again = build();
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("Compiling layout"), std::string::npos) << again.output;

    // The font the layout names is remade, so the layout is checked again.
    edited(dir_ / "src" / "f.ttf");
    const Result fontChanged = build();
    ASSERT_EQ(fontChanged.status, 0) << fontChanged.output;
    EXPECT_NE(fontChanged.output.find("Compiling layout Hud.csb"), std::string::npos)
        << fontChanged.output;
}

INSTANTIATE_TEST_SUITE_P(Generators, LayoutBuildTest, ::testing::Values("Unix Makefiles", "Ninja"),
                         [](const auto& info) {
                             return std::string(info.param) == "Ninja" ? "Ninja" : "Makefiles";
                         });

}  // namespace
