#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style debug log to standard error. Lines carry their module, for example
// log("LAYOUT: missing frame \"%s\" in \"%s\"", frame, file).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests may capture log lines; passing an empty function restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

// printf-style formatting into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
