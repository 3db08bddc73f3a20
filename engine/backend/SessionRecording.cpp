/*
 * Turns a session recording into its text and back. headerText(), frameLine() and endLine() write
 * the pieces, and parse() reads a whole text line by line, handing the items of each frame line to
 * a FrameReader that fills one Frame. Both directions go through the same small helpers for
 * numbers, escapes and phase names, so a change to what is written needs the matching change in
 * what is read. The marker word is shared by the whole process and has to be set before a
 * recording is written or read.
 */
#include "engine/backend/SessionRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/backend/WindowPlacement.h"
#include "engine/core/FloatText.h"
#include "engine/input/KeyCode.h"

namespace engine {

namespace {

// Shared by the header's size line and a frame's size item. The limits themselves are tested by
// WindowPlacement::fitsSide, so this text has to follow them if they change.
constexpr const char* kSizeRule = "a size is from 100 x 100 to 16384 x 16384 pixels";

// Within what a window of the game can be.
bool isWindowSize(const Size& size) {
    return WindowPlacement::fitsSide(size.width) && WindowPlacement::fitsSide(size.height);
}

// The shortest text that reads back as the same float.
std::string number(float value) {
    return float_text::format(value);
}

// Succeeds when the whole text is one number: "12x" stops short of the end and is refused, as are
// an empty text and a value too large for T. After a failure `value` may still have changed ("12x"
// leaves 12 in an integer), so callers must not use it then.
template <typename T>
bool readNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // Infinities and NaN are refused here because the range checks of the callers would miss
        // some of them: a NaN step is not below 0, and a NaN axis value is not above 1.
        return !text.empty() && float_text::parse(text.data(), end, value) == end &&
               std::isfinite(value);
    } else {
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        return ec == std::errc() && ptr == end && !text.empty();
    }
}

// The result holds printable ASCII alone, so a value with line breaks still fits on one line.
// `spaces` is set for store keys, since the first space of a store entry ends its key: "a b"
// becomes a\x20b.
std::string escape(const std::string& bytes, bool spaces) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed. As an unsigned byte 0xE9 gives the digits 0xE and 0x9, where a
        // negative value would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte >= 0x7F || (spaces && c == ' ')) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses escape(). Bytes that needed no escape are taken as they stand, so a space in a key is
