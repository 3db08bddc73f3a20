/*
 * Turns level texts into Fields and Fields back into text, keeping no state between calls. read
 * parses the JSON, gives each member a default and lets the text override it, so a bad member does
 * not spoil the rest. body writes the members but stops before the object's closing brace. level
 * and combined add that brace, combined with a comma between neighbours.
 */
#include "data/LevelText.h"

#include <cstdio>

#include "data/JsonRead.h"
#include "engine/core/Log.h"

namespace {

// The comma goes in front of each value but the first, so {3,-1,0} gives "3,-1,0" and an empty
// list adds nothing. Sixteen bytes hold a comma, a sign, ten digits and the terminator.
void appendInts(std::string& text, const std::vector<int>& values) {
    char number[16];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(number, sizeof number, i == 0 ? "%d" : ",%d", values[i]);
        text += number;
    }
}

// The format must hold exactly one %ld. Output beyond 63 characters would be cut.
void appendLine(std::string& text, const char* format, long value) {
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    text += line;
}

}  // namespace

std::optional<LevelText::Fields> LevelText::read(const std::string& text, int level) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string buffer;
    rapidjson::Document doc;
    if (!json_read::parse(doc, text, buffer) || !doc.IsObject()) {
        engine::log("LEVEL: text of level %d is not a JSON object; ignored", level);
        return std::nullopt;
    }

    Fields fields;
    fields.id = level;
    json_read::readInt(doc, "id", fields.id);
    fields.maxScore = 2000;
    json_read::readLow32(doc, "maxScore", fields.maxScore);
    fields.maxUseBubble = 50;
    json_read::readInt(doc, "maxUseBubble", fields.maxUseBubble);
    fields.winWay = 2;
    json_read::readInt(doc, "winWay", fields.winWay);
    fields.playType = 1;
    json_read::readInt(doc, "playType", fields.playType);

    if (json_read::isUsableArray(doc, "bubbles")) {
        const auto rows = doc["bubbles"].GetArray();
        if (rows.Size() > static_cast<rapidjson::SizeType>(kMaxRows)) {
            engine::log("LEVEL: level %d has %u rows; keeping %d", fields.id, rows.Size(), kMaxRows);
        }
        for (const rapidjson::Value& row : rows) {
            if (fields.bubbles.size() == static_cast<size_t>(kMaxRows)) {
                break;
            }
            // The row is added before its kind is checked: a row that is not an array stays as an
            // empty one, so later rows keep their index.
            std::vector<int>& cells = fields.bubbles.emplace_back();
            if (!row.IsArray()) {
                continue;
            }
            cells.reserve(row.Size());
            for (const rapidjson::Value& cell : row.GetArray()) {
                // A bad cell becomes 0 instead of being dropped, which would shift the rest of the
                // row: [1,"x",3] reads as 1,0,3.
                cells.push_back(cell.IsInt() ? cell.GetInt() : 0);
            }
        }
    }

    if (json_read::isUsableArray(doc, "appointbubbles")) {
        // The list exists before its values are checked, so an accepted array without integers
        // gives a present, empty list, which body writes as [].
        std::vector<int>& appointed = fields.appointBubbles.emplace();
        for (const rapidjson::Value& value : doc["appointbubbles"].GetArray()) {
            if (value.IsInt()) {
                appointed.push_back(value.GetInt());
            }
        }
    }
    return fields;
}

std::string LevelText::body(const Fields& fields) {
    std::string text = "     {\n";
    appendLine(text, "     \"id\":%ld,\n", fields.id);
    appendLine(text, "     \"maxUseBubble\":%ld,\n", fields.maxUseBubble);
    appendLine(text, "     \"maxScore\":%ld,\n", static_cast<long>(fields.maxScore));
    appendLine(text, "     \"winWay\":%ld,\n", fields.winWay);
    appendLine(text, "     \"playType\":%ld,\n", fields.playType);
    if (fields.appointBubbles) {
        text += "     \"appointbubbles\":[";
        appendInts(text, *fields.appointBubbles);
        text += "],\n";
    }
    text += "     \"bubbles\":\n";
    text += "     [\n";
    const auto& rows = fields.bubbles;
    for (size_t r = 0; r < rows.size(); ++r) {
        text += "      [";
        appendInts(text, rows[r]);
        text += r + 1 < rows.size() ? "],\n" : "]\n";
    }
    text += "     ]\n";
    return text;
}

std::string LevelText::level(const Fields& fields) {
    return body(fields) + "     }\n";
}

// Expects results of body, not of level, because the closing brace is added here.
std::string LevelText::combined(const std::vector<std::string>& bodies) {
    std::string text = "{\n    \"levels\":\n    [\n";
    for (size_t i = 0; i < bodies.size(); ++i) {
        text += bodies[i];
        text += i + 1 < bodies.size() ? "     },\n" : "     }\n";
    }
    text += "        ]\n    }\n";
    return text;
}
