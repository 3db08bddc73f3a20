#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/RunScript.h"
#include "engine/backend/SessionRecording.h"

// The options of the bubble executable. Parsing never exits or prints: main decides, so that
// tests can check every message.
class CommandLine {
public:
    bool help = false;
    bool version = false;
    bool headless = false;
    long frames = 0;  // 0 when not given
    std::string inputFile;
    std::vector<engine::RunScript::Shot> screenshots;  // in the order given
    std::vector<engine::RunScript::Shot> dumps;        // in the order given
    std::string dataDir;
    std::string lang;
    bool designer = false;     // the map shows its edit-mode and export buttons
    std::string importLevels;  // a level document to import instead of running the game
    long level = 0;            // a level to start at once instead of the title; 0 for none
    long freezeAt = 0;         // 0 when not given
    bool frameStats = false;
    std::string recordFile;             // --record: write the session here
    std::string replayFile;             // --replay: play this recorded session
    std::optional<std::uint32_t> seed;  // --seed: the random source's seed

    // args without the program name. False with a one-line message in `error` when an option
    // is unknown, lacks its value or has a malformed one.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);

    // The touches and keys of an input script, one a line: `FRAME began|moved|ended X Y` in
    // design points, or `@PATH [DX DY]` in place of X Y for the centre of the node the path names
    // (plus the offset), `@?PATH` for one that may be missing; `FRAME tap ...` is a began in FRAME
    // and an ended in FRAME + 1 at the same point. `FRAME keydown|keyup NAME` presses or releases
    // a key (engine::keyFromName), `FRAME key NAME` presses it in FRAME and releases it in
    // FRAME + 1; NAME may join keys with '+' (`alt+enter`: pressed in that order, released the
    // other way round). A gamepad: `FRAME pad NAME` presses a button in FRAME and releases it in
    // FRAME + 1, `FRAME paddown|padup NAME` presses or releases it (engine::padButtonFromName),
    // `FRAME padaxis AXIS VALUE` moves the stick (leftx, lefty; VALUE from -1 to 1).
    // '#' starts a comment, blank lines are skipped. `source` names the script
    // in messages ("FILE:LINE: ..."); a node path must be well formed
    // (engine::NodePath::isWellFormed). Touches, keys and pad input come out ordered by frame,
    // lines of one frame in their written order.
    static bool parseInputScript(const std::string& text, const std::string& source,
                                 std::vector<engine::RunScript::ScriptedTouch>& touches,
                                 std::vector<engine::RunScript::ScriptedKey>& keys,
                                 std::vector<engine::RunScript::ScriptedPad>& pads,
                                 std::string& error);

    // Reads the input file (if any) and puts the run together. A headless run without
    // --frames lasts until its last touch, screenshot or dump (at least one frame).
    bool makeRunScript(engine::RunScript& script, std::string& error) const;

    // The options a recorded session keeps of its start ("--level 5 --designer"), and their
    // reading back into a replay's options; false when the words are not such options.
    std::string startOptions() const;
    bool takeStartOptions(const std::string& words, std::string& error);
    // A replay runs to the recording's last frame, or to --frames if that comes sooner.
    bool fitToRecording(const engine::SessionRecording& recording, engine::RunScript& script,
                        std::string& error) const;

    static std::string usage();
    // "bubble VERSION\n", the version the build was made as.
    static std::string versionText();
};
