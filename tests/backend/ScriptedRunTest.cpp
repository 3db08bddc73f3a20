// Headless runs driven by the command line's input scripts that name nodes, and their dumps.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/EngineHarness.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/action/MoveBy.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using Type = engine::ui::Widget::TouchEventType;

// A scene with one 100 x 50 button centred at (320, 300) and a text that says whether it was
// pressed (pressing hides the button), and a node that moves 60 points right in its first second.
class ButtonApp : public engine::Application {
public:
    // Builds the whole scene before handing it to the Director. The names given to addChild are
    // what the input scripts look up after "@" and what findIn matches in the dumps, so renaming a
    // node here breaks the tests that use it.
    bool applicationDidFinishLaunching() override {
        // As a game does at launch: the design its scenes are laid out for.
        engine::Director::getInstance()->getView()->setDesignResolutionSize(
            640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
        auto* scene = engine::Scene::create();
        auto* state = engine::ui::Text::create("waiting", "", 20);
        scene->addChild(state, 0, "Text_state");
        auto* button = engine::ui::Button::create();
        // The button is created without a picture, so its size is given by hand. Centred at (320,
        // 300) it covers x 270 to 370 and y 275 to 325, and the tap offsets in the tests are
        // chosen against these edges.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({100, 50});
        button->setPosition(320, 300);
        button->addTouchEventListener([button, state](engine::Ref*, Type type) {
            // Only the release counts as a press, so a dump taken between began and ended still
            // reads "waiting".
            if (type != Type::ENDED)
                return;
            state->setString("pressed");
            button->setVisible(false);
        });
        auto* panel = engine::Node::create();
        panel->addChild(button, 0, "Button_go");
        scene->addChild(panel, 1, "Panel_root");
        auto* mover = engine::Node::create();
        mover->runAction(engine::MoveBy::create(1.0f, {60, 0}));
        scene->addChild(mover, 0, "Mover");
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Each test calls run() with a script and options, then reads the dumps back through dumped(), or
// checks the exit code, the log and the files written.
class ScriptedRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The Director is one shared instance, so a scene left by an earlier test must go before
        // ButtonApp runs its own.
        engine::Director::getInstance()->reset();
    }

    // Runs ButtonApp headless with `input` as the input script and the given options.
    int run(const std::string& input, std::vector<std::string> args) {
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the run reads it.
        std::ofstream(folder.file("input.txt")) << input;
        args.insert(args.begin(), {"--headless", "--input", folder.file("input.txt")});
        CommandLine options;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns an int.
        EXPECT_TRUE(CommandLine::parse(args, options, error)) << error;
        engine::RunScript script;
        EXPECT_TRUE(options.makeRunScript(script, error)) << error;
        ButtonApp app;
        return engine::HeadlessRunner::run(app, script);
    }
    // Builds the "frame:path" form that --dump and --screenshot take: frame 5 and "before.json"
    // give "5:" followed by the file's path in the test's folder.
    std::string dumpOption(long frame, const std::string& name) {
        return std::to_string(frame) + ":" + folder.file(name);
    }

    // The dumped object of the first node of that name (depth first), or null.
    static const rapidjson::Value* findIn(const rapidjson::Value& node, const std::string& name) {
        // The node itself is tried before its children, so a parent wins over a descendant of the
        // same name. Each node needs a "name" and a "children" member, as rapidjson asserts when
        // operator[] finds none.
        if (node["name"].GetString() == name)
            return &node;
        for (const auto& child : node["children"].GetArray()) {
            if (const rapidjson::Value* found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    // Loads a dump into `doc` and returns the named node's object.
    const rapidjson::Value& dumped(rapidjson::Document& doc, const std::string& file,
                                   const std::string& name) {
        std::ifstream in(folder.file(file));
        std::stringstream text;
        text << in.rdbuf();
        doc.Parse(text.str().c_str());
        // Static, because the method returns a reference that must outlive the call. A node that
        // is found lives inside `doc` instead, so its reference holds only until `doc` is parsed
        // into again or destroyed.
        static const rapidjson::Value none;
        // A dump that was never written ends up here too: it reads as empty text, which rapidjson
        // reports as a parse error.
        if (doc.HasParseError() || !doc.IsObject()) {
            ADD_FAILURE() << file << " is not a JSON object: " << text.str();
            return none;
        }
        const rapidjson::Value* node = findIn(doc, name);
        if (!node) {
            ADD_FAILURE() << name << " is not in " << file;
            return none;
        }
        return *node;
    }

    harness::TempFolder folder;
    harness::LogCapture logs;
};

TEST_F(ScriptedRunTest, ATapByNameShowsInTheNextFramesDump) {
    // The tap spans two frames: at frame 5 only its began has arrived, and by the dump of frame 6
    // its ended has too.
    ASSERT_EQ(run("5 tap @Button_go\n",
                  {"--dump", dumpOption(5, "before.json"), "--dump", dumpOption(6, "after.json")}),
              0);
    rapidjson::Document before, after;
    EXPECT_STREQ(dumped(before, "before.json", "Text_state")["text"].GetString(), "waiting");
    const rapidjson::Value& button = dumped(before, "before.json", "Button_go");
    EXPECT_TRUE(button["shown"].GetBool()) << "the began alone presses nothing";
    EXPECT_STREQ(button["kind"].GetString(), "Button");
    EXPECT_EQ(button["x"].GetDouble(), 320);
    EXPECT_EQ(button["y"].GetDouble(), 300);

    EXPECT_STREQ(dumped(after, "after.json", "Text_state")["text"].GetString(), "pressed");
    EXPECT_FALSE(dumped(after, "after.json", "Button_go")["visible"].GetBool());
}

TEST_F(ScriptedRunTest, AnOffsetMovesTheTouchFromTheNodesCentre) {
    // The first tap lands at 320 + 55 = 375, five points past the right edge at 370, and misses.
    // The second touch begins at (275, 320), inside the upper left corner, and ends at plain
    // coordinates (278, 322), still inside.
    ASSERT_EQ(run("3 tap @Panel_root/Button_go 55 0   # just right of it\n"
                  "8 began @Button_go -45 20\n"
                  "9 ended 278 322\n",
                  {"--dump", dumpOption(5, "missed.json"), "--dump", dumpOption(9, "hit.json")}),
              0);
    rapidjson::Document missed, hit;
    EXPECT_STREQ(dumped(missed, "missed.json", "Text_state")["text"].GetString(), "waiting");
    EXPECT_STREQ(dumped(hit, "hit.json", "Text_state")["text"].GetString(), "pressed");
}

TEST_F(ScriptedRunTest, AMissingNodeIsNamedWithItsLineAndEndsTheRunWithCodeTwo) {
    EXPECT_EQ(run("# first the dialog, if it came up\n"
                  "2 tap @?Dialog/Button_close\n"
                  "3 tap @Button_stop\n"
                  "6 tap @Button_go\n",
                  {"--dump", dumpOption(7, "end.json")}),
              2);
    EXPECT_EQ(logs.count("input.txt:3: no node \"Button_stop\" on screen"), 1u)
        << ::testing::PrintToString(logs.lines());
    EXPECT_EQ(logs.count("Dialog/Button_close"), 0u) << "@? is quiet";
    rapidjson::Document end;
    EXPECT_STREQ(dumped(end, "end.json", "Text_state")["text"].GetString(), "pressed")
        << "the run went on after the missing node";
}

TEST_F(ScriptedRunTest, AnUnwritableDumpEndsWithCodeTwoAndTheRestIsStillWritten) {
    // Nothing creates the subfolder, so the dump at frame 2 fails. The other outputs are due at
    // frame 3, after the failure.
    EXPECT_EQ(run("", {"--dump", "2:" + folder.file("no-such-folder/x.json"), "--dump",
                       dumpOption(3, "fine.json"), "--screenshot", dumpOption(3, "fine.png")}),
              2);
    EXPECT_EQ(logs.count("no-such-folder/x.json"), 1u) << ::testing::PrintToString(logs.lines());
    EXPECT_TRUE(fs::exists(folder.file("fine.json")));
    EXPECT_TRUE(fs::exists(folder.file("fine.png")));
}

TEST_F(ScriptedRunTest, AFrozenScreenStandsStillWhileTheGameRunsOn) {
    // The tap comes ten frames after the freeze, so the text can read "pressed" at frame 40 only
    // if input is still handled while frozen.
    ASSERT_EQ(run("20 tap @Button_go\n", {"--freeze-at", "10", "--dump", dumpOption(10, "at.json"),
                                          "--dump", dumpOption(40, "later.json")}),
              0);
    rapidjson::Document at, later;
    const double x = dumped(at, "at.json", "Mover")["x"].GetDouble();
    EXPECT_GT(x, 0) << "it moved until the freeze";
    // Exact equality is meant: a single further step of the move would change x.
    EXPECT_EQ(dumped(later, "later.json", "Mover")["x"].GetDouble(), x) << "and not after";
    EXPECT_STREQ(dumped(later, "later.json", "Text_state")["text"].GetString(), "pressed")
        << "touches and their handlers still run";
}

}  // namespace
