#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

// Lenient reading of the game's stored JSON texts (the save record, level texts): a missing,
// null or differently typed member leaves `out` alone.
namespace json_read {

// Iterative parsing: deep nesting in a damaged text cannot exhaust the stack.
constexpr unsigned kFlags = rapidjson::kParseIterativeFlag;

inline void readInt(const rapidjson::Value& object, const char* name, int& out) {
    auto member = object.FindMember(name);
    if (member != object.MemberEnd() && member->value.IsInt()) {
        out = member->value.GetInt();
    }
}

// 64-bit read keeping the low 32 bits, as the format stores these as wider integers.
inline void readLow32(const rapidjson::Value& object, const char* name, unsigned int& out) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        return;
    }
    if (member->value.IsInt64()) {
        out = static_cast<unsigned int>(static_cast<uint64_t>(member->value.GetInt64()));
    } else if (member->value.IsUint64()) {
        out = static_cast<unsigned int>(member->value.GetUint64());
    }
}

inline bool isUsableArray(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsArray();
}

// Parses a whole text; a zero byte inside it makes it invalid rather than cutting it short.
// The document's strings point into `buffer` (parsed in place, which saves copying every key),
// so the buffer must outlive the document.
inline bool parse(rapidjson::Document& doc, const std::string& text, std::string& buffer) {
    if (text.find('\0') != std::string::npos) {
        return false;
    }
    buffer = text;
    doc.ParseInsitu<kFlags>(buffer.data());
    return !doc.HasParseError();
}

}  // namespace json_read
