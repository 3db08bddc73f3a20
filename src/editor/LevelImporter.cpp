/*
 * Turns a JSON document of levels into texts ready for the save, entry by entry. Checking, storing
 * and reporting are separate steps joined by the Result: check fills it and writes nothing to the
 * store, store saves what was taken, and report puts it into words. Inside check an entry passes
 * from checkLevel to checkMatrix, and both answer with a reason string whose emptiness means the
 * entry is sound. A sound entry is then read by DataCenter and written out again, so the saved
 * text is the game's own.
 */
#include "editor/LevelImporter.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using Value = rapidjson::Value;

// Iterative parsing: a deeply nested document cannot exhaust the stack.
constexpr unsigned kJsonFlags = rapidjson::kParseIterativeFlag;

// Needs an object, since FindMember may not be called on other kinds of value. The pointer leads
// into the parsed document and is good only while that document lives. Of two members with the
// same name, the first is found.
const Value* member(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Whether `value` nests arrays and objects deeper than `limit` (a number is 0 deep, [1] one
// deep), found without recursion: a crafted entry may be nested a million deep.
bool nestsDeeperThan(const Value& value, std::size_t limit) {
    // A stack of values still to visit, each with the number of arrays and objects around it.
    std::vector<std::pair<const Value*, std::size_t>> open{{&value, 0}};
    while (!open.empty()) {
        const auto [next, depth] = open.back();
        open.pop_back();
        if (!next->IsArray() && !next->IsObject())
            continue;
        // An array or object counts as a level even when empty. With a limit of 3, the entry is
        // level 1, "bubbles" level 2 and a row level 3; an array in place of a cell has depth 3,
        // and 3 + 1 exceeds the limit.
        if (depth + 1 > limit)
            return true;
        if (next->IsArray()) {
            for (const Value& item : next->GetArray()) open.emplace_back(&item, depth + 1);
        } else {
            for (const auto& item : next->GetObject()) open.emplace_back(&item.value, depth + 1);
        }
    }
    return false;
}

std::string describeInteger(const char* name) {
    return std::string("\"") + name + "\" is missing or not an integer";
}

// Why the matrix breaks a rule of the board, or "" when it keeps them all.
std::string checkMatrix(const Value& bubbles) {
    if (!bubbles.IsArray()) {
        return "\"bubbles\" is not an array of rows";
    }
    const auto rows = bubbles.GetArray();
    if (rows.Size() > static_cast<rapidjson::SizeType>(LevelConfig::MAX_ROWS)) {
        return std::to_string(rows.Size()) + " rows, the board holds " +
               std::to_string(LevelConfig::MAX_ROWS);
    }
    // The row rule: rows alternate 11 and 10 cells, from the width of the first.
    const bool firstWide =
        !rows.Empty() && rows[0].IsArray() && rows[0].Size() == LevelConfig::LINE_MOST_WIDTH;
    for (rapidjson::SizeType r = 0; r < rows.Size(); ++r) {
        const Value& row = rows[r];
        const std::string where = "row " + std::to_string(r + 1);
        if (!row.IsArray()) {
            return where + " is not an array of cells";
        }
        // When the first row has 10 cells, firstWide is false: row index 0 gives true == false, so
        // narrow, and index 1 gives false == false, so wide.
        const bool wide = (r % 2 == 0) == firstWide;
        const rapidjson::SizeType width =
            wide ? LevelConfig::LINE_MOST_WIDTH : LevelConfig::LINE_LESS_WIDTH;
        if (row.Size() != width) {
            // The first row may have either width. One of 9 cells counts as narrow and fails
            // against 10, so the message names both widths instead of that one.
            const std::string wanted = r == 0 ? "11 or 10" : std::to_string(width);
            return where + " has " + std::to_string(row.Size()) + " cells, the row rule wants " +
                   wanted;
        }
        for (rapidjson::SizeType c = 0; c < row.Size(); ++c) {
            if (!row[c].IsInt()) {
                return where + " cell " + std::to_string(c + 1) + " is not an integer";
            }
            if (!LevelImporter::isKnownCell(row[c].GetInt())) {
                return where + " cell " + std::to_string(c + 1) + " holds " +
                       std::to_string(row[c].GetInt()) + ", which is no known bubble";
            }
        }
    }
    // A matrix without rows also ends here and is accepted.
    return "";
}

// Why the level object is refused, or "" when it is sound. `level` gets its id when usable.
std::string checkLevel(const Value& entry, int& level) {
    // Stays 0 until the id has passed its checks, which is how the report knows that there is no
    // level to name.
    level = 0;
    if (!entry.IsObject()) {
        return "not a level object";
    }
    const Value* id = member(entry, "id");
    // IsInt looks at how the number was written: 5 passes, while 5.0 is held as a double and is
    // refused.
    if (id == nullptr || !id->IsInt()) {
        return describeInteger("id");
    }
    if (id->GetInt() < 1 || id->GetInt() > DataCenter::LEVEL_COUNT) {
        return "id " + std::to_string(id->GetInt()) + " is not a level of the game (1 to " +
               std::to_string(DataCenter::LEVEL_COUNT) + ")";
    }
    // Set before the remaining checks, so that a refusal for another reason can still name the
    // level.
    level = id->GetInt();
    // A level is an object of rows of cells; anything deeper is nothing the game reads.
    if (nestsDeeperThan(entry, LevelImporter::MAX_LEVEL_DEPTH)) {
        return "nested deeper than " + std::to_string(LevelImporter::MAX_LEVEL_DEPTH) +
               " levels (an object of rows of cells), more than a level needs";
    }
    // These must be proved present and integer first, because the lines below read them with
    // entry[...] and GetInt, which check neither.
    for (const char* name : {"maxUseBubble", "winWay", "playType"}) {
        const Value* value = member(entry, name);
        if (value == nullptr || !value->IsInt()) {
            return describeInteger(name);
        }
    }
    // A way to win or a play type the game does not know would open a level that cannot be
    // played.
    const int winWay = entry["winWay"].GetInt();
    if (winWay != WIN_WAY_BONES && winWay != WIN_WAY_CLEAR) {
        return "\"winWay\" " + std::to_string(winWay) + " is no way to win (1 bones, 2 clear)";
    }
    const int playType = entry["playType"].GetInt();
    if (playType != PLAY_TYPE_LINE && playType != PLAY_TYPE_STEER) {
        return "\"playType\" " + std::to_string(playType) +
               " is no play type of the game (1 line, 2 wheel)";
    }
    const Value* maxScore = member(entry, "maxScore");
    // The score may need 64 bits; the second test admits values above the signed 64-bit maximum.
    if (maxScore == nullptr || !(maxScore->IsInt64() || maxScore->IsUint64())) {
        return describeInteger("maxScore");
    }
    // The text carries the shot limit plus ten.
    if (entry["maxUseBubble"].GetInt() <= 10) {
        // A value of 11 leaves one shot and passes; 10 leaves none.
        return "\"maxUseBubble\" " + std::to_string(entry["maxUseBubble"].GetInt()) +
               " leaves no shot (it is the shot limit plus ten)";
    }
    const Value* appointed = member(entry, "appointbubbles");
    // This member is optional: missing and null are both accepted.
    if (appointed != nullptr && !appointed->IsNull()) {
        if (!appointed->IsArray()) {
            return "\"appointbubbles\" is not an array";
        }
        for (const Value& value : appointed->GetArray()) {
            if (!value.IsInt()) {
                return "\"appointbubbles\" holds something that is not an integer";
            }
        }
    }
    const Value* bubbles = member(entry, "bubbles");
    if (bubbles == nullptr) {
        return "\"bubbles\" is missing";
    }
    return checkMatrix(*bubbles);
}

// Accept calls itself for nested values, so this must run only on an entry that nestsDeeperThan
// has already let through. In check, an empty reason ensures that.
std::string textOf(const Value& entry) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    entry.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

bool LevelImporter::isKnownCell(int value) {
    const int type = value < 0 ? -value : value;
    const bool colour = type >= BUBBLE_BLUE && type <= BUBBLE_YELLOW;
    const bool special = type >= BUBBLE_BOMB && type <= BUBBLE_THUNDER;
    // These three are compared with the signed value, so a negated one does not match here; the
    // two ranges above use the magnitude, which lets iced cells through.
    return value == BUBBLE_NONE || colour || special || value == BUBBLE_POWERBALL ||
           value == BUBBLE_STEERING;
}

LevelImporter::Result LevelImporter::check(const std::string& document) {
    Result result;
    // Tested before parsing, so the work and memory spent on a document stay bounded. A document
    // of exactly the limit is still read.
    if (document.size() > MAX_DOCUMENT_BYTES) {
        result.error = "larger than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
        return result;
    }
    rapidjson::Document doc;
    // Parsed with its length, so a zero byte inside is an error rather than an early end.
    doc.Parse<kJsonFlags>(document.data(), document.size());
    if (doc.HasParseError()) {
        result.error = "not valid JSON at byte " + std::to_string(doc.GetErrorOffset()) + " (" +
                       rapidjson::GetParseError_En(doc.GetParseError()) + ")";
        return result;
    }
    // The object test comes first because member needs an object; a document that is a bare array
    // gets the same refusal as one without "levels".
    const Value* levels = doc.IsObject() ? member(doc, "levels") : nullptr;
    if (levels == nullptr || !levels->IsArray()) {
        result.error = "not a level document: no \"levels\" array";
        return result;
    }
    // From here on, faults belong to single entries. An empty "levels" array is readable too, with
    // nothing taken or refused.
    result.readable = true;
    std::map<int, std::size_t> seen;  // level -> entry that took it
    std::size_t entry = 0;
    for (const Value& value : levels->GetArray()) {
        ++entry;
        int level = 0;
        std::string reason = checkLevel(value, level);
        // The first entry taken for a level wins. If entry 1 gives level 5 but is refused, entry 2
        // may still take it, and entry 3 with level 5 is then refused naming entry 2.
        if (reason.empty() && seen.count(level) != 0) {
            reason = "level " + std::to_string(level) + " was already given by entry " +
                     std::to_string(seen[level]);
        }
        std::unique_ptr<LevelConfig> config;
        if (reason.empty()) {
            config = DataCenter::parseLevelText(textOf(value), level);
        }
        // Also reached with an empty reason, when every check passed but DataCenter returned no
        // level.
        if (!config) {
            result.refused.push_back(
                {entry, level, reason.empty() ? "the level cannot be read" : reason});
            continue;
        }
        // Recorded only for taken entries, so a refused one does not block its level.
        seen[level] = entry;
        result.taken.push_back({entry, level, DataCenter::writeLevelText(level, *config)});
    }
    return result;
}

// Checks no level again, so the result should come from check, which also guarantees that no level
// appears twice among the copies.
void LevelImporter::store(const Result& result) {
    if (!result.readable) {
        return;
    }
    engine::KeyValueStore::Pairs copies;
    for (const Taken& taken : result.taken) {
        copies.emplace_back(DataCenter::editedCopyKey(taken.level), taken.text);
    }
    engine::KeyValueStore::getInstance().setStringsForKeys(copies);
}

// Does not mention result.error: an unreadable document reads as "0 levels taken, 0 refused", so
// the caller has to show the error itself.
std::string LevelImporter::report(const Result& result) {
    std::map<std::size_t, std::string> lines;  // by entry, so the report follows the document
    for (const Taken& taken : result.taken) {
        lines[taken.entry] = "took level " + std::to_string(taken.level);
    }
    for (const Refused& refused : result.refused) {
        // With a usable id this reads "level 5 (entry 3)", otherwise just "entry 3".
        const std::string what = refused.level != 0
                                     ? "level " + std::to_string(refused.level) + " (entry " +
                                           std::to_string(refused.entry) + ")"
                                     : "entry " + std::to_string(refused.entry);
        lines[refused.entry] = "refused " + what + ": " + refused.reason;
    }
    std::string text;
    for (const auto& [entry, line] : lines) {
        text += line + "\n";
    }
    return text + plural(result.taken.size(), "level") + " taken, " +
           std::to_string(result.refused.size()) + " refused\n";
}
