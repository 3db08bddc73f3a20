// Recorded sessions in the engine: the text format read back as written, damaged and cut
// recordings refused at their line, the window's frame steps, and a headless run recorded and
// replayed into a small application.
#include "engine/backend/SessionRecording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/TempFolder.h"
#include "engine/backend/FrameClock.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/backend/SessionRecorder.h"
#include "engine/backend/SessionReplay.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace {

using engine::SessionRecording;
using engine::TouchPhase;
using Queued = engine::EventDispatcher::Queued;

// Sets no kind, so the item keeps the one a fresh Queued starts with. The texts expected below
// rely on that being a touch: touch(TouchPhase::Cancelled, 1, 2) has to be written as "cancelled 1
// 2".
Queued touch(TouchPhase phase, float x, float y) {
    Queued q;
    q.phase = phase;
    q.point = {x, y};
    return q;
}

// The pressed flag picks the word in the recording: Left with false is written "keyup left", and a
// press is written as "keydown". Fields of the other kinds stay at their defaults, so the round
// trip can compare whole items.
Queued key(engine::KeyCode code, bool pressed) {
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = code;
    q.pressed = pressed;
    return q;
}

Queued padButton(engine::PadButton button, bool pressed) {
    Queued q;
    q.kind = Queued::Kind::PadButton;
    q.padButton = button;
    q.pressed = pressed;
    return q;
}

// The value has to lie from -1 to 1, because the parser refuses a recording with an axis outside
// that range.
Queued padAxis(engine::PadAxis axis, float value) {
    Queued q;
    q.kind = Queued::Kind::PadAxis;
    q.padAxis = axis;
    q.value = value;
    return q;
}

Queued hover(float x, float y) {
    Queued q;
    q.kind = Queued::Kind::Hover;
    q.point = {x, y};
    return q;
}

// Leaves newStep, step, clock, size and events at their defaults. A caller that wants a step
// written has to set newStep as well as step. The input is taken by value and moved in, so a
// braced list can be passed directly.
SessionRecording::Frame frame(long number, std::vector<Queued> input = {}) {
    SessionRecording::Frame f;
    f.number = number;
    f.input = std::move(input);
    return f;
}

// Joins the parts in the order the parser demands: header, frame lines, then the end line. Without
// the end line parse would refuse the text as a recording that stops too early.
std::string textOf(const SessionRecording& recording) {
    std::string text = recording.headerText();
    for (const auto& f : recording.frames) text += SessionRecording::frameLine(f);
    return text + SessionRecording::endLine(recording.lastFrame);
}

// Every kind of item, and store values with every byte that needs escaping.
SessionRecording everything() {
    SessionRecording r;
    r.version = "1.2.3";
    r.language = "zh-Hant";
    // The largest 32-bit unsigned value, so a seed read or written through a signed 32-bit number
    // would not come back equal.
    r.seed = 4294967295u;
    r.clock = 1798000000;
    r.size = {563.5f, 1000};
    r.options = "--level 7 --designer";
    // The values mix characters that are easily confused. LEVELCONFIG5 holds real line breaks and
    // also a backslash followed by the letter n, and the two must stay apart after escaping. The
    // odd key is built with an explicit length because it contains a zero byte, where a plain C
    // string would end. Its 21 bytes are the 20 written ones and the literal's own terminator, so
    // it ends in a zero byte too.
    r.store = {{"BUBBLE_DATA", R"({"currentLevel":3,"coinNum":17})"},
               {"LEVELCONFIG5", "{\n  \"id\": 5\\n\t}\r\n"},
               {"odd key", std::string("zero\0byte, high \xC3\xA9 \x7F", 21)},
               {"empty", ""}};
    SessionRecording::Frame first = frame(1, {touch(TouchPhase::Began, 0.1f, 1135.9f)});
    first.newStep = true;
    // One sixtieth has no exact decimal form, so the text must carry enough digits for the same
    // float to come back. The reading test compares steps with plain equality.
    first.step = 1.0f / 60.0f;
    SessionRecording::Frame late =
        frame(2, {touch(TouchPhase::Moved, -3.25f, 7), touch(TouchPhase::Ended, 320, 300),
                  key(engine::KeyCode::Left, true)});
    late.newStep = true;
    late.step = 0.0371234f;
    // Jumps from frame 2 to frame 40: frames with nothing to tell have no line, and the numbers
    // only need to rise.
    SessionRecording::Frame away =
        frame(40, {touch(TouchPhase::Cancelled, 1, 2), key(engine::KeyCode::Left, false),
                   padButton(engine::PadButton::RightShoulder, true),
                   padAxis(engine::PadAxis::LeftY, -0.73f), hover(12.5f, 3),
                   padButton(engine::PadButton::RightShoulder, false)});
    // newStep stays unset, so the line for frame 40 carries no step. The reader fills in the last
    // one given, and the expected frame therefore has to hold the step of frame 2 for the
    // comparison to match.
    away.step = late.step;
    away.clock = 1798000042;
    away.size = engine::Size(640, 1136);
    away.events = {SessionRecording::Event::Background, SessionRecording::Event::Foreground};
    r.frames = {first, late, away};
    // Lies beyond the last frame line, so the length of the run has to come from the end line and
    // not from frame 40.
    r.lastFrame = 90;
    return r;
}

