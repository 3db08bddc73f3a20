#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Takes levels from a document in the exported form ({"levels": [ ... ]}, as
// DataCenter::saveConfig writes it) made on another machine. The document is outside input:
// each level is checked (a level object with integer members, an id of the game, a way to win
// and a play type the game knows, the row rule,
// at most as many rows as the board holds, known cell values) and only sound ones are taken.
class LevelImporter {
public:
    // Far above an export of every level at full height; a larger file is refused unread.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 16u * 1024u * 1024u;
    // How deep a level entry nests: the level object, its rows, their cells.
    static constexpr std::size_t MAX_LEVEL_DEPTH = 3;

    struct Taken {
        std::size_t entry = 0;  // 1-based position in "levels"
        int level = 0;
        std::string text;  // what is stored: the level as the game writes it
    };
    struct Refused {
        std::size_t entry = 0;  // 1-based position in "levels"
        int level = 0;          // 0 when the entry has no usable id
        std::string reason;
    };
    struct Result {
        bool readable = false;
        std::string error;  // why the document could not be read
        std::vector<Taken> taken;
        std::vector<Refused> refused;
    };

    static Result check(const std::string& document);
    // Stores each taken level as its edited copy, all in one transaction of the save;
    // nothing when the document was unreadable.
    static void store(const Result& result);
    // One line per taken or refused level, in document order, then a count.
    static std::string report(const Result& result);

    // The values a level cell may hold: empty, the six colours, the specials, the power ball
    // and the wheel's centre; colours and specials also iced (negated).
    static bool isKnownCell(int value);
};
