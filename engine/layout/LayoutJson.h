#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

// Typed reads of layout JSON values. Each gives nothing when the value is absent or of the
// wrong shape, so the loader can log and keep the node's default.
namespace engine::layout_json {

inline const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

inline std::optional<Vec2> toVec2(const rapidjson::Value& v) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
        return {};
    return Vec2(v[0].GetFloat(), v[1].GetFloat());
}

// A scale is one number for both axes or a pair.
inline std::optional<Vec2> toScale(const rapidjson::Value& v) {
    if (v.IsNumber())
        return Vec2(v.GetFloat(), v.GetFloat());
    return toVec2(v);
}

inline std::optional<float> toFloat(const rapidjson::Value& v) {
    if (!v.IsNumber())
        return {};
    return v.GetFloat();
}

inline std::optional<int> toInt(const rapidjson::Value& v) {
    if (!v.IsInt())
        return {};
    return v.GetInt();
}

inline std::optional<std::uint8_t> toByte(const rapidjson::Value& v) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
        return {};
    return static_cast<std::uint8_t>(v.GetInt());
}

inline std::optional<bool> toBool(const rapidjson::Value& v) {
    if (!v.IsBool())
        return {};
    return v.GetBool();
}

inline std::optional<std::string> toString(const rapidjson::Value& v) {
    if (!v.IsString())
        return {};
    return std::string(v.GetString(), v.GetStringLength());
}

// [r, g, b] or [r, g, b, a]; alpha defaults to 255.
inline std::optional<Color4B> toColor(const rapidjson::Value& v) {
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4))
        return {};
    std::uint8_t c[4] = {255, 255, 255, 255};
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        auto byte = toByte(v[i]);
        if (!byte)
            return {};
        c[i] = *byte;
    }
    return Color4B{c[0], c[1], c[2], c[3]};
}

inline Color3B toColor3B(const Color4B& c) {
    return Color3B{c.r, c.g, c.b};
}

}  // namespace engine::layout_json