TEST(SessionRecordingTest, ReadsBackWhatItWrites) {
    const SessionRecording written = everything();
    SessionRecording read;
    std::string error;
    ASSERT_TRUE(SessionRecording::parse(textOf(written), read, error)) << error << "\n"
                                                                       << textOf(written);
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.language, written.language);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.clock, written.clock);
    EXPECT_EQ(read.size, written.size);
    EXPECT_EQ(read.options, written.options);
    EXPECT_EQ(read.store, written.store);
    EXPECT_EQ(read.lastFrame, 90);
    // Fatal on a mismatch, because the loop below uses one index for both lists. The same holds
    // for the input sizes inside it.
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (std::size_t i = 0; i < read.frames.size(); ++i) {
        const auto& a = read.frames[i];
        const auto& b = written.frames[i];
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.step, b.step) << "steps are exact: " << a.number;  // not FLOAT_EQ
        EXPECT_EQ(a.clock, b.clock);
        // Compares just whether a size is present. The numbers themselves are checked in the text
        // of frame 40 further down.
        EXPECT_EQ(a.size.has_value(), b.size.has_value());
        EXPECT_EQ(a.events, b.events);
        ASSERT_EQ(a.input.size(), b.input.size());
        for (std::size_t j = 0; j < a.input.size(); ++j) {
            // The fields are compared for each kind of item, even those its kind does not use.
            // Unused ones hold defaults on both sides, so a reader that filled in the wrong field
            // would show up here.
            EXPECT_EQ(a.input[j].kind, b.input[j].kind);
            EXPECT_EQ(a.input[j].padButton, b.input[j].padButton);
            EXPECT_EQ(a.input[j].padAxis, b.input[j].padAxis);
            EXPECT_EQ(a.input[j].value, b.input[j].value);
            EXPECT_EQ(a.input[j].phase, b.input[j].phase);
            EXPECT_EQ(a.input[j].point, b.input[j].point);
            EXPECT_EQ(a.input[j].key, b.input[j].key);
            EXPECT_EQ(a.input[j].pressed, b.input[j].pressed);
        }
    }
    // A line a frame, and readable: the store's JSON as it stands.
    const std::string text = textOf(written);
    EXPECT_NE(text.find("\nstore BUBBLE_DATA {\"currentLevel\":3,\"coinNum\":17}\n"),
              std::string::npos)
        << text;
    // Fixes the order within a line: clock, size, background and foreground, then the input in the
    // order it was queued. Changing it in the writer breaks this text even if the parser still
    // reads the result.
    EXPECT_NE(text.find("\n40 clock 1798000042 size 640 1136 background foreground cancelled 1 2 "
                        "keyup left paddown rightshoulder padaxis lefty -0.73 hover 12.5 3 "
                        "padup rightshoulder\n"),
              std::string::npos)
        << text;
}

