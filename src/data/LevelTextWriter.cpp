/*
 * Builds level texts by appending fixed-layout pieces to a string. A body stops before its
 * object's closing brace, because only the caller knows whether a comma must follow; level() and
 * combined() each add their own ending.
 */
#include "data/LevelTextWriter.h"

#include <cstdio>

namespace {

// The longest piece, a comma and -2147483648, takes 12 characters plus the terminator, so 16 are
// enough.
void appendInts(std::string& text, const std::vector<int>& values) {
    char number[16];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(number, sizeof number, i == 0 ? "%d" : ",%d", values[i]);
        text += number;
    }
}

// The format must hold exactly one %ld. Text beyond 63 characters would be cut.
void appendLine(std::string& text, const char* format, long value) {
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    text += line;
}

}  // namespace

std::string LevelTextWriter::body(const Fields& fields) {
    std::string text = "     {\n";
    appendLine(text, "     \"id\":%ld,\n", fields.id);
    appendLine(text, "     \"maxUseBubble\":%ld,\n", fields.maxUseBubble);
    appendLine(text, "     \"maxScore\":%ld,\n", static_cast<long>(fields.maxScore));
    appendLine(text, "     \"winWay\":%ld,\n", fields.winWay);
    appendLine(text, "     \"playType\":%ld,\n", fields.playType);
    // An empty list still writes the line, as []; only a null pointer leaves it out.
    if (fields.appointBubbles) {
        text += "     \"appointbubbles\":[";
        appendInts(text, *fields.appointBubbles);
        text += "],\n";
    }
    text += "     \"bubbles\":\n";
    text += "     [\n";
    if (fields.bubbles) {
        const auto& rows = *fields.bubbles;
        for (size_t r = 0; r < rows.size(); ++r) {
            text += "      [";
            appendInts(text, rows[r]);
            text += r + 1 < rows.size() ? "],\n" : "]\n";
        }
    }
    text += "     ]\n";
    return text;
}

std::string LevelTextWriter::level(const Fields& fields) {
    return body(fields) + "     }\n";
}

std::string LevelTextWriter::combined(const std::vector<std::string>& bodies) {
    std::string text = "{\n    \"levels\":\n    [\n";
    for (size_t i = 0; i < bodies.size(); ++i) {
        text += bodies[i];
        // Of three bodies, the first two close with a comma and the last without.
        text += i + 1 < bodies.size() ? "     },\n" : "     }\n";
    }
    text += "        ]\n    }\n";
    return text;
}
