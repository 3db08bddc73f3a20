/*
 * Carries a width and height, both zero by default, compared exactly as floats.
 */
#pragma once

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace engine