TEST(SessionRecordingTest, DamagedOrCutRecordingsAreRefusedAtTheirLine) {
    const std::string head =
        "session 1\nversion 1\nlang en\nseed 5\nclock 9\nsize 640 1136\noptions\n";
    std::string smallHead = head;
    smallHead.replace(smallHead.find("size 640"), 8, "size 99");
    struct Case {
        std::string text;
        std::string message;  // with its line number
    };
    // The allowed gap between the last frame line and the end is 5184000 frames, which is 24 hours
    // at 60 frames a second. An end at 5184041 after frame 40 is 5184001 frames away and refused;
    // the check at the end of this test puts the end at 5184001 after frame 1, exactly 5184000
    // away, and passes. The end at 9223372036854775807 is the largest signed 64-bit number and
    // must be refused without wrapping round.
    const Case cases[] = {
        {"", "1: not a session recording (it is empty)"},
        {"replay 1\n", "1: not a session recording"},
        {"session 2\n", "1: recording format '2' is not known"},
        {"session 1\nversion 1\nlang en\n1 step 0.1\n", "4: the header has no 'seed' line"},
        {head + "seed 6\n", "8: a second 'seed' line"},
        {head + "size 0 5\n", "8: "},
        {head + "store KEY bad\\q\n", "8: a store line is"},
        {head + "store KEY \\x4\n", "8: a store line is"},
        {head + "volume 3\n", "8: unknown line 'volume'"},
        {head + "1 began 3 4\n", "8: the first frame line gives the step"},
        {head + "1 step 0.1\n5 began 3\nend 9\n", "9: 'began' needs 2 values"},
        {head + "1 step 0.1\n5 began 3 x\nend 9\n", "9: 'began' needs two numbers"},
        {head + "1 step 0.1\n5 tap 3 4\nend 9\n", "9: unknown item 'tap'"},
        {head + "1 step -0.1\nend 9\n", "8: the step must be"},
        {head + "1 step 0.1\n5 keydown hyper\nend 9\n", "9: unknown key 'hyper'"},
        {head + "1 step 0.1\n5 keydown pad\nend 9\n", "9: unknown key 'pad'"},
        {head + "1 step 0.1\n5 paddown z\nend 9\n", "9: unknown pad button 'z'"},
        {head + "1 step 0.1\n5 padup\nend 9\n", "9: 'padup' needs 1 value"},
        {head + "1 step 0.1\n5 padaxis rightx 0.5\nend 9\n", "9: unknown pad axis 'rightx'"},
        {head + "1 step 0.1\n5 padaxis leftx 1.5\nend 9\n",
         "9: a pad axis is a number from -1 to 1"},
        {head + "1 step 0.1\n5 padaxis leftx\nend 9\n", "9: 'padaxis' needs 2 values"},
        {head + "1 step 0.1\n5 hover 3\nend 9\n", "9: 'hover' needs 2 values"},
        {head + "1 step 0.1\n5 began 3 4\n5 ended 3 4\nend 9\n",
         "10: frame 5 does not come after frame 5"},
        {head + "1 step 0.1\nseed 5\nend 9\n", "9: a second 'seed' line"},
        {head + "1 step 0.1\nstore A b\nend 9\n", "9: 'store' belongs to the header"},
        {head + "1 step 0.1\n12 began 1 1\nend 9\n", "10: the end comes before frame 12"},
        {head + "1 step 0.1\nend 9\n10 began 1 1\n", "10: nothing may follow the end line"},
        // Beyond what the game can have run: a window outside its limits, an end far past
        // the last frame line.
        {smallHead, "6: the size is 'size WIDTH HEIGHT': a size is from 100 x 100 to 16384"},
        {head + "1 step 0.1\n5 size 640 16385\nend 9\n", "9: a size is from 100 x 100"},
        {head + "1 step 0.1\n5 size 1e30 640\nend 9\n", "9: a size is from 100 x 100"},
        {head + "1 step 0.1\n40 began 1 1\nend 5184041\n",
         "10: the end comes 5184001 frames after the last frame line, more than a day"},
        {head + "1 step 0.1\nend 9223372036854775807\n", "9: the end comes"},
        // Cut short: the last line broken off, or the end line missing.
        {head + "1 step 0.1\n30 began 1", "9: the line is cut off"},
        {head + "1 step 0.1\n30 began 1 1\n31 ended 1 1\n", "10: the recording stops without"},
    };
    for (const Case& c : cases) {
        SessionRecording out;
        std::string error;
        EXPECT_FALSE(SessionRecording::parse(c.text, out, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. A case may give just "8: " to fix the line and leave the wording open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u)
            << "gave '" << error << "', wanted '" << c.message << "' for\n"
            << c.text;
    }
    // Comments, blank lines and carriage returns are fine.
    SessionRecording out;
    std::string error;
    EXPECT_TRUE(SessionRecording::parse(
        "# a cut of a session\r\n" + head + "\n1 step 0.1 # late\r\nend 3\r\n", out, error))
        << error;
    // At the limits: the smallest and largest windows, a day of frames after the last line.
    EXPECT_TRUE(
        SessionRecording::parse(head + "1 step 0.1 size 100 16384\nend 5184001\n", out, error))
        << error;
}

// A window steps the game by exactly one interval while frames come on time, so that a steady
// window runs like a headless run and a recording of it writes only its late frames.
// The application names its recordings: their first word is its marker, and a recording that
// starts with another word is not one of its own.
TEST(SessionRecordingTest, TheApplicationsMarkerOpensItsRecordings) {
    // The marker is static and outlives this test, while the other tests parse texts that open
    // with "session 1". It is set back on the last line, and the checks between are EXPECTs, which
    // do not leave the test early, so a failure still reaches that line.
    SessionRecording::setMarker("tally-session");
    const SessionRecording written = everything();
    const std::string text = textOf(written);
    EXPECT_EQ(text.rfind("tally-session 1\n", 0), 0u) << text;
    SessionRecording read;
    std::string error;
    EXPECT_TRUE(SessionRecording::parse(text, read, error)) << error;
    // Keeps the text from its first line break on and changes only the opening words, so the
    // refusal can come from nothing but the marker.
    EXPECT_FALSE(SessionRecording::parse("session 1" + text.substr(text.find('\n')), read, error));
    EXPECT_EQ(error, "1: not a session recording (it starts with 'tally-session 1')");
    SessionRecording::setMarker("session");
}

TEST(FrameClockTest, OnTimeFramesStepOneIntervalLateOnesThePassedTime) {
    const double interval = 1.0 / 60.0;
    engine::FrameClock clock(100.0);
    EXPECT_NEAR(clock.step(100.0001, interval), 0.0001, 1e-6);  // the first frame, at once
    double shown = 100.0001;
    // Each jitter is measured from the ideal time in shown and does not add up. Going from 4 ms
    // late to 6 ms early leaves 10 ms less than an interval between two calls, yet the step is
    // still one full interval. The clock must therefore compare with the time it has handed out so
    // far, not with the previous call. Offsets up to 8 ms count as on time here, while the 10 ms
    // below does not.
    for (const double jitter : {0.004, -0.006, 0.0079, 0.0, -0.008}) {
        shown += interval;
        EXPECT_EQ(clock.step(shown + jitter, interval), engine::HeadlessRunner::kFrameTime)
            << jitter;
    }
    // 10 ms late: the time that passed; the next frame, due soon after, makes up the rest.
    EXPECT_NEAR(clock.step(shown + interval + 0.010, interval), interval + 0.010, 1e-6);
    // The two steps add up to two intervals: about 26.7 ms and then 6.7 ms at 60 frames a second.
    // Game time is back level with real time, so the next frame counts as on time again.
    EXPECT_NEAR(clock.step(shown + 2 * interval, interval), interval - 0.010, 1e-6);
    EXPECT_EQ(clock.step(shown + 3 * interval, interval), engine::HeadlessRunner::kFrameTime);
    // A stall of two seconds steps at most a quarter of a second and is forgotten.
    EXPECT_FLOAT_EQ(clock.step(shown + 3 * interval + 2.0, interval), 0.25f);
    // One interval after the stall a normal step follows. The 1.75 seconds cut off by the limit
    // are not paid out later.
    EXPECT_EQ(clock.step(shown + 4 * interval + 2.0, interval), engine::HeadlessRunner::kFrameTime);
    // After waiting in the background it starts over.
    clock.restart(500.0);
    // Without the restart the clock would see a gap of nearly 400 seconds and give the capped step
    // instead of one interval.
    EXPECT_EQ(clock.step(500.0 + interval, interval), engine::HeadlessRunner::kFrameTime);
}

// An application that notes what reaches it: touches and keys with their frame, the time step
// of every frame, the clock it reads and the background and foreground hooks.
class NotingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // As a game does at launch: the design its scenes are laid out for.
        engine::Director::getInstance()->getView()->setDesignResolutionSize(
            640, 1136, engine::ResolutionPolicy::FIXED_HEIGHT);
        auto* scene = engine::Scene::create();
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Builds a callback for one word. The inner lambda keeps the bare pointer, which is fine
        // for string literals, and captures this, so the app has to outlive the run that calls its
        // listeners.
        auto note = [this](const char* what) {
            return [this, what](engine::Touch* t, engine::Event*) {
                // The cast drops the fraction of x, and y is not noted at all, so these notes
                // compare touches by whole x only.
                seen.push_back(std::to_string(frame()) + " " + what + " " +
                               std::to_string(static_cast<int>(t->getLocation().x)));
                return true;
            };
        };
        touches->onTouchBegan = note("began");
        touches->onTouchMoved = note("moved");
        touches->onTouchEnded = note("ended");
        dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = engine::EventListenerKeyboard::create();
        // Listens for presses alone. A key release takes up a line in the recording but leaves no
        // note in seen.
        keys->onKeyPressed = [this](engine::KeyCode k, engine::Event*) {
            seen.push_back(std::to_string(frame()) + " keydown " + std::string(engine::keyName(k)));
            return true;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        // Runs once a frame and adds one entry to each of the three lists, so index i belongs to
        // frame i + 1. Drawing a random number here makes the lists sensitive to order: one draw
        // too many or too few elsewhere would shift the ones that follow.
        scene->schedule(
            [this](float dt) {
                steps.push_back(dt);
                clocks.push_back(engine::Device::now());
                draws.push_back(engine::Random::next());
            },
            "note");
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        seen.push_back(std::to_string(frame()) + " background");
    }
    void applicationWillEnterForeground() override {
        seen.push_back(std::to_string(frame()) + " foreground");
    }

    // The director counts finished frames, so the one under way is one higher. This matches
    // recordings, whose frames are numbered from 1.
    static std::uint64_t frame() { return engine::Director::getInstance()->getTotalFrames() + 1; }

    std::vector<std::string> seen;
    std::vector<float> steps;
    std::vector<long> clocks;
    std::vector<long> draws;
};

class SessionRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Director::getInstance()->reset();  // no view: the runner brings its own
    }
    void TearDown() override {
        // The clock, language and random seed are static state that a replay changes. They are put
        // back here so that the tests that follow do not run with the values of a recording.
        engine::Device::clearClockOverride();
        engine::Device::clearLanguageOverride();
        engine::Random::seed(engine::Random::kDefaultSeed);
        EngineTest::TearDown();
    }
    harness::TempFolder folder_;
};

TEST_F(SessionRunTest, AHeadlessRunReplaysWithTheSameInputStepsAndDraws) {
    // Differs from the seed set before the replay, so equal draws can only come from the recorded
    // one.
    engine::Random::seed(99);
    engine::RunScript script;
    script.frames = 20;
    using Touch = engine::RunScript::ScriptedTouch;
    script.touches = {Touch::at(3, TouchPhase::Began, {100, 200}),
                      Touch::at(4, TouchPhase::Moved, {120, 200}),
                      Touch::at(9, TouchPhase::Ended, {130, 200})};
    script.keys = {{6, engine::KeyCode::Space, true, 1}, {7, engine::KeyCode::Space, false, 1}};
    engine::SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(folder_.file("session.txt"), error)) << error;
    recorder.header().version = "test";
    recorder.start();
    // The script just points to the recorder, which has to stay alive until the run returns.
    script.recorder = &recorder;
    NotingApp recorded;
    ASSERT_EQ(engine::HeadlessRunner::run(recorded, script), 0);

    // The recorder is still in scope here, so the run itself must have finished the file. If the
    // end line waited for the destructor, parse would refuse the text.
    std::ifstream in(folder_.file("session.txt"));
    std::ostringstream text;
    text << in.rdbuf();
    SessionRecording recording;
    ASSERT_TRUE(SessionRecording::parse(text.str(), recording, error)) << error;
    EXPECT_EQ(recording.seed, 99u);
    EXPECT_EQ(recording.lastFrame, 20);
    // Only the frames with something in them: the first (its step) and the input's.
    EXPECT_EQ(recording.frames.size(), 6u) << text.str();

    // Both runs use the one Director instance. Resetting it gives the replay the same start the
    // first run had from SetUp.
    engine::Director::getInstance()->reset();
    engine::Random::seed(1);  // the replay takes the recorded seed
    engine::Device::clearClockOverride();
    // Must come before the run, as the app reads the clock and draws random numbers from its first
    // frame on.
    engine::SessionReplay::setUp(recording);
    engine::RunScript replayScript;
    // Runs to the end line, not to the last input in frame 9. The quiet frames up to 20 have
    // steps, clocks and draws to compare as well.
    replayScript.frames = recording.lastFrame;
    // No touches or keys are scripted this time, so whatever the app notes has come from the
    // recording.
    replayScript.replay = &recording;
    NotingApp replayed;
    ASSERT_EQ(engine::HeadlessRunner::run(replayed, replayScript), 0);
    EXPECT_EQ(replayed.seen, recorded.seen);
    EXPECT_EQ(replayed.steps, recorded.steps);
    EXPECT_EQ(replayed.clocks, recorded.clocks);
    EXPECT_EQ(replayed.draws, recorded.draws);
    EXPECT_EQ(replayed.seen.size(), 4u);  // three touches and the key press
}