// accepted here in either form. On failure `bytes` holds what was decoded so far.
bool unescape(const std::string& text, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
            case '\\':
                bytes += '\\';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'x': {
                unsigned value = 0;
                // `i` stands on the 'x' and both digits must follow it. A text of just \x4 has
                // size 3 with i at 1, so i + 2 reaches the size and it is refused.
                if (i + 2 >= text.size())
                    return false;
                const char* hex = text.data() + i + 1;
                const auto [ptr, ec] = std::from_chars(hex, hex + 2, value, 16);
                // from_chars stops at the first character that is not a hex digit, so \x4g ends
                // one short of hex + 2 and fails.
                if (ec != std::errc() || ptr != hex + 2)
                    return false;
                bytes += static_cast<char>(value);
                // Lands on the second digit; the loop's own ++i then moves past it.
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "began";
}

// Compares against phaseName() so that reading and writing share one set of names. An empty result
// lets readItem() go on to try the other kinds of item.
std::optional<TouchPhase> phaseFromName(const std::string& name) {
    for (TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        if (name == phaseName(phase))
            return phase;
    }
    return std::nullopt;
}

// Reads the items of one frame line after its number.
class FrameReader {
public:
    // Keeps references to both arguments, so they must outlive the reader; parse() uses it as a
    // temporary within one expression.
    FrameReader(const std::vector<std::string>& words, SessionRecording::Frame& frame)
        : words_(words), frame_(frame) {}

    // The loop has no increment of its own: readItem() moves next_ past the values of its item,
    // whose count differs by kind. On failure the frame is left partly filled.
    bool read(std::string& why) {
        for (next_ = 1; next_ < words_.size();) {
            const std::string& item = words_[next_++];
            if (!readItem(item, why))
                return false;
        }
        return true;
    }

private:
    // Checks without moving next_, and has to come before words_ is indexed. For "5 began 10",
    // next_ is 2 after `began`, and 2 + 2 exceeds the 3 words.
    bool take(std::size_t count, const std::string& item, std::string& why) {
        if (next_ + count > words_.size()) {
            why = "'" + item + "' needs " + std::to_string(count) + " value" +
                  (count == 1 ? "" : "s");
            return false;
        }
        return true;
    }

    bool readPair(const std::string& item, float& x, float& y, std::string& why) {
        if (!take(2, item, why))
            return false;
        if (!readNumber(words_[next_], x) || !readNumber(words_[next_ + 1], y)) {
            why = "'" + item + "' needs two numbers";
            return false;
        }
        next_ += 2;
        return true;
    }

    bool readItem(const std::string& item, std::string& why) {
        if (item == "step") {
            if (!take(1, item, why))
                return false;
            if (!readNumber(words_[next_++], frame_.step) || frame_.step < 0) {
                why = "the step must be a number of seconds, 0 or more";
                return false;
            }
            // Tells a step given on this line from one carried over; parse() demands it of the
            // first frame, and frameLine() writes the step again only when it is set.
            frame_.newStep = true;
        } else if (item == "clock") {
            long clock = 0;
            if (!take(1, item, why))
                return false;
            if (!readNumber(words_[next_++], clock)) {
                why = "the clock must be a whole number of seconds";
                return false;
            }
            frame_.clock = clock;
        } else if (item == "size") {
            Size size;
            if (!readPair(item, size.width, size.height, why))
                return false;
            if (!isWindowSize(size)) {
                why = kSizeRule;
                return false;
            }
            frame_.size = size;
        } else if (item == "background" || item == "foreground") {
            // Events go into a list apart from the input, so their place among the touches and
            // keys of the line is not kept. A replay runs them first, whatever the order in the
            // text.
            frame_.events.push_back(item == "background" ? SessionRecording::Event::Background
                                                         : SessionRecording::Event::Foreground);
        } else if (const auto phase = phaseFromName(item)) {
            // Only the phase and the point are set; the kind stays at the default Queued gives it,
            // which therefore decides what a touch line reads as.
            EventDispatcher::Queued touch;
            touch.phase = *phase;
            if (!readPair(item, touch.point.x, touch.point.y, why))
                return false;
            frame_.input.push_back(touch);
        } else if (item == "hover") {
            EventDispatcher::Queued hover;
            hover.kind = EventDispatcher::Queued::Kind::Hover;
            if (!readPair(item, hover.point.x, hover.point.y, why))
                return false;
            frame_.input.push_back(hover);
        } else if (item == "paddown" || item == "padup") {
            if (!take(1, item, why))
                return false;
            EventDispatcher::Queued pad;
            pad.kind = EventDispatcher::Queued::Kind::PadButton;
            pad.pressed = item == "paddown";
            const auto button = padButtonFromName(words_[next_++]);
            if (!button) {
                // next_ has already moved past the name, so the word to quote is the one before
                // it.
                why = "unknown pad button '" + words_[next_ - 1] + "'";
                return false;
            }
            pad.padButton = *button;
            frame_.input.push_back(pad);
        } else if (item == "padaxis") {
            if (!take(2, item, why))
                return false;
            EventDispatcher::Queued pad;
            pad.kind = EventDispatcher::Queued::Kind::PadAxis;
            const auto axis = padAxisFromName(words_[next_++]);
            if (!axis) {
                why = "unknown pad axis '" + words_[next_ - 1] + "'";
                return false;
            }
            pad.padAxis = *axis;
            if (!readNumber(words_[next_++], pad.value) || std::fabs(pad.value) > 1) {
                why = "a pad axis is a number from -1 to 1";
                return false;
            }
            frame_.input.push_back(pad);
        } else if (item == "keydown" || item == "keyup") {
            if (!take(1, item, why))
                return false;
            EventDispatcher::Queued key;
            key.kind = EventDispatcher::Queued::Kind::Key;
            key.pressed = item == "keydown";
            key.key = keyFromName(words_[next_++]);
            // Unknown marks a name without a key, so it cannot itself be read from a recording.
            if (key.key == KeyCode::Unknown) {
                why = "unknown key '" + words_[next_ - 1] + "'";
                return false;
            }
            frame_.input.push_back(key);
        } else {
            // An unknown item cannot be skipped, because nothing tells how many of the following
            // words are its values.
            why = "unknown item '" + item + "'";
            return false;
        }
        return true;
    }

    const std::vector<std::string>& words_;
    SessionRecording::Frame& frame_;
    std::size_t next_ = 1;
};

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    return words;
}

