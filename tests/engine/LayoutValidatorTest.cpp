/*
 * Checks the list of problems the layout validator returns, and the command line tool that
 * compiles layouts during the build. The fixture fills a temporary resource folder, and each
 * validate call runs a new validator over a layout text against that folder. An empty list means
 * acceptance; each faulty text in the case table must give exactly one message naming the file and
 * the place. The last test runs the tool as a separate process and judges its exit status, its
 * printed text and the file it leaves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/TempFolder.h"
#include "engine/layout/LayoutValidator.h"

namespace fs = std::filesystem;

namespace {

// A resource folder with one sheet (frames "a.png" and "b.png"), a TrueType and a bitmap font
// file and a local image. The validator only checks that fonts and images exist.
class LayoutValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(res / "imgs");
        fs::create_directories(res / "fonts");
        // Only the plist is written and the sheet.png it mentions is not: the valid layout still
        // passes, so frame names are taken from the plist without needing the texture.
        std::ofstream(res / "imgs/sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
    <key>b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
        std::ofstream(res / "fonts/f.ttf") << "font";
        std::ofstream(res / "fonts/n.fnt") << "info";
        std::ofstream(res / "imgs/bg.png") << "png";
    }

    // A layout with the given children of the root "Root" and the given timelines.
    static std::string layout(const std::string& children, const std::string& timelines = "[]") {
        // The children are pasted between brackets, so callers pass bare objects joined by commas.
        // The timelines text has to bring its own brackets, as its default "[]" shows.
        return R"({"version":1,"spriteSheets":["imgs/sheet.plist"],"root":{"type":"Node",)"
               R"("name":"Root","children":[)" +
               children + R"(]},"timelines":)" + timelines + "}";
    }

    std::vector<std::string> validate(const std::string& text) {
        // A new validator for each call keeps sheets or messages of one layout from leaking into
        // the next. "Test.json" is just the label used in messages.
        engine::LayoutValidator validator(res.string());
        return validator.validate(text, "Test.json");
    }

    // Must stay declared before res, which is initialised from its path: members are initialised
    // in order of declaration.
    harness::TempFolder folder;
    fs::path res{folder.path()};
};

// Exercises the node types with accepted properties. The child of Panel_a repeats the name
// Sprite_a on purpose: names must be unique among siblings only, so this may not be reported.
const char* const kGoodChildren = R"(
    {"type":"Sprite","name":"Sprite_a","frame":"a.png","position":[1,2],"z":3},
    {"type":"Image","name":"Image_a","image":"imgs/bg.png","resType":"local","size":[4,4]},
    {"type":"Text","name":"Text_a","font":"fonts/f.ttf","fontSize":20,"textColor":[1,2,3,4]},
    {"type":"TextBMFont","name":"Label_a","fnt":"fonts/n.fnt","text":"12"},
    {"type":"Button","name":"Button_a","normal":"a.png","pressed":"b.png","titleFont":"fonts/f.ttf"},
    {"type":"LoadingBar","name":"Bar_a","image":"b.png","percent":50,"direction":"right"},
    {"type":"Panel","name":"Panel_a","bgColor":[1,2,3],"bgImage":"imgs/bg.png","bgResType":"local",
     "clip":true,"enabled":false,"modal":true,"children":[{"type":"Node","name":"Sprite_a"}]},
    {"type":"Particle","name":"Particle_a","particle":{"frame":"a.png","total":5,"gravity":[0,1],
     "autoStart":false,"autoRemove":true,"startColor":[1,2,3,4],"life":0.5}})";

TEST_F(LayoutValidatorTest, AValidLayoutHasNoProblems) {
    // The keys sit at frames 0 and 30 of a timeline of length 30, so both ends of the range are
    // allowed. A track with an empty node path and no keys is accepted too.
    const auto errors = validate(layout(
        kGoodChildren,
        R"([{"fps":60,"length":30,"tracks":[{"node":"Panel_a/Sprite_a","keys":[)"
        R"({"frame":0,"position":[0,0],"ease":"inout"},{"frame":30,"spriteFrame":"b.png",)"
        R"("scale":[1,2],"rotation":5,"opacity":9,"visible":false}]},{"node":"","keys":[]}]}])"));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(LayoutValidatorTest, EachProblemIsReportedWithItsNode) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // part of the one message
    };
    // Paths in the messages start at the root, and a nameless node appears as # and its index from
    // zero. In {"type":"Node"},{"type":"Bogus"} the second is thus Root/#1, and the first shows
    // that a missing name is no error. A duplicate name is reported once for the pair. The key
    // case uses frame 11 with length 10, one past the last allowed frame. For broken JSON only the
    // word "offset" is pinned, not the position itself.
    const std::vector<Case> cases = {
        {"duplicate sibling",
         layout(R"({"type":"Node","name":"Twin"},{"type":"Node","name":"Twin"})"),
         R"(node "Root/Twin": duplicate sibling name "Twin")"},
        {"unknown frame", layout(R"({"type":"Sprite","name":"S","frame":"zz.png"})"),
         R"(node "Root/S": unknown sprite frame "zz.png")"},
        {"unknown widget frame",
         layout(R"({"type":"Button","name":"B","normal":"a.png","disabled":"c.png"})"),
         R"(node "Root/B": unknown sprite frame "c.png")"},
        {"unknown local image",
         layout(R"({"type":"Image","name":"I","image":"x.png","resType":"local"})"),
         R"(node "Root/I": unknown image file "x.png")"},
        {"unknown font", layout(R"({"type":"Text","name":"T","font":"fonts/none.ttf"})"),
         R"(node "Root/T": unknown font file "fonts/none.ttf")"},
        {"unknown bitmap font", layout(R"({"type":"TextBMFont","name":"L","fnt":"none.fnt"})"),
         R"(node "Root/L": unknown font file "none.fnt")"},
        {"sprite without frame", layout(R"({"type":"Sprite","name":"S"})"),
         R"(node "Root/S": Sprite without required property "frame")"},
        {"text without font", layout(R"({"type":"Text","name":"T","text":"hi"})"),
         R"(node "Root/T": Text without required property "font")"},
        {"unknown type", layout(R"({"type":"Slider","name":"X"})"),
         R"(node "Root/X": unknown node type "Slider")"},
        {"missing type", layout(R"({"name":"X"})"),
         R"(node "Root/X": missing required property "type")"},
        {"unknown property", layout(R"({"type":"Node","name":"N","colour":[1,2,3]})"),
         R"(node "Root/N": unknown property "colour" for Node)"},
        {"widget property on a plain node", layout(R"({"type":"Node","name":"N","enabled":true})"),
         R"(node "Root/N": unknown property "enabled" for Node)"},
        {"wrong type", layout(R"({"type":"Node","name":"N","position":[1]})"),
         R"(node "Root/N": property "position" has the wrong type)"},
        {"opacity out of range", layout(R"({"type":"Node","name":"N","opacity":256})"),
         R"(node "Root/N": property "opacity" has the wrong type or range)"},
        {"modal is a yes or no", layout(R"({"type":"Panel","name":"P","modal":1})"),
         R"(node "Root/P": property "modal" has the wrong type or range)"},
        {"modal on a plain node", layout(R"({"type":"Node","name":"N","modal":true})"),
         R"(node "Root/N": unknown property "modal" for Node)"},
        {"particle start is a yes or no",
         layout(R"({"type":"Particle","name":"P","particle":{"autoStart":"no"}})"),
         R"(node "Root/P": particle property "autoStart" has the wrong type or range)"},
        {"particle count is whole",
         layout(R"({"type":"Particle","name":"P","particle":{"total":2.5}})"),
         R"(node "Root/P": particle property "total" has the wrong type or range)"},
        {"unknown particle setting",
         layout(R"({"type":"Particle","name":"P","particle":{"autostart":false}})"),
         R"(node "Root/P": unknown particle property "autostart")"},
        {"nameless node named by index", layout(R"({"type":"Node"},{"type":"Bogus"})"),
         R"(node "Root/#1": unknown node type "Bogus")"},
        {"missing sheet",
         R"({"version":1,"spriteSheets":["imgs/none.plist"],"root":{"type":"Node"}})",
         R"(sprite sheet "imgs/none.plist": not found)"},
        {"timeline track without node",
         layout(R"({"type":"Node","name":"N"})",
                R"([{"length":10,"tracks":[{"node":"N/M","keys":[]}]}])"),
         R"(timeline 0 track "N/M": no such node)"},
        {"key beyond the length",
         layout(R"({"type":"Node","name":"N"})",
                R"([{"length":10,"tracks":[{"node":"N","keys":[{"frame":11}]}]}])"),
         R"(timeline 0 track "N": a key needs a "frame" between 0 and the length)"},
        {"unknown key frame",
         layout(
             R"({"type":"Sprite","name":"S","frame":"a.png"})",
             R"([{"length":10,"tracks":[{"node":"S","keys":[{"frame":2,"spriteFrame":"q.png"}]}]}])"),
         R"(timeline 0 track "S" frame 2: unknown sprite frame "q.png")"},
        {"bad ease",
         layout(R"({"type":"Node","name":"N"})",
                R"([{"length":10,"tracks":[{"node":"N","keys":[{"frame":2,"ease":"bounce"}]}]}])"),
         R"(timeline 0 track "N" frame 2: "ease" has the wrong type)"},
        {"broken json", R"({"version":1,"root":{"type":"Node")", "offset "},
        {"wrong version", R"({"version":3,"root":{"type":"Node"}})", R"("version" must be 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = validate(c.text);
        // Exactly one message means that a mistake causes no follow-up errors. The assertion also
        // stops the case before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // Checks the file label separately, which lets the expected texts in the table leave it
        // out.
        EXPECT_NE(errors[0].find("Test.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(LayoutValidatorTest, TreesDeeperThanTheLimitAreRejected) {
    // Builds a chain of nodes: nested(1) gives
    // {"version":1,"root":{"type":"Node","name":"N","children":[]}}, so the root counts as the
    // first level. The repeated name is harmless because no node has a sibling.
    auto nested = [](int levels) {
        std::string text = R"({"version":1,"root":)";
        for (int i = 0; i < levels; ++i) text += R"({"type":"Node","name":"N","children":[)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text + "}";
    };
    // Tests both sides of the boundary: 64 levels pass and 65 give a single message. The layout
    // reader's tests expect the same limit, so the two must change together.
    EXPECT_TRUE(validate(nested(64)).empty());
    const auto errors = validate(nested(65));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 64 levels"), std::string::npos) << errors[0];
}

// The build step itself: a bad layout fails with the node named and leaves no output; a good
// one is written compact.
TEST_F(LayoutValidatorTest, CompilerFailsTheBuildOrWritesCompactJson) {
    const fs::path tool = fs::path(BUBBLE_BINARY_DIR) / "layout_compile";
    // Needed because the first run below expects a failure, and a shell that can't find the
    // program also returns a non-zero status.
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // Writes the text to In.json, runs the tool on it and collects what it prints. The result is
    // the raw status from pclose, which is 0 when the tool exits with code 0, or -1 if no pipe
    // could be opened.
    auto compile = [&](const std::string& text, std::string& output) {
        std::ofstream(res / "In.json") << text;
        // The quotes keep paths with spaces in one piece, and 2>&1 sends error messages into the
        // pipe, which otherwise carries standard output only.
        const std::string command = "'" + tool.string() + "' '" + (res / "In.json").string() +
                                    "' '" + (res / "Out.csb").string() + "' --res '" +
                                    res.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        // The caller reuses one string for both runs, so text from the earlier one must go.
        output.clear();
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // pclose waits for the tool to end, so its output file is in its final state when the
        // caller looks at it.
        return pipe ? ::pclose(pipe) : -1;
    };
    std::string output;
    // The failing layout has to run first: after a good run Out.csb would exist, and its absence
    // could no longer prove that a failure writes nothing.
    EXPECT_NE(compile(layout(R"({"type":"Sprite","name":"Dog","frame":"nope.png"})"), output), 0);
    EXPECT_NE(output.find(R"(In.json: node "Root/Dog": unknown sprite frame "nope.png")"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(res / "Out.csb"));

    EXPECT_EQ(compile("{\n  \"version\": 1,\n  \"root\": {\"type\": \"Node\", \"name\": \"R\"}\n}",
                      output),
              0)
        << output;
    std::ifstream written(res / "Out.csb");
    // The parentheses around the first iterator keep this from being parsed as the declaration of
    // a function.
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // The line breaks and indentation of the input are gone, while the keys keep their order.
    EXPECT_EQ(text, R"({"version":1,"root":{"type":"Node","name":"R"}})");
}

}  // namespace
