#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ft = engine::float_text;

namespace {

// What std::from_chars reads of `text`: how many characters, and the value.
struct Reading {
    long used = -1;  // -1: no number
    float value = 0.0f;
};

Reading standard(const char* text) {
    Reading r;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, r.value);
    if (ec == std::errc())
        r.used = ptr - text;
    return r;
}

Reading portable(const char* text) {
    Reading r;
    const char* ptr = ft::parseWithStrtof(text, text + std::strlen(text), r.value);
    if (ptr)
        r.used = ptr - text;
    return r;
}

}  // namespace

// The browser build reads numbers with the C library: it must take and refuse what the
// standard's from_chars takes and refuses, and stop where it stops.
TEST(FloatTextTest, TheCLibraryFormReadsAsFromCharsDoes) {
    const char* texts[] = {"0",     "12.5",   "-3.25",  "1e3",    "1.5E-2", ".5",   "5.",
                           "12.5}", "7,8",    "  1",    "+1",     "-",      "",     "abc",
                           "0x1A",  "-0x1",   "1e",     "1e+",    "inf",    "-nan", "1e999",
                           "3.4028235e38", "1.17549435e-38", "1e-45", "1e-50", "0.1f", "--1", "1..2"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        const Reading want = standard(text);
        const Reading got = portable(text);
        EXPECT_EQ(got.used, want.used);
        if (want.used > 0 && std::isfinite(want.value)) {
            EXPECT_EQ(got.value, want.value);
        }
        if (want.used > 0 && std::isnan(want.value)) {
            EXPECT_TRUE(std::isnan(got.value));
        }
    }
}

// Both forms of writing give text that reads back as the same float.
TEST(FloatTextTest, WrittenFloatsReadBackExactly) {
    const float values[] = {0.0f,     -0.0f,  1.0f,    0.1f,     -2.5f,    1.0f / 3.0f, 1e-7f,
                            123456.78f, 1e10f, 16.6666667f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    for (const float value : values) {
        for (const std::string& text : {ft::format(value), ft::formatWithPrintf(value)}) {
            SCOPED_TRACE(text);
            float back = 1.0f;
            EXPECT_EQ(ft::parse(text.data(), text.data() + text.size(), back),
                      text.data() + text.size());
            EXPECT_EQ(back, value);
            EXPECT_EQ(std::signbit(back), std::signbit(value));
        }
    }
    EXPECT_EQ(ft::formatWithPrintf(0.5f), "0.5") << "the shortest text, not %g's six digits";
}
