/*
 * Formats numbers and times, measures the direction between two points, and asks the device for
 * the clock and the language. The functions share no state and can be called in any order. The two
 * angle functions differ in unit, range and treatment of the axes, so one cannot replace the
 * other.
 */
#include "data/PlainMaths.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/device/Device.h"

namespace plain_maths {

std::string numberFormat(unsigned long n) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lu", n);
    // A comma goes before every digit whose distance from the end is a positive multiple of 3.
    std::string text;
    std::size_t length = std::strlen(digits);
    for (std::size_t i = 0; i < length; ++i) {
        // For 1234567 the length is 7, so commas go before i = 1 and i = 4: "1,234,567".
        if (i > 0 && (length - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

long getcurrTime() {
    return engine::Device::now();
}

std::string getTimeStr(long seconds) {
    int s = static_cast<int>(seconds % 60);
    int m = static_cast<int>((seconds / 60) % 60);
    int h = static_cast<int>(seconds / 3600);
    char text[32];
    if (h == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    }
    return text;
}

float getAngle(engine::Vec2 from, engine::Vec2 to) {
    float dy = to.y - from.y;
    float dx = to.x - from.x;
    if (dx == 0.0f && dy == 0.0f) {
        return 0.0f;
    }
    double t = std::atan(std::fabs(static_cast<double>(dy)) / std::fabs(static_cast<double>(dx)));
    constexpr double pi = std::numbers::pi;
    if (dy >= 0 && dx <= 0) {
        return static_cast<float>(pi - t);
    }
    // Tested before the dy <= 0 cases, so pointing straight right gives 0 here and not 2π from the
    // last case.
    if (dy >= 0 && dx >= 0) {
        return static_cast<float>(t);
    }
    if (dy <= 0 && dx <= 0) {
        return static_cast<float>(pi + t);
    }
    if (dy <= 0 && dx >= 0) {
        return static_cast<float>(2 * pi - t);
    }
    return 0.0f;
}

float getAngleDu(engine::Vec2 from, engine::Vec2 to) {
    float dy = to.y - from.y;
    float dx = to.x - from.x;
    double t = std::atan(std::fabs(static_cast<double>(dy)) / std::fabs(static_cast<double>(dx))) *
               180.0 / std::numbers::pi;
    // The strict tests send points on an axis, and the NaN of two equal points, to the final 0.
    // Down-left by (-1,-1) gives 225, down-right by (1,-1) gives -45.
    if (dy > 0 && dx < 0) {
        return static_cast<float>(180.0 - t);
    }
    if (dy > 0 && dx > 0) {
        return static_cast<float>(t);
    }
    if (dy < 0 && dx < 0) {
        return static_cast<float>(t + 180.0);
    }
    if (dy < 0 && dx > 0) {
        return static_cast<float>(-t);
    }
    return 0.0f;
}

bool isTWChinese() {
    return engine::Device::getLanguageTag() == "zh-Hant";
}

}  // namespace plain_maths
