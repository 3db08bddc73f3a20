/*
 * Turns floats into text and back, with parse and format forwarding at compile time to
 * std::from_chars and std::to_chars, or else to the C library pair. Neither parser skips leading
 * spaces, and the returned pointer is where the caller reads on.
 */
#include "engine/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::float_text {

const char* parseWithStrtof(const char* first, const char* last, float& value) {
    if (first == last)
        return nullptr;
    const char* digits = *first == '-' ? first + 1 : first;
    // strtof takes spaces, '+' and hexadecimal, which from_chars does not.
    if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                            *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N'))
        return nullptr;
    // Left to itself, strtof would read "0x10" as 16.
    if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = 0.0f;  // from_chars reads the 0 and stops at the x
        return digits + 1;
    }
    // strtof needs a terminated string, and the copy keeps it from reading past last.
    const std::string text(first, last);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success.
    errno = 0;
    const float read = std::strtof(text.c_str(), &end);
    // Out of range is too large or too small for any float; a subnormal one is a number.
    if (end == text.c_str() || (errno == ERANGE && (read == 0.0f || std::isinf(read))))
        return nullptr;
    value = read;
    return first + (end - text.c_str());
}

std::string formatWithPrintf(float value) {
    char text[32];
    // Nine significant digits tell any two floats apart: 0.1f already matches at one digit,
    // 16777216 at eight. NaN equals nothing, so it runs through all nine.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

#if defined(__cpp_lib_to_chars)
const char* parse(const char* first, const char* last, float& value) {
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() ? end : nullptr;
}

std::string format(float value) {
    char text[32];
    // to_chars writes no terminator; result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
#else
const char* parse(const char* first, const char* last, float& value) {
    return parseWithStrtof(first, last, value);
}

std::string format(float value) {
    return formatWithPrintf(value);
}
#endif

}  // namespace engine::float_text
