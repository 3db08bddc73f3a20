#pragma once

#include <optional>
#include <string>
#include <vector>

// Level texts, read and written in one place: the game (the shipped files, the editor's saved
// copies), the importer, the level generator, the tuner and the level lab all go through it,
// so that what one writes the others read alike. Plain C++ and RapidJSON only, so the generator
// links it without the game.
class LevelText {
public:
    // A level matrix never holds more rows than fit on the 400-row board below its 10-row
    // offset; longer matrices are cut when read.
    static constexpr int kMaxRows = 390;

    struct Fields {
        int id = 0;
        int maxUseBubble = 0;  // as the text carries it: the shot limit plus ten
        unsigned int maxScore = 0;
        int winWay = 1;
        int playType = 1;
        std::optional<std::vector<int>> appointBubbles;  // none: no "appointbubbles" line
        std::vector<std::vector<int>> bubbles;
    };

    // Reads one level text leniently: members that are missing or of the wrong kind keep the
    // default definition's values (the id `level`, score 2000, "maxUseBubble" 50, the board
    // cleared to win, lines); a cell that is not a number is empty. Nothing for an empty text
    // or one that is not a JSON object.
    static std::optional<Fields> read(const std::string& text, int level);

    // Everything from "     {\n" to the matrix's closing "     ]\n"; the caller closes the
    // object ("     }\n", or "     },\n" inside the combined document).
    static std::string body(const Fields& fields);
    // One level text: body plus its closing line.
    static std::string level(const Fields& fields);
    // The combined document around the level bodies, in the order given.
    static std::string combined(const std::vector<std::string>& bodies);
};