// What a window session writes beyond input: frame steps that vary, the clock moving, a new
// frame size, and the trips to the background, all played in their frames.
TEST_F(SessionRunTest, AReplayPlaysStepsClockSizeAndHooksInTheirFrames) {
    // Covers values that carry over: frame 2 and frame 5 have no line, and frame 6 gives no step.
    // Frame 4 puts a resize, both hooks and a touch in one frame.
    const std::string text =
        "session 1\nversion test\nlang ko\nseed 3\nclock 1000\nsize 480 852\noptions\n"
        "1 step 0.02\n"
        "3 step 0.05 clock 1001\n"
        "4 step 0.016666668 size 600 1000 background foreground began 50 60\n"
        "6 ended 55 60\n"
        "end 6\n";
    SessionRecording recording;
    std::string error;
    ASSERT_TRUE(SessionRecording::parse(text, recording, error)) << error;
    engine::SessionReplay::setUp(recording);
    // Checked before the run starts: the language is in place as soon as setUp returns, so code
    // that runs at launch can already read it.
    EXPECT_EQ(engine::Device::getLanguageTag(), "ko");
    engine::RunScript script;
    script.frames = recording.lastFrame;
    script.replay = &recording;
    // Reads the frame size before the base class sets the design resolution and builds its scene,
    // which shows that the recorded header size is in place by then.
    struct SizeAtLaunch : NotingApp {
        bool applicationDidFinishLaunching() override {
            size = engine::Director::getInstance()->getView()->getFrameSize();
            return NotingApp::applicationDidFinishLaunching();
        }
        engine::Size size;
    } sized;
    ASSERT_EQ(engine::HeadlessRunner::run(sized, script), 0);
    EXPECT_EQ(sized.size, engine::Size(480, 852)) << "the first scene is laid out in it";
    // The size given in frame 4 stays after the run, as no later line changes it.
    EXPECT_EQ(engine::Director::getInstance()->getView()->getFrameSize(), engine::Size(600, 1000));
    // Frame 2 repeats the 0.02 of frame 1, frame 3 has its own 0.05, and frames 5 and 6 keep the
    // step from frame 4. The clock list below works alike: 1000 until frame 3 moves it to 1001.
    EXPECT_EQ(sized.steps,
              (std::vector<float>{0.02f, 0.02f, 0.05f, 0.016666668f, 0.016666668f, 0.016666668f}));
    EXPECT_EQ(sized.clocks, (std::vector<long>{1000, 1000, 1001, 1001, 1001, 1001}));
    // Within frame 4 the hooks come before the touch. The recorded x of 50 arrives as 50 although
    // the window has just become 600 wide against a design width of 640, so recorded points must
    // reach listeners without being scaled again.
    EXPECT_EQ(sized.seen, (std::vector<std::string>{"4 background", "4 foreground", "4 began 50",
                                                    "6 ended 55"}));
}

}  // namespace
