#pragma once

#include <string>
#include <vector>

// The written layout of level texts, shared by the game (the editor's saves) and the level
// generator, so that generated files and saved copies are laid out alike. Plain C++ only: the
// generator compiles this file without the engine.
class LevelTextWriter {
public:
    struct Fields {
        int id = 0;
        int maxUseBubble = 0;  // as the text carries it: the shot limit plus ten
        unsigned int maxScore = 0;
        int winWay = 1;
        int playType = 1;
        const std::vector<int>* appointBubbles = nullptr;  // null: no "appointbubbles" line
        const std::vector<std::vector<int>>* bubbles = nullptr;
    };

    // Everything from "     {\n" to the matrix's closing "     ]\n"; the caller closes the
    // object ("     }\n", or "     },\n" inside the combined document).
    static std::string body(const Fields& fields);
    // One level text: body plus its closing line.
    static std::string level(const Fields& fields);
    // The combined document around the level bodies, in the order given.
    static std::string combined(const std::vector<std::string>& bodies);
};
