#pragma once

#include <string>

namespace engine {

// Floats to and from text as std::to_chars / std::from_chars do (the "C" locale, no leading
// spaces or '+', the shortest text that reads back as the same float), also where the
// standard library lacks their floating-point forms (the browser build's).
namespace float_text {

// Reads a float at the start of [first, last); the end of what was read, or nullptr when no
// number starts there (out of range counts as none).
const char* parse(const char* first, const char* last, float& value);
std::string format(float value);

// The forms built on the C library, used where the standard library has none; open here so
// that they are tested against the standard's forms where both exist.
const char* parseWithStrtof(const char* first, const char* last, float& value);
std::string formatWithPrintf(float value);

}  // namespace float_text

}  // namespace engine
