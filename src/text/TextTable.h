#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// One row of the built-in text table: a key and its text in each of the five languages.
// A "\n" inside a text is a line break.
struct BUBBLE_TEXT {
    const char* key;
    const char* english;
    const char* chinese;    // Simplified Chinese
    const char* chineseTW;  // Chinese as written in Taiwan
    const char* korean;
    const char* japanese;
};

// Which column of a row a language reads.
enum class TextColumn { English, Chinese, ChineseTW, Korean, Japanese };

class TextTable {
public:
    static constexpr std::size_t kRowCount = 59;

    // All rows, in table order.
    static std::span<const BUBBLE_TEXT> rows();
    // The first row whose key equals `key` exactly, or null.
    static const BUBBLE_TEXT* find(std::string_view key);
    static const char* text(const BUBBLE_TEXT& row, TextColumn column);
};
