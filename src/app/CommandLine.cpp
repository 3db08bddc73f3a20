/*
 * Turns the program's arguments and an input script into checked settings for one run. A single
 * table, kOptions, drives both parse() and usage(): each row holds a name, its help and an action
 * that checks the value and stores it. makeRunScript() builds the engine's script from the stored
 * fields, reading the input file through parseInputScript(), and fitToRecording() then adapts that
 * script to a replay. startOptions() and takeStartOptions() carry the start level and the designer
 * flag to text and back. Failure is reported the same way throughout: false is returned and a
 * message is left in the error argument.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FloatText.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/NodePath.h"
#include "screens/MapPosition.h"

namespace {

// The number must fill the whole text: "12" gives 12, while "", "0", "-3", "+5" and "12x" fail, as
// does a number too large for long. The value may already be overwritten when the answer is false,
// as with "12x", so callers must not use it then.
bool parseCount(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

// Unlike parseCount() this takes 0. With an unsigned type from_chars refuses a minus sign, and
// 4294967296 fails as out of range.
bool parseSeed(const std::string& text, std::uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Not-a-number has to be refused here: each comparison with it is false, so it would pass the test
// for -1 to 1 that a padaxis line makes afterwards.
bool parseCoordinate(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    return engine::float_text::parse(text.data(), end, value) == end && std::isfinite(value);
}

// A name before the extension, which is compared without regard to case.
bool endsWith(const std::string& path, const std::string& extension) {
    // A bare ".png" is refused because nothing stands before it. The bound also keeps the
    // subtraction below from wrapping round on a short path.
    if (path.size() <= extension.size())
        return false;
    // Only the end of the path is lowered, so the extension passed in must be in lower case
    // already.
    std::string ext = path.substr(path.size() - extension.size());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == extension;
}

// "en", "fr", "zh-Hant", "zh_TW": a primary language of 2 or 3 letters, then subtags.
bool isLanguageTag(const std::string& tag) {
    std::size_t letters = 0;
    // The cast matters for bytes above 127: isalpha() has no defined result for a negative char.
    while (letters < tag.size() && std::isalpha(static_cast<unsigned char>(tag[letters]))) {
        ++letters;
    }
    if (letters < 2 || letters > 3)
        return false;
    bool subtagStarted = false;
    for (std::size_t i = letters; i < tag.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(tag[i]);
        if (c == '-' || c == '_') {
            // A separator may not end the tag or repeat itself, so "zh-" and "zh--TW" are refused.
            if (i + 1 == tag.size() || (subtagStarted && tag[i - 1] == c))
                return false;
            subtagStarted = true;
        } else if (!std::isalnum(c) || !subtagStarted) {
            // "en1" ends here: the digit follows the primary language directly, and no separator
            // has opened a subtag yet.
            return false;
        }
    }
    return true;
}

// FRAME:FILE.ext, the value of --screenshot (".png") or --dump (".json").
bool parseFrameFile(const std::string& option, const std::string& value,
                    const std::string& extension, engine::RunScript::Shot& shot,
                    std::string& error) {
    const std::string form = "FRAME:FILE" + extension;
    // The first colon ends the frame number, so the path may hold colons of its own: "12:a:b.png"
    // gives frame 12 and the path "a:b.png".
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        error = option + " expects " + form + ", got '" + value + "'";
        return false;
    }
    if (!parseCount(value.substr(0, colon), shot.frame)) {
        error = option + " frame must be a whole number above 0, got '" + value + "'";
        return false;
    }
    shot.path = value.substr(colon + 1);
    if (!endsWith(shot.path, extension)) {
        error = option + " file must be a " + extension + " file, got '" + value + "'";
        return false;
    }
    return true;
}

// What option `name` does with its value (none for a flag): false with a message in `error`
// when the value is malformed.
using Action = bool (*)(CommandLine& out, const std::string& name, const std::string& value,
                        std::string& error);

// A flag kept in `field`.
template <bool CommandLine::*field>
bool flag(CommandLine& out, const std::string&, const std::string&, std::string&) {
    // The field is a template argument, so each flag gets a plain function that fits Action and
    // needs no captured state.
    out.*field = true;
    return true;
}

// A file name kept in `field`.
template <std::string CommandLine::*field>
bool fileName(CommandLine& out, const std::string& name, const std::string& value,
              std::string& error) {
    // "--input=" arrives here with an empty value. An empty field means "not given" to the later
    // checks, so it cannot be taken as a name.
    if (value.empty()) {
        error = name + " needs a file name";
        return false;
    }
    out.*field = value;
    return true;
}

// A count above 0 kept in `field`.
template <long CommandLine::*field>
bool count(CommandLine& out, const std::string& name, const std::string& value,
           std::string& error) {
    // The later checks read 0 as "not given", which is why 0 is not accepted as a count.
    if (!parseCount(value, out.*field)) {
        error = name + " expects a whole number above 0, got '" + value + "'";
        return false;
    }
    return true;
}

// FRAME:FILE`extension`, one more of those kept in `field`.
template <std::vector<engine::RunScript::Shot> CommandLine::*field, const char* extension>
bool frameFile(CommandLine& out, const std::string& name, const std::string& value,
               std::string& error) {
    // Repeating the option adds another entry, where a repeated count or file name replaces the
    // earlier one.
    engine::RunScript::Shot shot;
    if (!parseFrameFile(name, value, extension, shot, error))
        return false;
    (out.*field).push_back(shot);
    return true;
}
// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kPng[] = ".png";
constexpr char kJson[] = ".json";

// One option of the command line: its name, the name of its value (null for a flag), its
// lines in --help (after the first, each indented below the first) and what it does.
struct Option {
    const char* name;
    // Null makes parse() refuse any value, even the empty one of "--headless="; otherwise a value
    // is required and usage() prints this text after the name.
    const char* argument;
    const char* help;
    // Called by parse() once the value is known; a flag's action receives an empty string.
    Action action;
};

// Every option, in the order --help lists them.
const Option kOptions[] = {
    {"--headless", nullptr,
     "run without a window on a virtual clock (every frame\n"
     "is 1/60 s); without --frames it stops after the last\n"
     "scripted touch or screenshot",
     flag<&CommandLine::headless>},
    {"--frames", "N", "stop after N frames (exit code 0)", count<&CommandLine::frames>},
    {"--input", "FILE",
     "play scripted touches, one a line:\n"
     "  FRAME began|moved|ended X Y   at a design point\n"
     "                                (origin lower left, y up)\n"
     "  FRAME began|moved|ended @PATH [DX DY]\n"
     "      at the centre of the topmost shown node that PATH\n"
     "      names, plus DX DY points; PATH is NAME or A/B (a B\n"
     "      anywhere below an A); a missing node is an error\n"
     "  ... @?PATH [DX DY]            nothing if it is missing\n"
     "  FRAME tap X Y | @PATH [DX DY] | @?PATH [DX DY]\n"
     "      began in FRAME, ended in FRAME + 1 at the same point\n"
     "  FRAME key NAME                pressed in FRAME, released\n"
     "                                in FRAME + 1\n"
     "  FRAME keydown|keyup NAME      pressed / released\n"
     "      NAME: left right up down a d p space tab escape\n"
     "      enter f11 alt shift pageup pagedown, or keys\n"
     "      joined by + (alt+enter, shift+tab)\n"
     "  FRAME pad NAME                a gamepad button pressed\n"
     "                                in FRAME, released in\n"
     "                                FRAME + 1\n"
     "  FRAME paddown|padup NAME      pressed / released\n"
     "      NAME: a b x y back start leftshoulder\n"
     "      rightshoulder dpup dpdown dpleft dpright\n"
     "  FRAME padaxis AXIS VALUE      the left stick: AXIS leftx\n"
     "      or lefty, VALUE from -1 to 1 (-1 left or up)\n"
     "'#' starts a comment, blank lines are skipped",
     fileName<&CommandLine::inputFile>},
    {"--screenshot", "FRAME:FILE.png",
     "save what is shown right after frame FRAME as a PNG\n"
     "(drawn in software, works with no display; repeatable)",
     frameFile<&CommandLine::screenshots, kPng>},
    {"--dump", "FRAME:FILE.json",
     "write the running scene's node tree right after frame\n"
     "FRAME (repeatable): one object per node with name, kind,\n"
     "x, y (world centre of its box), width, height, rotation,\n"
     "visible, shown, opacity, z, text, frame, children",
     frameFile<&CommandLine::dumps, kJson>},
    {"--data-dir", "DIR",
     "keep the save and the analytics log in DIR instead of\n"
     "$XDG_DATA_HOME/bubble or ~/.local/share/bubble",
     [](CommandLine& out, const std::string& name, const std::string& value, std::string& error) {
         if (value.empty()) {
             error = name + " needs a folder";
             return false;
         }
         out.dataDir = value;
         return true;
     }},
    {"--lang", "CODE",
     "play in this language instead of the system's\n"
     "(en, zh, zh-Hant, ko, ja)",
     [](CommandLine& out, const std::string& name, const std::string& value, std::string& error) {
         // Only the form of the tag is checked, so a well-formed language that the help does not
         // list, such as "fr", is stored as well.
         if (!isLanguageTag(value)) {
             error = name + " expects a language such as en, zh, zh-Hant, ko or ja, got '" + value +
                     "'";
             return false;
         }
         out.lang = value;
         return true;
     }},
    {"--designer", nullptr,
     "show the level map's two designer buttons: Edit turns\n"
     "edit mode on and off (a level tapped in edit mode opens\n"
     "the level editor), Mail exports every level to\n"
     "outbox/levels-<UTC time>.json in the data folder",
     flag<&CommandLine::designer>},
    {"--import-levels", "FILE",
     "check every level of FILE (a document as the export\n"
     "writes it) and store each sound one as the level's\n"
     "edited copy; prints what was taken and what was\n"
     "refused and why, then exits (0 when FILE could be\n"
     "read, 2 when not, and then nothing is stored)",
     fileName<&CommandLine::importLevels>},
    {"--level", "N",
     "developer start: play level N at once instead of the\n"
     "title (as the level map's Play would, lives aside)",
     [](CommandLine& out, const std::string& name, const std::string& value, std::string& error) {
         if (!parseCount(value, out.level) || !MapPosition::isLevel(static_cast<int>(out.level))) {
             error = name + " expects a level number from 1 to " +
                     std::to_string(MapPosition::LEVEL_COUNT) + ", got '" + value + "'";
             return false;
         }
         return true;
     }},
    {"--freeze-at", "FRAME",
     "after frame FRAME stop every running action, so the\n"
     "screen stands still while the game runs on (to measure\n"
     "an idle screen, as scripts/measure-window does)",
     count<&CommandLine::freezeAt>},
    {"--frame-stats", nullptr,
     "in a window, report once a second the frames stepped\n"
     "and drawn so far",
     flag<&CommandLine::frameStats>},
    {"--version", nullptr, "print the version and exit", flag<&CommandLine::version>},
    {"--record", "FILE",
     "write the session to FILE as it runs: the version, the\n"
     "language, the seed, the clock, the save at the start\n"
     "and each frame's time step and input (text, see README)",
     fileName<&CommandLine::recordFile>},
    {"--replay", "FILE",
     "play a recorded session back: headless as fast as it\n"
     "goes, in a window at the recorded pace; in a temporary\n"
     "data folder unless --data-dir names one with no save",
     fileName<&CommandLine::replayFile>},
    {"--seed", "N",
     "start the random source from N (0 to 4294967295)\n"
     "instead of a fresh seed of its own each launch",
     [](CommandLine& out, const std::string& name, const std::string& value, std::string& error) {
         // The seed is kept as an optional, so that "--seed 0" still counts as given when the
         // options are checked against each other.
         std::uint32_t seed = 0;
         if (!parseSeed(value, seed)) {
             error = name + " expects a whole number from 0 to 4294967295, got '" + value + "'";
             return false;
         }
         out.seed = seed;
         return true;
     }},
    {"--help", nullptr, "show this text", flag<&CommandLine::help>},
};

// Names must match exactly: "--frame" does not find "--frames". The pointer leads into the
// constant table and stays valid for the whole run.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

}  // namespace

// Works in two stages: the loop stores the options one by one, then the checks below compare them
// with each other, so those checks do not depend on the order they were typed in. Clearing the
// result first keeps settings of an earlier call from lingering. After a false return it may hold
// the options read so far and should not be used.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    out = CommandLine{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        // With position 0, rfind() looks at the start alone, which makes this a prefix test; "-h"
        // and "play" are both turned away here.
        if (args[i].rfind("--", 0) != 0) {
            error = "unexpected argument '" + args[i] + "'";
            return false;
        }
        // "--frames=30" splits into "--frames" and "30". Without an equals sign the position is
        // npos, and substr() then takes the whole argument as the name.
        const std::size_t eq = args[i].find('=');
        const std::string name = args[i].substr(0, eq);
        const Option* option = findOption(name);
        if (option == nullptr) {
            error = "unknown option '" + name + "'";
            return false;
        }
        std::string value;
        if (eq != std::string::npos) {
            if (option->argument == nullptr) {
                error = "option " + name + " takes no value";
                return false;
            }
            // Only the first equals sign divides, so "--input=a=b.txt" names the file "a=b.txt".
            value = args[i].substr(eq + 1);
        } else if (option->argument != nullptr) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like, even if it begins
            // with two dashes. Advancing the index here keeps the loop from reading it again as an
            // option.
            value = args[++i];
        }
        if (!option->action(out, name, value, error))
            return false;
    }
    // An import only fills the save folder; it runs no game to watch or script.
    const bool runsTheGame =
        out.headless || out.designer || out.frames > 0 || !out.inputFile.empty() ||
        !out.screenshots.empty() || !out.dumps.empty() || !out.lang.empty() || out.level > 0 ||
        !out.recordFile.empty() || !out.replayFile.empty() || out.seed.has_value();
    if (!out.importLevels.empty() && runsTheGame) {
        error = "--import-levels runs on its own (only --data-dir goes with it)";
        return false;
    }
    if (!out.replayFile.empty()) {
        // A replay starts as the recorded session started and plays only the recorded input.
        const std::pair<bool, const char*> fixedByTheRecording[] = {
            {!out.inputFile.empty(), "--input"},   {out.level > 0, "--level"},
            {out.designer, "--designer"},          {!out.lang.empty(), "--lang"},
            {out.seed.has_value(), "--seed"},      {out.freezeAt > 0, "--freeze-at"},
            {!out.recordFile.empty(), "--record"},
        };
        // The first clash in the table's order is reported, not the first one typed.
        for (const auto& [given, name] : fixedByTheRecording) {
            if (given) {
                error = std::string(name) +
                        " does not go with --replay: the recording says how the session runs";
                return false;
            }
        }
    }
    if (!out.recordFile.empty() && out.freezeAt > 0) {
        error = "--freeze-at does not go with --record: a frozen screen is no session to replay";
        return false;
    }
    // With "--frames 100" a picture at frame 100 is accepted and one at 101 is refused, because
    // the run would end before it. Without a frame limit there is nothing to compare with here.
    if (out.frames > 0) {
        for (const auto* list : {&out.screenshots, &out.dumps}) {
            for (const auto& shot : *list) {
                if (shot.frame > out.frames) {
                    // Both lists hold the same type, so the address of the list tells which option
                    // the message has to name.
                    error = std::string(list == &out.dumps ? "--dump" : "--screenshot") +
                            " at frame " + std::to_string(shot.frame) +
                            " comes after the last frame (" + std::to_string(out.frames) + ")";
                    return false;
                }
            }
        }
    }
    return true;
}

// The second word of a line decides its kind: pad words first, then key words, and whatever is
// left is read as a touch. Short forms such as tap, key and pad become two entries, one in the
// named frame and one in the next. The output lists are emptied first; after a false return they
// hold the entries before the faulty line, not yet sorted.
bool CommandLine::parseInputScript(const std::string& text, const std::string& source,
                                   std::vector<engine::RunScript::ScriptedTouch>& touches,
                                   std::vector<engine::RunScript::ScriptedKey>& keys,
                                   std::vector<engine::RunScript::ScriptedPad>& pads,
                                   std::string& error) {
    using engine::RunScript;
    touches.clear();
    keys.clear();
    pads.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++number;
        const std::size_t hash = line.find('#');
        // A '#' cuts the line wherever it stands, even inside a word. Splitting at white space
        // also drops the carriage return of a file with Windows line ends.
        std::istringstream fields(hash == std::string::npos ? line : line.substr(0, hash));
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty())
            continue;

        // Returns false itself, so a check can set the message and leave the parser in one
        // statement.
        auto fail = [&](const std::string& why) {
            // The message shows the raw line with its comment, but without a trailing carriage
            // return, which would disturb terminal output.
            std::string shown = line;
            if (!shown.empty() && shown.back() == '\r')
                shown.pop_back();
            error = source + ":" + std::to_string(number) + ": " + why + " in '" + shown +
                    "' (expected FRAME began|moved|ended|tap X Y, or @PATH [DX DY] for a node, "
                    "or FRAME key|keydown|keyup NAME, or FRAME pad|paddown|padup NAME, or "
                    "FRAME padaxis AXIS VALUE)";
            return false;
        };
        // The size is tested before the second word is read. A line of one word passes both this
        // test and the one for keys, and is refused as a touch with too few fields.
        if (words.size() >= 2 && (words[1] == "pad" || words[1] == "paddown" ||
                                  words[1] == "padup" || words[1] == "padaxis")) {
            RunScript::ScriptedPad pad;
            pad.line = number;
            if (!parseCount(words[0], pad.frame))
                return fail("frame must be a whole number above 0");
            if (words[1] == "padaxis") {
                if (words.size() != 4)
                    return fail("a pad axis line names the axis and its value");
                const auto axis = engine::padAxisFromName(words[2]);
                if (!axis)
                    return fail("unknown pad axis '" + words[2] + "' (leftx, lefty)");
                if (!parseCoordinate(words[3], pad.value) || pad.value < -1 || pad.value > 1)
                    return fail("a pad axis value is a number from -1 to 1");
                pad.isAxis = true;
                pad.axis = *axis;
                // An axis line makes a single entry. Nothing here brings the stick back to the
                // middle, so a script that wants that needs another line with the value 0.
                pads.push_back(pad);
                continue;
            }
            if (words.size() != 3)
                return fail("a pad line names one button");
            const auto button = engine::padButtonFromName(words[2]);
            if (!button)
                return fail("unknown pad button '" + words[2] + "'");
            pad.button = *button;
            pad.pressed = words[1] != "padup";
            pads.push_back(pad);
            // "12 pad a" presses in frame 12 and releases in frame 13. The same variable can be
            // changed and added again because the list holds copies.
            if (words[1] == "pad") {
                ++pad.frame;
                pad.pressed = false;
                pads.push_back(pad);
            }
            continue;
        }
        if (words.size() >= 2 &&
            (words[1] == "key" || words[1] == "keydown" || words[1] == "keyup")) {
            RunScript::ScriptedKey key;
            key.line = number;
            if (!parseCount(words[0], key.frame))
                return fail("frame must be a whole number above 0");
            if (words.size() != 3)
                return fail("a key line names one key (or keys joined by '+')");
            std::vector<engine::KeyCode> combo;
            std::istringstream names(words[2]);
            // "shift+tab" yields shift and then tab, and this order is the one in which they are
            // pressed.
            for (std::string name; std::getline(names, name, '+');) {
                const engine::KeyCode code = engine::keyFromName(name);
                if (code == engine::KeyCode::Unknown)
                    return fail("unknown key '" + name + "'");
                combo.push_back(code);
            }
            // getline() yields no empty last piece for "alt+", so a trailing plus has to be looked
            // for separately.
            if (combo.empty() || words[2].back() == '+')
                return fail("unknown key '" + words[2] + "'");
            // "key" sets both of these, "keydown" only the press and "keyup" only the release.
            const bool press = words[1] != "keyup";
            const bool release = words[1] != "keydown";
            if (press) {
                for (engine::KeyCode code : combo) {
                    key.key = code;
                    key.pressed = true;
                    keys.push_back(key);
                }
            }
            if (release) {
                // The release moves to the next frame only when this line also made the press;
                // "keyup" releases in the very frame it names.
                key.frame += press ? 1 : 0;
                key.pressed = false;
                // Keys come up in reverse: "12 key alt+enter" presses alt and enter in frame 12,
                // then releases enter and alt in frame 13, so the modifier is held around the
                // other key.
                for (auto code = combo.rbegin(); code != combo.rend(); ++code) {
                    key.key = *code;
                    keys.push_back(key);
                }
            }
            continue;
        }
        const bool named = words.size() >= 3 && words[2].rfind('@', 0) == 0;
        // A touch at a point has exactly four words. One at a node has three or five, which is
        // checked once its path has been read.
        if (!named && words.size() != 4)
            return fail("expected 4 fields, found " + std::to_string(words.size()));
        RunScript::ScriptedTouch touch;
        touch.line = number;
        if (!parseCount(words[0], touch.frame))
            return fail("frame must be a whole number above 0");
        const bool tap = words[1] == "tap";
        // A tap starts as an ordinary began; its ended half is added at the bottom of the loop.
        if (words[1] == "began" || tap) {
            touch.phase = engine::TouchPhase::Began;
        } else if (words[1] == "moved") {
            touch.phase = engine::TouchPhase::Moved;
        } else if (words[1] == "ended") {
            touch.phase = engine::TouchPhase::Ended;
        } else {
            return fail("unknown touch phase '" + words[1] + "'");
        }
        // Index of the first coordinate word: 2 in "5 began 320 500", but 3 when a node path
        // stands before the offset.
        std::size_t coordinates = 2;
        if (named) {
            touch.target = RunScript::Target::Node;
            // "@?menu/play" gives the path "menu/play" with quiet set, and "@menu/play" gives the
            // same path without it. The later emptiness test sees the path without its prefix, so
            // "@" and "@?" alone are refused.
            touch.quiet = words[2].rfind("@?", 0) == 0;
            touch.path = words[2].substr(touch.quiet ? 2 : 1);
            if (touch.path.empty())
                return fail("the node path is empty");
            if (touch.path.size() > engine::NodePath::kMaxLength) {
                return fail("the node path is longer than " +
                            std::to_string(engine::NodePath::kMaxLength) + " bytes");
            }
            if (!engine::NodePath::isWellFormed(touch.path)) {
                return fail(
                    "a node path is names of letters, digits, '_', '-' and '.' joined by '/'");
            }
            // Four words would be an offset with one half missing. Refusing them here also
            // guarantees that the second coordinate read below exists.
            if (words.size() != 3 && words.size() != 5)
                return fail("a node takes an offset DX DY or none");
            coordinates = 3;
        }
        // A node without an offset has no words left at this index, so its point keeps its initial
        // value.
        if (words.size() > coordinates &&
            (!parseCoordinate(words[coordinates], touch.point.x) ||
             !parseCoordinate(words[coordinates + 1], touch.point.y))) {
            return fail(named ? "the offset must be numbers" : "coordinates must be numbers");
        }
        touches.push_back(touch);
        if (tap) {
            // "40 tap 320 500" becomes a began in frame 40 and an ended in frame 41 at the same
            // point.
            RunScript::ScriptedTouch end = touch;
            ++end.frame;
            end.phase = engine::TouchPhase::Ended;
            // The second half of a tap on a node is tied to where the tap began instead of naming
            // the node again, so that both halves share one point.
            if (named)
                end.target = RunScript::Target::TapStart;
            touches.push_back(end);
        }
    }
    // The sorts must be stable: entries of the same frame keep the order of the file, and joined
    // keys keep their order of press and release. makeRunScript() also counts on sorted lists when
    // it takes the last entry as the latest frame.
    auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    std::stable_sort(touches.begin(), touches.end(), byFrame);
    std::stable_sort(keys.begin(), keys.end(), byFrame);
    std::stable_sort(pads.begin(), pads.end(), byFrame);
    return true;
}

// Builds the script from nothing, so whatever it held before is lost. The lists are put in frame
// order before any limit is checked, because each check looks at the last entry alone. After a
// false return the script may be partly filled.
bool CommandLine::makeRunScript(engine::RunScript& script, std::string& error) const {
    script = engine::RunScript{};
    if (!inputFile.empty()) {
        std::ifstream in(inputFile, std::ios::binary);
        // A folder opens like a file here and then reads as nothing.
        std::error_code ec;
        // The form with an error code does not throw; a path that cannot be examined simply counts
        // as no folder.
        if (!in || std::filesystem::is_directory(inputFile, ec)) {
            error = "cannot read the input file '" + inputFile + "'";
            return false;
        }
        std::ostringstream text;
        // An empty file inserts nothing and sets the stream's fail state, but str() still returns
        // an empty text, which parses as a script without events.
        text << in.rdbuf();
        if (!parseInputScript(text.str(), inputFile, script.touches, script.keys, script.pads,
                              error))
            return false;
    }
    script.inputName = inputFile;
    auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
    // The options keep the order in which they were typed, so "90:b.png" may stand before
    // "30:a.png"; the copy is sorted and the member stays as it was.
    script.screenshots = screenshots;
    std::stable_sort(script.screenshots.begin(), script.screenshots.end(), byFrame);
    script.dumps = dumps;
    std::stable_sort(script.dumps.begin(), script.dumps.end(), byFrame);
    script.frames = frames;
    script.freezeAt = freezeAt;
    script.frameStats = frameStats;
    // The half added for a tap counts too: with "--frames 100" a tap at frame 100 is refused,
    // because it ends in frame 101.
    if (frames > 0 && !script.touches.empty() && script.touches.back().frame > frames) {
        error = inputFile + ": a touch at frame " + std::to_string(script.touches.back().frame) +
                " comes after the last frame (" + std::to_string(frames) + ")";
        return false;
    }
    // In the same way a "key" line at the last frame is refused for its release one frame later.
    if (frames > 0 && !script.keys.empty() && script.keys.back().frame > frames) {
        error = inputFile + ": a key at frame " + std::to_string(script.keys.back().frame) +
                " comes after the last frame (" + std::to_string(frames) + ")";
        return false;
    }
    if (frames > 0 && !script.pads.empty() && script.pads.back().frame > frames) {
        error = inputFile + ": a pad line at frame " + std::to_string(script.pads.back().frame) +
                " comes after the last frame (" + std::to_string(frames) + ")";
        return false;
    }
    // A headless run without a limit ends at the latest scripted frame: with touches up to 41 and
    // a screenshot at 60 it runs 60 frames. With nothing scripted it runs one. In a window the
    // count stays 0.
    if (headless && frames == 0) {
        long last = 1;
        if (!script.touches.empty())
            last = std::max(last, script.touches.back().frame);
        if (!script.keys.empty())
            last = std::max(last, script.keys.back().frame);
        if (!script.pads.empty())
            last = std::max(last, script.pads.back().frame);
        if (!script.screenshots.empty())
            last = std::max(last, script.screenshots.back().frame);
        if (!script.dumps.empty())
            last = std::max(last, script.dumps.back().frame);
        script.frames = last;
    }
    return true;
}

// Gives the level first and the designer flag second, with one space between them, or an empty
// text when neither is set. takeStartOptions() compares against exactly this form, so the two must
// change together.
std::string CommandLine::startOptions() const {
    std::string words;
    if (level > 0)
        words = "--level " + std::to_string(level);
    if (designer)
        words += std::string(words.empty() ? "" : " ") + "--designer";
    return words;
}

// Reads the words into a separate object and copies two fields at the end, so this object stays
// unchanged when the words are refused.
bool CommandLine::takeStartOptions(const std::string& words, std::string& error) {
    std::istringstream fields(words);
    std::vector<std::string> args;
    for (std::string word; fields >> word;) args.push_back(word);
    CommandLine start;
    if (!parse(args, start, error))
        return false;
    // Writing the parsed options out again and comparing refuses everything outside the exact
    // form: another option, "--designer --level 5" in the wrong order, doubled spaces, or "--level
    // 05", which comes back as "--level 5".
    if (start.startOptions() != words) {
        error = "the start options are --level N and --designer, got '" + words + "'";
        return false;
    }
    level = start.level;
    designer = start.designer;
    return true;
}

// Expects a script that makeRunScript() has filled, since it relies on sorted screenshots and
// dumps.
bool CommandLine::fitToRecording(const engine::SessionRecording& recording,
                                 engine::RunScript& script, std::string& error) const {
    // The shorter length wins: for a recording of 300 frames, "--frames 500" gives 300 and
    // "--frames 200" gives 200. This replaces the length that makeRunScript() worked out.
    script.frames = frames > 0 ? std::min(frames, recording.lastFrame) : recording.lastFrame;
    for (const auto* list : {&script.screenshots, &script.dumps}) {
        // The earlier checks knew only the limit of --frames; the recording may end sooner, so the
        // pictures and dumps are measured again.
        if (!list->empty() && list->back().frame > script.frames) {
            error = std::string(list == &script.dumps ? "--dump" : "--screenshot") + " at frame " +
                    std::to_string(list->back().frame) +
                    " comes after the recording's last frame (" +
                    std::to_string(recording.lastFrame) + ")";
            return false;
        }
    }
    // The script keeps a pointer, not a copy, so the recording must outlive it.
    script.replay = &recording;
    return true;
}

std::string CommandLine::usage() {
    // The help of an option starts in this column, on the line of its name when that leaves
    // two spaces.
    constexpr std::size_t kHelpColumn = 27;
    std::string text =
        "Usage: bubble [options]\n"
        "\n"
        "Starts the game in a window titled BUBBLE (640 x 1136 design points, shrunk to fit\n"
        "the screen, resizable).\n"
        "\n"
        "Options:\n";
    for (const Option& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        if (option.argument != nullptr)
            head += std::string(" ") + option.argument;
        text += head;
        // "--frames N" with its indent takes 12 characters and is filled with 15 spaces up to
        // column 27. "--screenshot FRAME:FILE.png" takes 29, so its help begins on the next line.
        if (head.size() + 2 <= kHelpColumn)
            text += std::string(kHelpColumn - head.size(), ' ');
        else
            text += "\n" + std::string(kHelpColumn, ' ');
        std::istringstream help(option.help);
        std::string line;
        // The first help line continues where the name or the filling ended and needs no indent;
        // each later one gets the full 27 spaces.
        for (bool first = true; std::getline(help, line); first = false)
            text += (first ? "" : std::string(kHelpColumn, ' ')) + line + "\n";
    }
    return text +
           "\n"
           "Frames are counted from 1. A malformed option or input line exits with code 2 at\n"
           "once; a node the input names that is not on screen, or a dump that cannot be\n"
           "written, is reported when it happens and the run ends with code 2; a screenshot\n"
           "that cannot be saved ends it with code 1.\n";
}

std::string CommandLine::versionText() {
    return std::string("bubble ") + BUBBLE_VERSION + "\n";
}