// Being local to the function, the word is constructed at the first call, so it is ready even when
// used during the start-up of other static objects.
std::string& markerWord() {
    static std::string word = "session";
    return word;
}

}  // namespace

// The marker must be a single word not beginning with '#': a space would give the first line three
// words, which parse() refuses, and a '#' would make it a comment.
void SessionRecording::setMarker(const std::string& word) {
    markerWord() = word;
}

const std::string& SessionRecording::marker() {
    return markerWord();
}

// Version and language are written unescaped and parse() expects exactly one word for each, so
// neither may be empty or contain spaces. The options are unescaped too and must stay on one line.
std::string SessionRecording::headerText() const {
    std::string text = marker() + " " + std::to_string(kFormat) + "\n";
    text += "version " + version + "\n";
    text += "lang " + language + "\n";
    text += "seed " + std::to_string(seed) + "\n";
    text += "clock " + std::to_string(clock) + "\n";
    text += "size " + number(size.width) + " " + number(size.height) + "\n";
    // Written even when there are no options, since parse() requires the line before the first
    // frame.
    text += options.empty() ? "options\n" : "options " + options + "\n";
    // The map gives the keys in sorted order, so equal stores produce equal text. Spaces in a
    // value can stay, as the value runs to the end of the line.
    for (const auto& [key, value] : store)
        text += "store " + escape(key, true) + " " + escape(value, false) + "\n";
    return text;
}

std::string SessionRecording::frameLine(const Frame& frame) {
    std::string line = std::to_string(frame.number);
    if (frame.newStep)
        line += " step " + number(frame.step);
    // Tests whether a clock is present and not its value, so a clock of 0 is written as well.
    if (frame.clock)
        line += " clock " + std::to_string(*frame.clock);
    if (frame.size)
        line += " size " + number(frame.size->width) + " " + number(frame.size->height);
    for (const Event event : frame.events)
        line += event == Event::Background ? " background" : " foreground";
    using Kind = EventDispatcher::Queued::Kind;
    for (const EventDispatcher::Queued& input : frame.input) {
        switch (input.kind) {
            case Kind::Key:
                line += std::string(input.pressed ? " keydown " : " keyup ") +
                        std::string(keyName(input.key));
                break;
            case Kind::PadButton:
                line += std::string(input.pressed ? " paddown " : " padup ") +
                        std::string(padButtonName(input.padButton));
                break;
            case Kind::PadAxis:
                line += " padaxis " + std::string(padAxisName(input.padAxis)) + " " +
                        number(input.value);
                break;
            case Kind::Hover:
                line += " hover " + number(input.point.x) + " " + number(input.point.y);
                break;
            case Kind::Touch:
                line += std::string(" ") + phaseName(input.phase) + " " + number(input.point.x) +
                        " " + number(input.point.y);
                break;
        }
    }
    return line + "\n";
}

std::string SessionRecording::endLine(long lastFrame) {
    return "end " + std::to_string(lastFrame) + "\n";
}

