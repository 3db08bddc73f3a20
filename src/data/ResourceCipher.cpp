/*
 * Picks resource files by extension and runs their bytes through the global cipher. Once installed
 * as the read filter, decipherResource receives the reader's data and leaves other types
 * untouched.
 */
#include "data/ResourceCipher.h"

#include <array>
#include <cctype>
#include <string_view>

#include "data/CDes32.h"
#include "engine/resource/FileUtils.h"

bool isEncipheredResource(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string extension = path.substr(dot);
    for (char& c : extension) {
        // The cast to unsigned char is needed because tolower() is undefined for negative values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    constexpr std::array<std::string_view, 4> kEnciphered{".png", ".jpg", ".jpeg", ".txt"};
    for (std::string_view candidate : kEnciphered) {
        if (extension == candidate) {
            return true;
        }
    }
    return false;
}

void decipherResource(const std::string& path, std::vector<unsigned char>& bytes) {
    if (bytes.empty() || !isEncipheredResource(path)) {
        return;
    }
    // Input and output share one buffer, so the length stays the same.
    sun::CDes32::getInstanceGlobal()->Encrypt(bytes.data(), bytes.data(), bytes.size());
}

void installResourceCipher() {
    engine::FileUtils::getInstance().setReadFilter(decipherResource);
}
