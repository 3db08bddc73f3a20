/*
 * Turns the command line into a LabOptions by one pass over the arguments, checking each value as
 * it is met. The first mistake stops the pass with a message, and the options read before it stay
 * set. Numbers all go through one strict helper, which the level lists use too.
 */
#include "LabOptions.h"

#include <algorithm>
#include <charconv>

namespace {

// The default list, the usage text and the error message for levels spell this limit out, so they
// have to change with it.
constexpr int kLastLevel = 480;

// The whole text must be a number within the bounds: "12x" stops at the x and is refused, as are
// an empty text and a number too large for the type. The value may have been written even when the
// result is false.
bool number(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

bool LabOptions::parseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma leaves one more, empty
    // part, which number() refuses: "1," is malformed, and so is an empty list.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const std::size_t dash = part.find('-');
        long long first = 0;
        long long last = 0;
        // A part without a dash is a range of one level. In a range the first number is the lower
        // bound for the second, so "5-5" passes while "20-1" and "5-" fail.
        if (dash == std::string::npos) {
            if (!number(part, 1, kLastLevel, first))
                return false;
            last = first;
        } else if (!number(part.substr(0, dash), 1, kLastLevel, first) ||
                   !number(part.substr(dash + 1), first, kLastLevel, last)) {
            return false;
        }
        for (long long l = first; l <= last; ++l) levels.push_back(static_cast<int>(l));
        start = comma + 1;
    }
    // Overlapping parts are merged here: "3,1-3" is collected as 3, 1, 2, 3 and becomes 1, 2, 3.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return !levels.empty();
}

const char* LabOptions::usage() {
    return "usage: level_lab [options]\n"
           "Plays levels with the game's own play layers and a bot, and reports how they went.\n"
           "  --levels LIST       levels to play, e.g. 1-20,35 (default 1-480)\n"
           "  --attempts N        attempts per level and skill (default 20)\n"
           "  --skills WHICH      careful, careless or both (default both)\n"
           "  --jobs N            worker processes (default 1)\n"
           "  --csv FILE          the per-level table\n"
           "  --chart FILE        the chart (PNG)\n"
           "  --attempts-csv FILE every attempt, one a line (tab-separated)\n"
           "  --missions DIR      play the level texts DIR/level_N.txt instead of the game's\n"
           "  --series N          which series of seeds the attempts take (default 1)\n"
           "  --require-careful P exit with status 1 when the careful player wins a level in\n"
           "                      fewer than P percent of its attempts\n"
           "  --quiet             no progress bar and no per-level lines\n"
           "  --help              this text\n";
}

bool LabOptions::parse(const std::vector<std::string>& args, LabOptions& o, std::string& error) {
    // The default is set first, and a --levels argument replaces it as a whole.
    parseLevels("1-480", o.levels);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The pass goes on after --help, so a mistake further along still makes it fail.
        if (a == "--help") {
            o.help = true;
            continue;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        // From here on each option needs a value. An unknown word in last place also ends up here,
        // which is why the message names both causes; one with an argument after it reaches the
        // end of the chain below.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + a;
            return false;
        }
        // The next argument is taken as the value whatever it looks like, and the loop then skips
        // it.
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--levels") {
            if (!parseLevels(v, o.levels)) {
                error = "levels must be numbers or ranges from 1 to 480: " + v;
                return false;
            }
        } else if (a == "--attempts" || a == "--jobs") {
            if (!number(v, 1, a == "--jobs" ? 256 : 100000, n)) {
                error = a + " takes a positive number: " + v;
                return false;
            }
            (a == "--jobs" ? o.jobs : o.attempts) = static_cast<int>(n);
        } else if (a == "--require-careful") {
            if (!number(v, 0, 100, n)) {
                error = "--require-careful takes a percentage from 0 to 100: " + v;
                return false;
            }
            o.requireCareful = static_cast<int>(n);
        } else if (a == "--series") {
            if (!number(v, 0, 1LL << 53, n)) {
                error = "--series takes a number: " + v;
                return false;
            }
            o.series = static_cast<std::uint64_t>(n);
        } else if (a == "--skills") {
            // Both flags are set anew each time, so the last --skills counts. An unknown word
            // leaves both false, which the check below relies on.
            o.careful = v == "careful" || v == "both";
            o.careless = v == "careless" || v == "both";
            if (!o.careful && !o.careless) {
                error = "--skills takes careful, careless or both: " + v;
                return false;
            }
        } else if (a == "--csv") {
            o.csv = v;
        } else if (a == "--chart") {
            o.chart = v;
        } else if (a == "--attempts-csv") {
            o.attemptsCsv = v;
        } else if (a == "--missions") {
            o.missions = v;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}