// `out` is reset first and filled as lines are read, so after a failure it holds the part before
// the damage and must not be played.
bool SessionRecording::parse(const std::string& text, SessionRecording& out, std::string& error) {
    out = SessionRecording{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    bool started = false;  // the first line named the format
    // Names of the header items seen so far, used both to refuse a repeated one and to find a
    // missing one.
    std::set<std::string> header;
    float step = 0;
    auto fail = [&](const std::string& why) {
        error = std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // getline reaches the end of the text without a newline only on an unfinished line.
        // Without this check "end 12", left over from "end 120", would pass as a proper end line.
        if (lines.eof() && !text.empty() && text.back() != '\n')
            return fail("the line is cut off (the recording is cut short)");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A frame line may end in a comment; a store value keeps its '#'.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            line = line.substr(0, line.find('#'));
        // Blank and comment lines are skipped ahead of the state checks, so they may come before
        // the marker or after the end line. They still count in the line numbers of messages.
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        if (ended)
            return fail("nothing may follow the end line");
        const std::string& item = words[0];
        if (!started) {
            if (item != marker() || words.size() != 2) {
                return fail("not a session recording (it starts with '" + marker() + " " +
                            std::to_string(kFormat) + "')");
            }
            int format = 0;
            if (!readNumber(words[1], format) || format != kFormat)
                return fail("recording format '" + words[1] + "' is not known");
            started = true;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(item[0]))) {
            // The store is not asked for, as a session may start with none. Since the end line
            // needs a frame before it, no recording gets through without this check.
            for (const char* needed : {"version", "lang", "seed", "clock", "size", "options"}) {
                if (!header.count(needed))
                    return fail(std::string("the header has no '") + needed + "' line");
            }
            Frame frame;
            frame.line = number;
            if (!readNumber(item, frame.number) || frame.number < 1)
                return fail("a frame number is a whole number from 1");
            // Equal numbers are refused too. SessionReplay waits for the number of the next line
            // to come up, so a line that went backwards would never match and would hold back
            // those after it.
            if (!out.frames.empty() && frame.number <= out.frames.back().number)
                return fail("frame " + item + " does not come after frame " +
                            std::to_string(out.frames.back().number));
            // Starts from the carried step, which the reader replaces if the line gives its own.
            // After "1 step 0.5", the line "40 clock 7" gets step 0.5 with newStep false.
            frame.step = step;
            std::string why;
            if (!FrameReader(words, frame).read(why))
                return fail(why);
            // There is nothing to carry yet, and a replay also uses this step for frames before
            // the first line.
            if (out.frames.empty() && !frame.newStep)
                return fail("the first frame line gives the step");
            step = frame.step;
            out.frames.push_back(frame);
            continue;
        }
        if (item == "end") {
            if (words.size() != 2 || !readNumber(words[1], out.lastFrame) || out.lastFrame < 1)
                return fail("the end line is 'end FRAME'");
            if (out.frames.empty())
                return fail("the recording has no frame");
            if (out.lastFrame < out.frames.back().number)
                return fail("the end comes before frame " +
                            std::to_string(out.frames.back().number));
            // The check above makes the difference 0 or more. With a last frame line at 10, the
            // highest end accepted is 10 + 5184000 = 5184010.
            if (out.lastFrame - out.frames.back().number > kMostFramesAfterTheLast)
                return fail("the end comes " +
                            std::to_string(out.lastFrame - out.frames.back().number) +
                            " frames after the last frame line, more than a day of play");
            ended = true;
            continue;
        }
        // insert() both records the name and reports a repeat. Store lines are exempt because
        // there is one for each key.
        if (item != "store" && !header.insert(item).second)
            return fail("a second '" + item + "' line");
        if (!out.frames.empty())
            return fail("'" + item + "' belongs to the header, before the frames");
        // The rest of the line after "ITEM ", spaces and all.
        const std::string rest = line.size() > item.size() ? line.substr(item.size() + 1) : "";
        if (item == "version" || item == "lang") {
            if (words.size() != 2)
                return fail("'" + item + "' takes one word");
            (item == "version" ? out.version : out.language) = words[1];
        } else if (item == "seed") {
            if (words.size() != 2 || !readNumber(words[1], out.seed))
                return fail("the seed is a whole number from 0 to 4294967295");
        } else if (item == "clock") {
            if (words.size() != 2 || !readNumber(words[1], out.clock))
                return fail("the clock is a whole number of seconds");
        } else if (item == "size") {
            if (words.size() != 3 || !readNumber(words[1], out.size.width) ||
                !readNumber(words[2], out.size.height) || !isWindowSize(out.size)) {
                return fail(std::string("the size is 'size WIDTH HEIGHT': ") + kSizeRule);
            }
        } else if (item == "options") {
            // Kept as raw text, inner spaces included; a bare `options` line gives an empty
            // string.
            out.options = rest;
            out.optionsLine = number;
        } else if (item == "store") {
            // The first space divides key from value: "a\x20b c d" gives the key "a b" and the
            // value "c d".
            const std::size_t space = rest.find(' ');
            std::string key, value;
            if (words.size() < 2 || space == std::string::npos ||
                !unescape(rest.substr(0, space), key) || !unescape(rest.substr(space + 1), value)) {
                return fail(
                    "a store line is 'store KEY VALUE' with \\\\, \\n, \\r, \\t or \\xHH "
                    "escapes");
            }
            // Keys are compared after decoding, so "a" and "\x61" count as the same key.
            if (!out.store.emplace(key, value).second)
                return fail("a second value for the key '" + key + "'");
        } else {
            return fail("unknown line '" + item + "'");
        }
    }
    if (!started) {
        number = std::max(number, 1);
        return fail("not a session recording (it is empty)");
    }
    if (!ended)
        return fail("the recording stops without its end line (it is cut short)");
    return true;
}

}  // namespace engine
