/*
 * Turns an attempt's result into one tab-separated line and back. Both directions and the header
 * hold the same column order, so a change to one needs the other two. The reason stands last
 * because it contains spaces: the columns before it are read as single words, and it takes the
 * rest of the line.
 */
#include "AttemptLine.h"

#include <sstream>

#include "LabBot.h"

namespace {

// Any name other than the careful one counts as careless.
LabBot::Skill skillNamed(const std::string& name) {
    return name == LabBot::skillName(LabBot::Skill::Careful) ? LabBot::Skill::Careful
                                                             : LabBot::Skill::Careless;
}

}  // namespace

const char* AttemptLine::header() {
    return "level\tkind\tskill\tattempt\tseed\twon\tshot_"
           "limit\tshots\tscore\tstars\tleft\tmispredicted"
           "\treason";
}

std::string AttemptLine::write(const AttemptResult& r) {
    std::ostringstream line;
    line << r.level << '\t' << r.kind << '\t'
         << LabBot::skillName(static_cast<LabBot::Skill>(r.skill)) << '\t' << r.attempt << '\t'
         << r.seed << '\t' << (r.won ? 1 : 0) << '\t' << r.shotLimit << '\t' << r.shots << '\t'
         << r.score << '\t' << r.stars << '\t' << r.left << '\t' << r.mispredicted << '\t'
         << r.reason;
    return line.str();
}

std::optional<AttemptResult> AttemptLine::read(const std::string& line) {
    std::istringstream in(line);
    AttemptResult r;
    std::string skill;
    int won = 0;
    if (!(in >> r.level >> r.kind >> skill >> r.attempt >> r.seed >> won >> r.shotLimit >>
          r.shots >> r.score >> r.stars >> r.left >> r.mispredicted))
        return std::nullopt;
    r.skill = static_cast<int>(skillNamed(skill));
    r.won = won != 0;
    in >> std::ws;
    // A win has no reason, so nothing is left to read here; the failed getline leaves the text
    // empty and the result still counts.
    std::getline(in, r.reason);
    return r;
}
