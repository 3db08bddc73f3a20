/*
 * Formats printf-style messages and passes each finished line to a replaceable sink, or to
 * standard error when none is set. The variadic functions share vformat(), which measures the text
 * before writing it.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// A function-local static is built on first use, so logging works even during static
// initialisation.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> current;
    return current;
}

std::string vformat(const char* fmt, va_list args) {
    // Measuring uses up a va_list, so the first pass takes a copy.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(std::function<void(const std::string&)> newSink) { sink() = std::move(newSink); }

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    return text;
}

}  // namespace engine
