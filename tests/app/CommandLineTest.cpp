/*
 * Checks how command-line words become options, how a text script becomes timed touch, key and pad
 * events, and how both are combined into the script a run follows. Parsing fills an object or
 * event lists and returns true, or returns false with a message. Files named by options are opened
 * only in the later makeRunScript step, so a command line can parse well and still be refused
 * there. Most cases are tables of input and expected result, with refusals matched by a part of
 * their message.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::TouchPhase;

TEST(CommandLineTest, ReadsEveryOption) {
    CommandLine cl;
    std::string error;
    // Mixes both spellings of a value, "--name value" and "--name=value". Screenshots may be given
    // more than once and keep their order here, and the .png ending is accepted in capitals.
    ASSERT_TRUE(CommandLine::parse(
        {"--headless", "--frames", "120", "--input", "touches.txt", "--screenshot", "60:shot.png",
         "--screenshot=90:b/c.PNG", "--data-dir", "save", "--lang=zh-Hant", "--dump",
         "61:tree.json", "--designer", "--freeze-at", "30", "--frame-stats"},
        cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_FALSE(cl.help);
    EXPECT_EQ(cl.frames, 120);
    EXPECT_EQ(cl.inputFile, "touches.txt");
    ASSERT_EQ(cl.screenshots.size(), 2u);
    EXPECT_EQ(cl.screenshots[0].frame, 60);
    EXPECT_EQ(cl.screenshots[0].path, "shot.png");
    EXPECT_EQ(cl.screenshots[1].frame, 90);
    EXPECT_EQ(cl.screenshots[1].path, "b/c.PNG");
    ASSERT_EQ(cl.dumps.size(), 1u);
    EXPECT_EQ(cl.dumps[0].frame, 61);
    EXPECT_EQ(cl.dumps[0].path, "tree.json");
    EXPECT_EQ(cl.dataDir, "save");
    EXPECT_EQ(cl.lang, "zh-Hant");
    EXPECT_TRUE(cl.designer);
    EXPECT_TRUE(cl.importLevels.empty());
    EXPECT_EQ(cl.freezeAt, 30);
    EXPECT_TRUE(cl.frameStats);

    // Parsing into the same object must clear what the previous call left, so the checks below
    // expect the defaults again. A frame count of 0 stands for no count given, which is why 0 is
    // refused as an explicit value.
    ASSERT_TRUE(CommandLine::parse({}, cl, error));
    EXPECT_FALSE(cl.headless);
    EXPECT_EQ(cl.frames, 0);
    EXPECT_TRUE(cl.screenshots.empty());
    EXPECT_FALSE(cl.designer);
    EXPECT_EQ(cl.freezeAt, 0);
    EXPECT_FALSE(cl.frameStats);
    EXPECT_TRUE(cl.recordFile.empty());
    // The seed is optional and not a plain number because 0 is a valid seed: "--seed=0" has to
    // differ from no seed at all.
    EXPECT_FALSE(cl.seed.has_value());
    ASSERT_TRUE(CommandLine::parse({"--record", "s.txt", "--seed=0", "--level", "4"}, cl, error))
        << error;
    EXPECT_EQ(cl.recordFile, "s.txt");
    // Comparing an optional with a number is true only if it holds a value, so this also shows
    // that the seed was stored.
    EXPECT_EQ(cl.seed, 0u);
    // The object has just held --record, --seed and --level, none of which go with --replay.
    // Accepting this line therefore also shows that old options do not count against new ones.
    ASSERT_TRUE(CommandLine::parse({"--replay=s.txt", "--headless", "--frames", "9"}, cl, error))
        << error;
    EXPECT_EQ(cl.replayFile, "s.txt");
    ASSERT_TRUE(CommandLine::parse({"--help"}, cl, error));
    EXPECT_TRUE(cl.help);
    ASSERT_TRUE(CommandLine::parse({"--import-levels", "levels.json", "--data-dir=d"}, cl, error))
        << error;
    EXPECT_EQ(cl.importLevels, "levels.json");
    EXPECT_EQ(cl.dataDir, "d");
}

// A recorded session keeps the options that shape its start, and a replay takes them back.
TEST(CommandLineTest, StartOptionsGoIntoARecordingAndComeBack) {
    CommandLine recorded;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--headless", "--designer", "--level", "5", "--frames", "9"},
                                   recorded, error));
    // Only the level and designer options are written; --headless and --frames stay out. The text
    // has a fixed order, with the level first although it was given second.
    EXPECT_EQ(recorded.startOptions(), "--level 5 --designer");
    CommandLine replay;
    ASSERT_TRUE(replay.takeStartOptions(recorded.startOptions(), error)) << error;
    EXPECT_EQ(replay.level, 5);
    EXPECT_TRUE(replay.designer);
    // An empty text is a valid recording of a plain start, and it puts both options back to their
    // defaults instead of keeping level 5.
    ASSERT_TRUE(replay.takeStartOptions("", error)) << error;
    EXPECT_EQ(replay.level, 0);
    EXPECT_FALSE(replay.designer);
    // Refused in turn: an option that does not shape the start, a level below 1, a valid level
    // followed by a foreign option, and a stray word after a valid option.
    for (const char* words : {"--headless", "--level 0", "--level 5 --frames 9", "--designer x"}) {
        EXPECT_FALSE(replay.takeStartOptions(words, error)) << words;
        EXPECT_FALSE(error.empty()) << words;
    }
}

// Covers unknown words, missing or unwanted values, bad numbers, bad file names and options that
// exclude each other. The message is part of the contract, because it is what the user gets to
// see.
TEST(CommandLineTest, MalformedOptionsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // a part of the expected message
    };
    // Several cases sit just past a limit. Frame 51 is one after a last frame of 50, 4294967296 is
    // one above the largest 32-bit seed, and "60:.png" has the right ending but no name before it.
    // Options that clash are tried in both orders in some rows, since the refusal must not depend
    // on which comes first.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "0"}, "--frames expects a whole number above 0, got '0'"},
        {{"--frames", "-5"}, "got '-5'"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--frames", "1.5"}, "got '1.5'"},
        {{"--frames="}, "got ''"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--input"}, "option --input needs a value"},
        {{"--input="}, "--input needs a file name"},
        {{"--screenshot", "shot.png"}, "--screenshot expects FRAME:FILE.png"},
        {{"--screenshot", "x:shot.png"}, "frame must be a whole number above 0"},
        {{"--screenshot", "0:shot.png"}, "frame must be a whole number above 0"},
        {{"--screenshot", "60:"}, "must be a .png file"},
        {{"--screenshot", "60:shot.jpg"}, "must be a .png file"},
        {{"--screenshot", "60:.png"}, "must be a .png file"},
        {{"--frames", "50", "--screenshot", "60:a.png"},
         "frame 60 comes after the last frame (50)"},
        {{"--freeze-at", "0"}, "--freeze-at expects a whole number above 0, got '0'"},
        {{"--frame-stats=yes"}, "option --frame-stats takes no value"},
        {{"--dump", "tree.json"}, "--dump expects FRAME:FILE.json"},
        {{"--dump", "0:tree.json"}, "--dump frame must be a whole number above 0"},
        {{"--dump", "5:tree.txt"}, "--dump file must be a .json file"},
        {{"--frames", "50", "--dump", "51:a.json"},
         "--dump at frame 51 comes after the last frame (50)"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--lang", "e"}, "--lang expects a language"},
        {{"--lang", "english"}, "got 'english'"},
        {{"--lang", "zh-"}, "got 'zh-'"},
        {{"--lang", "zh Hant"}, "got 'zh Hant'"},
        {{"--designer=1"}, "option --designer takes no value"},
        {{"--import-levels"}, "option --import-levels needs a value"},
        {{"--import-levels="}, "--import-levels needs a file name"},
        {{"--import-levels", "a.json", "--headless"}, "--import-levels runs on its own"},
        {{"--designer", "--import-levels", "a.json"}, "--import-levels runs on its own"},
        {{"--import-levels", "a.json", "--dump", "2:t.json"}, "--import-levels runs on its own"},
        {{"--import-levels", "a.json", "--replay", "s.txt"}, "--import-levels runs on its own"},
        {{"--record="}, "--record needs a file name"},
        {{"--replay"}, "option --replay needs a value"},
        {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4294967295, got '-1'"},
        {{"--seed", "4294967296"}, "got '4294967296'"},
        {{"--replay", "s.txt", "--input", "t.txt"}, "--input does not go with --replay"},
        {{"--replay", "s.txt", "--level", "3"}, "--level does not go with --replay"},
        {{"--designer", "--replay", "s.txt"}, "--designer does not go with --replay"},
        {{"--replay", "s.txt", "--lang", "ko"}, "--lang does not go with --replay"},
        {{"--replay", "s.txt", "--seed", "1"}, "--seed does not go with --replay"},
        {{"--replay", "s.txt", "--record", "r.txt"}, "--record does not go with --replay"},
        {{"--record", "r.txt", "--freeze-at", "9"}, "--freeze-at does not go with --record"},
    };
    for (const Case& c : cases) {
        // A fresh object and message for each case, so that no earlier refusal can make a later
        // one pass.
        CommandLine cl;
        std::string error;
        std::string joined;
        // Used only in failure output, to show which command line went wrong.
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_FALSE(CommandLine::parse(c.args, cl, error)) << joined;
        // Looks for the expected text anywhere in the message, so a row may give just the part
        // that matters, such as "got '12x'".
        EXPECT_NE(error.find(c.message), std::string::npos)
            << joined << "gave '" << error << "', wanted '" << c.message << "'";
    }
}

TEST(CommandLineTest, TouchScriptKeepsFramesPhasesAndPoints) {
    // The script puts the tolerated forms together: a comment line, an empty line, leading spaces,
    // a comment after the fields, a Windows line end and a number with an exponent. Its events
    // come in the frame order 10, 12, 5, 12, 10, so a parser that did not sort would fail.
    const std::string script =
        "# aim and shoot\n"
        "\n"
        "10 began 320 200\n"
        "  12 moved 300.5 250   # drag left\n"
        "5 began -1 1e2\r\n"
        "12 ended 300.5 250\n"
        "10 moved 1 2\n";
    std::vector<engine::RunScript::ScriptedTouch> touches;
    std::vector<engine::RunScript::ScriptedKey> keys;
    std::vector<engine::RunScript::ScriptedPad> pads;
    std::string error;
    ASSERT_TRUE(CommandLine::parseInputScript(script, "t.txt", touches, keys, pads, error))
        << error;
    struct Want {
        long frame;
        TouchPhase phase;
        float x, y;
    };
    // Ordered by frame; lines of one frame keep their order.
    const Want want[] = {{5, TouchPhase::Began, -1, 100},
                         {10, TouchPhase::Began, 320, 200},
                         {10, TouchPhase::Moved, 1, 2},
                         {12, TouchPhase::Moved, 300.5f, 250},
                         {12, TouchPhase::Ended, 300.5f, 250}};
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(touches.size(), std::size(want));
    for (std::size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].frame, want[i].frame) << i;
        EXPECT_EQ(touches[i].phase, want[i].phase) << i;
        EXPECT_FLOAT_EQ(touches[i].point.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(touches[i].point.y, want[i].y) << i;
    }
}

// A touch can aim at a node path after "@", with an optional offset that defaults to 0, 0. A
// question mark after the "@" sets the quiet flag and is not part of the path.
TEST(CommandLineTest, TouchLinesMayNameANodeAndTapsTakeTwoFrames) {
    using engine::RunScript;
    // Five lines give seven touches, because each tap turns into a press and a release.
    const std::string script =
        "3 began @Panel_root/Button_play\n"
        "4 moved @Button_play -10.5 2\n"
        "5 ended @?Dialog 0 0\n"
        "7 tap 320 200\n"
        "9 tap @?Button_close 1 -1\n";
    std::vector<RunScript::ScriptedTouch> touches;
    std::vector<RunScript::ScriptedKey> keys;
    std::vector<engine::RunScript::ScriptedPad> pads;
    std::string error;
    ASSERT_TRUE(CommandLine::parseInputScript(script, "t.txt", touches, keys, pads, error))
        << error;
    struct Want {
        long frame;
        TouchPhase phase;
        RunScript::Target target;
        const char* path;
        bool quiet;
        float x, y;
        // The line of the script that the touch came from, counted from 1. Both halves of a tap
        // carry the same one.
        int line;
    };
    using T = RunScript::Target;
    // A tap at frame 7 begins at 7 and ends at 8. A point tap repeats its point for the release,
    // while the release of a node tap has the target TapStart in place of Node, with path, offset
    // and quiet flag unchanged.
    const Want want[] = {
        {3, TouchPhase::Began, T::Node, "Panel_root/Button_play", false, 0, 0, 1},
        {4, TouchPhase::Moved, T::Node, "Button_play", false, -10.5f, 2, 2},
        {5, TouchPhase::Ended, T::Node, "Dialog", true, 0, 0, 3},
        {7, TouchPhase::Began, T::Point, "", false, 320, 200, 4},
        {8, TouchPhase::Ended, T::Point, "", false, 320, 200, 4},
        {9, TouchPhase::Began, T::Node, "Button_close", true, 1, -1, 5},
        {10, TouchPhase::Ended, T::TapStart, "Button_close", true, 1, -1, 5},
    };
    ASSERT_EQ(touches.size(), std::size(want));
    for (std::size_t i = 0; i < touches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].frame, want[i].frame);
        EXPECT_EQ(touches[i].phase, want[i].phase);
        EXPECT_EQ(touches[i].target, want[i].target);
        EXPECT_EQ(touches[i].path, want[i].path);
        EXPECT_EQ(touches[i].quiet, want[i].quiet);
        EXPECT_FLOAT_EQ(touches[i].point.x, want[i].x);
        EXPECT_FLOAT_EQ(touches[i].point.y, want[i].y);
        EXPECT_EQ(touches[i].line, want[i].line);
    }
}

// Refusals must point to the exact line, as a script is written by hand and may be long.
TEST(CommandLineTest, MalformedTouchLinesNameTheLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Touch phases are case-sensitive, so "Began" is unknown, although key and pad names accept
    // capitals elsewhere in these tests. "nan" and the decimal comma in "3,5" are not numbers
    // here. A path of 257 bytes is one over the limit, and an axis value of 1.01 is just outside
    // -1 to 1. In "+enter" the name before the plus is empty, which is why the message quotes
    // nothing.
    const Case cases[] = {
        {"10 began 320", "expected 4 fields, found 3"},
        {"10 began 320 200 7", "expected 4 fields, found 5"},
        {"ten began 320 200", "frame must be a whole number above 0"},
        {"0 began 320 200", "frame must be a whole number above 0"},
        {"10 pressed 320 200", "unknown touch phase 'pressed'"},
        {"10 Began 320 200", "unknown touch phase 'Began'"},
        {"10 began 320 north", "coordinates must be numbers"},
        {"10 began nan 200", "coordinates must be numbers"},
        {"10 began 3,5 200", "coordinates must be numbers"},
        {"10 tap 1", "expected 4 fields, found 3"},
        {"10 began @", "the node path is empty"},
        {"10 tap @? 5 5", "the node path is empty"},
        {"10 tap @" + std::string(257, 'x'), "the node path is longer than 256 bytes"},
        {"10 tap @A//B", "a node path is names of letters, digits"},
        {"10 tap @Panel_root/", "a node path is names of letters, digits"},
        {"10 tap @Button;rm", "a node path is names of letters, digits"},
        {"10 tap @Bouton_fermé", "a node path is names of letters, digits"},
        {"10 tap @Button 5", "a node takes an offset DX DY or none"},
        {"10 tap @Button 5 6 7", "a node takes an offset DX DY or none"},
        {"10 tap @Button left up", "the offset must be numbers"},
        {"10 key", "a key line names one key"},
        {"10 key left right", "a key line names one key"},
        {"x key left", "frame must be a whole number above 0"},
        {"10 key hyper", "unknown key 'hyper'"},
        {"10 key pad", "unknown key 'pad'"},
        {"10 pad z", "unknown pad button 'z'"},
        {"10 pad", "a pad line names one button"},
        {"10 paddown a b", "a pad line names one button"},
        {"x padup a", "frame must be a whole number above 0"},
        {"10 padaxis rightx 0.5", "unknown pad axis 'rightx'"},
        {"10 padaxis leftx 1.01", "a pad axis value is a number from -1 to 1"},
        {"10 padaxis lefty -2", "a pad axis value is a number from -1 to 1"},
        {"10 padaxis lefty up", "a pad axis value is a number from -1 to 1"},
        {"10 padaxis leftx", "a pad axis line names the axis and its value"},
        {"10 keydown alt+", "unknown key 'alt+'"},
        {"10 keyup +enter", "unknown key ''"},
        {"10 press left 5", "unknown touch phase 'press'"},
    };
    for (const Case& c : cases) {
        std::vector<engine::RunScript::ScriptedTouch> touches;
        std::vector<engine::RunScript::ScriptedKey> keys;
        std::vector<engine::RunScript::ScriptedPad> pads;
        std::string error;
        const std::string script = "1 began 0 0\n# fine so far\n" + c.line + "\n";
        EXPECT_FALSE(CommandLine::parseInputScript(script, "moves.txt", touches, keys, pads, error))
            << c.line;
        // The message has to start with file name and line number; a search from position 0
        // accepts nothing else.
        EXPECT_EQ(error.rfind("moves.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The offending line is quoted whole, without its line end.
        EXPECT_NE(error.find("'" + c.line + "'"), std::string::npos) << error;
    }
}

TEST(CommandLineTest, KeyLinesPressAndReleaseInTheirFrames) {
    using engine::KeyCode;
    // "key" presses in its frame and releases in the next, while "keydown" and "keyup" do one half
    // each, so a key can be held from frame 2 to frame 9. Names are read without regard to
    // capitals.
    const std::string script =
        "4 key space\n"
        "2 keydown LEFT   # held\n"
        "9 keyup left\n"
        "6 key alt+enter\n"
        "3 tap 10 10\n"
        "7 keydown esc\n";
    std::vector<engine::RunScript::ScriptedTouch> touches;
    std::vector<engine::RunScript::ScriptedKey> keys;
    std::vector<engine::RunScript::ScriptedPad> pads;
    std::string error;
    ASSERT_TRUE(CommandLine::parseInputScript(script, "k.txt", touches, keys, pads, error))
        << error;
    // The one tap in the script lands in the touch list as its press and release, apart from the
    // keys.
    EXPECT_EQ(touches.size(), 2u);
    struct Want {
        long frame;
        KeyCode key;
        bool pressed;
        int line;
    };
    const Want want[] = {
        {2, KeyCode::Left, true, 2}, {4, KeyCode::Space, true, 1},  {5, KeyCode::Space, false, 1},
        {6, KeyCode::Alt, true, 4},  {6, KeyCode::Enter, true, 4},  {7, KeyCode::Enter, false, 4},
        {7, KeyCode::Alt, false, 4}, {7, KeyCode::Escape, true, 6}, {9, KeyCode::Left, false, 3},
    };
    ASSERT_EQ(keys.size(), std::size(want));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].frame, want[i].frame);
        EXPECT_EQ(keys[i].key, want[i].key);
        EXPECT_EQ(keys[i].pressed, want[i].pressed);
        EXPECT_EQ(keys[i].line, want[i].line);
    }
}

TEST(CommandLineTest, PadLinesPressButtonsAndMoveTheStickInTheirFrames) {
    using engine::PadAxis;
    using engine::PadButton;
    // Pad lines work like key lines: "pad" presses for one frame, "paddown" and "padup" hold.
    // "padaxis" sets a stick position and gets no automatic release. The key line in between
    // checks that the kinds go to separate lists.
    const std::string script =
        "8 padaxis LeftX -0.75\n"
        "3 pad a\n"
        "5 paddown rightshoulder  # held\n"
        "2 key space\n"
        "9 padup RightShoulder\n"
        "8 padaxis lefty 1\n";
    std::vector<engine::RunScript::ScriptedTouch> touches;
    std::vector<engine::RunScript::ScriptedKey> keys;
    std::vector<engine::RunScript::ScriptedPad> pads;
    std::string error;
    ASSERT_TRUE(CommandLine::parseInputScript(script, "p.txt", touches, keys, pads, error))
        << error;
    // One "key" line makes two events, the press at frame 2 and the release at frame 3.
    EXPECT_EQ(keys.size(), 2u);
    struct Want {
        long frame;
        bool isAxis;
        PadButton button;
        bool pressed;
        PadAxis axis;
        float value;
        int line;
    };
    // Each row fills either the button or the axis columns; the others are placeholders that the
    // loop does not compare. The two axis events of frame 8 keep the order of their lines, 1 and
    // then 6.
    const Want want[] = {
        {3, false, PadButton::A, true, PadAxis::LeftX, 0, 2},
        {4, false, PadButton::A, false, PadAxis::LeftX, 0, 2},
        {5, false, PadButton::RightShoulder, true, PadAxis::LeftX, 0, 3},
        {8, true, PadButton::A, true, PadAxis::LeftX, -0.75f, 1},
        {8, true, PadButton::A, true, PadAxis::LeftY, 1, 6},
        {9, false, PadButton::RightShoulder, false, PadAxis::LeftX, 0, 5},
    };
    ASSERT_EQ(pads.size(), std::size(want));
    for (std::size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pads[i].frame, want[i].frame);
        EXPECT_EQ(pads[i].isAxis, want[i].isAxis);
        // The flag decides which fields of an event mean something, so the other ones are left
        // unchecked.
        if (want[i].isAxis) {
            EXPECT_EQ(pads[i].axis, want[i].axis);
            EXPECT_FLOAT_EQ(pads[i].value, want[i].value);
        } else {
            EXPECT_EQ(pads[i].button, want[i].button);
            EXPECT_EQ(pads[i].pressed, want[i].pressed);
        }
        EXPECT_EQ(pads[i].line, want[i].line);
    }
}

// Gives the tests real script files, since makeRunScript takes a path and reads from disk.
class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files go below the build directory, which keeps the source tree free of them. The
        // folder is not emptied between tests, so each script uses its own file name.
        dir_ = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-tmp" / "run-script";
        std::filesystem::create_directories(dir_);
    }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    std::filesystem::path dir_;
};

TEST_F(RunScriptTest, HeadlessRunLastsUntilItsLastScriptedFrame) {
    struct Case {
        std::vector<std::string> args;
        // The expected length of the run, where 0 means no end.
        long frames;
    };
    const std::string input = write("late.txt", "30 began 1 1\n45 ended 1 1\n");
    // Without --frames, a headless run ends with the latest thing it has to do. Input up to 45
    // with a screenshot at 40 gives 45, and a screenshot at 60 wins over one at 20. A tap at 30
    // gives 31 because its release needs one more frame. With nothing scripted one frame is still
    // run, and an explicit --frames 200 is kept even though the input ends at 45.
    const Case cases[] = {
        {{"--headless"}, 1},
        {{"--headless", "--screenshot", "60:a.png", "--screenshot", "20:b.png"}, 60},
        {{"--headless", "--input", input}, 45},
        {{"--headless", "--input", input, "--screenshot", "40:a.png"}, 45},
        {{"--headless", "--frames", "200", "--input", input}, 200},
        {{"--headless", "--dump", "70:a.json", "--screenshot", "20:b.png"}, 70},
        {{"--headless", "--input", write("tap.txt", "30 tap @Button_ok\n")}, 31},
        {{"--input", input}, 0},  // the window runs until it is closed
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::parse(c.args, cl, error)) << error;
        engine::RunScript script;
        ASSERT_TRUE(cl.makeRunScript(script, error)) << error;
        EXPECT_EQ(script.frames, c.frames) << c.args.size() << " args";
    }
    CommandLine cl;
    std::string error;
    // Given as frame 9 and then 3, the screenshots must come out sorted by frame, unlike in the
    // parsed options, which keep the order of the command line.
    ASSERT_TRUE(
        CommandLine::parse({"--screenshot", "9:b.png", "--screenshot", "3:a.png"}, cl, error));
    engine::RunScript script;
    ASSERT_TRUE(cl.makeRunScript(script, error));
    ASSERT_EQ(script.screenshots.size(), 2u);
    EXPECT_EQ(script.screenshots[0].path, "a.png");
    EXPECT_EQ(script.screenshots[1].path, "b.png");
}

TEST_F(RunScriptTest, UnreadableOrLateInputIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A tap in the last allowed frame is already too late: with 10 frames it would release at 11.
    // It gets the same message as a touch written for frame 11.
    const Case cases[] = {
        {{"--input", (dir_ / "missing.txt").string()}, "cannot read the input file"},
        {{"--input", dir_.string()}, "cannot read the input file"},  // opens, reads nothing
        {{"--input", write("bad.txt", "1 began 1 1\n2 tapped 1 1\n")}, "bad.txt:2: "},
        {{"--frames", "10", "--input", write("late3.txt", "10 tap @Button_ok\n")},
         "a touch at frame 11 comes after the last frame (10)"},
        {{"--frames", "10", "--input", write("late2.txt", "11 began 1 1\n")},
         "a touch at frame 11 comes after the last frame (10)"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        // These command lines are well formed, so parsing has to succeed; the refusal belongs to
        // the next step, which opens the file and compares its frames with the limit.
        ASSERT_TRUE(CommandLine::parse(c.args, cl, error)) << error;
        engine::RunScript script;
        EXPECT_FALSE(cl.makeRunScript(script, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
