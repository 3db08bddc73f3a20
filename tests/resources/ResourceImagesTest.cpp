#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceFolderTest.h"
#include "engine/resource/Texture.h"

namespace fs = std::filesystem;

namespace {

std::string lowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::vector<unsigned char> rawBytes(const fs::path& path, size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

bool startsWith(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

const std::vector<unsigned char> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const std::vector<unsigned char> kJpegStart = {0xFF, 0xD8, 0xFF};

}  // namespace

// Every picture in res/ must be stored enciphered (its raw bytes are no image) and decode once
// the game's reader has deciphered it.
TEST_F(ResourceFolderTest, EveryImageIsEncipheredAndDecodesThroughTheReader) {
    ASSERT_TRUE(fs::is_directory(resDir())) << resDir();
    int images = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resDir())) {
        const std::string ext = lowerExtension(entry.path());
        if (!entry.is_regular_file() || (ext != ".png" && ext != ".jpg" && ext != ".jpeg")) {
            continue;
        }
        ++images;
        const std::string rel = fs::relative(entry.path(), resDir()).generic_string();
        // The cipher byte is the key byte XOR the file length's low byte, so a file whose
        // length matches the key byte is stored byte for byte: that one is not a fault.
        const auto size = static_cast<unsigned long>(fs::file_size(entry.path()));
        const bool identityByte = ((BUBBLE_KEY_GLOBAL ^ size) & 0xFFu) == 0;
        const auto head = rawBytes(entry.path(), 8);
        EXPECT_EQ(identityByte, startsWith(head, kPngSignature) || startsWith(head, kJpegStart))
            << rel << (identityByte ? " should be unchanged by the cipher" : " is stored plain");
        engine::Texture* texture = loadTexture(rel);
        ASSERT_NE(texture, nullptr) << rel << " does not decode through the reader";
        EXPECT_GT(texture->getPixelsWide(), 0) << rel;
        EXPECT_GT(texture->getPixelsHigh(), 0) << rel;
    }
    // The two sheets and the font page at the very least.
    EXPECT_GE(images, 3);
}

// The files the game opens by name, and which of them must stay plain text.
TEST_F(ResourceFolderTest, SheetsAndFontArePresentWithPlainDescriptors) {
    struct Expected {
        const char* path;
        const char* plainHead;  // null for enciphered images
    };
    constexpr std::array<Expected, 6> kFiles{{
        {"imgs/Bubble.plist", "<?xml"},
        {"imgs/Bubble.png", nullptr},
        {"imgs/am/Bubble_Cannon.plist", "<?xml"},
        {"imgs/am/Bubble_Cannon.png", nullptr},
        {"common/font/battlestepcount.fnt", "info "},
        {"common/font/battlestepcount.png", nullptr},
    }};
    for (const Expected& file : kFiles) {
        const fs::path path = fs::path(resDir()) / file.path;
        ASSERT_TRUE(fs::is_regular_file(path)) << file.path << " was not built";
        if (file.plainHead != nullptr) {
            const std::string head(file.plainHead);
            const auto bytes = rawBytes(path, head.size());
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), head) << file.path;
        } else {
            EXPECT_NE(loadTexture(file.path), nullptr) << file.path;
        }
    }
}

// The title's logo is drawn whole inside its canvas: a bubble or a letter that reaches the
// picture's edge is cut off there by a straight line. Its outermost pixels are clear.
TEST_F(ResourceFolderTest, TitleLogosKeepClearOfTheirEdges) {
    for (const char* name : {"imgs/title_en.png", "imgs/title_cn.png", "imgs/title_cn_tw.png",
                             "imgs/title_jp.png", "imgs/title_kr.png"}) {
        SCOPED_TRACE(name);
        engine::Texture* logo = loadTexture(name);
        ASSERT_NE(logo, nullptr);
        const int w = logo->getPixelsWide(), h = logo->getPixelsHigh();
        ASSERT_GT(visiblePixels(*logo, 0, 0, w, h), w * h / 10) << "the logo is (nearly) empty";
        EXPECT_EQ(visiblePixels(*logo, 0, 0, w, 1), 0) << "top edge";
        EXPECT_EQ(visiblePixels(*logo, 0, h - 1, w, 1), 0) << "bottom edge";
        EXPECT_EQ(visiblePixels(*logo, 0, 0, 1, h), 0) << "left edge";
        EXPECT_EQ(visiblePixels(*logo, w - 1, 0, 1, h), 0) << "right edge";
    }
}
