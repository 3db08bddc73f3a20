#pragma once

#include <optional>
#include <string>

#include "AttemptResult.h"

// One attempt as one line of text, tab-separated, as the lab's workers report it to the lab
// and as the per-attempt table lists it.
class AttemptLine {
public:
    static const char* header();
    static std::string write(const AttemptResult& result);
    static std::optional<AttemptResult> read(const std::string& line);
};
