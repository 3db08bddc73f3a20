/*
 * Checks that files of the enciphered types come back from FileUtils as plain bytes once the
 * resource cipher is installed, and that other files pass through unchanged. The fixture sets the
 * global key, points the search path at a scratch directory and installs the cipher; each file
 * test then writes bytes there and reads them back. The last two tests use CDes32 directly,
 * without files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CDes32.h"
#include "data/ResourceCipher.h"
#include "engine/resource/FileUtils.h"

namespace {

// The key byte of the build's global key; the global instance is made from it here.
constexpr unsigned char kKeyByte = BUBBLE_KEY_GLOBAL & 0xFFu;

class ResourceCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
        // The instance keeps the key it was first made with, so this stops the test if it already
        // existed with another key byte.
        ASSERT_EQ(sun::CDes32::getInstanceGlobal()->getKey() & 0xFFu, kKeyByte);
        dir = std::filesystem::path(BUBBLE_BINARY_DIR) / "test-data" / "cipher";
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().resetForTests();
        engine::FileUtils::getInstance().setSearchPaths({dir.string()});
        installResourceCipher();
    }

    void TearDown() override { engine::FileUtils::getInstance().resetForTests(); }

    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        // Mode "wb" empties a file left by an earlier run, and an empty vector still creates a
        // file of length zero.
        std::FILE* file = std::fopen((dir / name).string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        std::fclose(file);
    }

    static std::vector<unsigned char> pattern(size_t size) {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i) {
            // Since 7 is odd, 256 bytes in a row take every value once, zero included (at index
            // 219), so a reader that stops at a zero byte would be caught.
            bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        }
        return bytes;
    }

    static std::vector<unsigned char> xorWith(std::vector<unsigned char> bytes, unsigned char k) {
        for (unsigned char& b : bytes) {
            b ^= k;
        }
        return bytes;
    }

    std::filesystem::path dir;
};

TEST_F(ResourceCipherTest, EncipheredTypesAreDecipheredWithKeyAndLength) {
    struct Case {
        const char* name;
        size_t size;
        unsigned char k;
    };
    // The XOR byte is the key byte combined with the low byte of the file's length: 300 is 0x12C
    // and gives 0x2C, while 256 is 0x100 and leaves the key byte as it is. The names also mix
    // upper and lower case.
    const Case cases[] = {
        {"BIG.PNG", 300, static_cast<unsigned char>(kKeyByte ^ 0x2C)},
        {"level.txt", 256, kKeyByte},
        {"photo.JpEg", 5, static_cast<unsigned char>(kKeyByte ^ 5)},
        {"bg.jpg", 1, static_cast<unsigned char>(kKeyByte ^ 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> plain = pattern(c.size);
        write(c.name, xorWith(plain, c.k));
        EXPECT_EQ(engine::FileUtils::getInstance().getDataFromFile(c.name), plain);
        const std::string text = engine::FileUtils::getInstance().getStringFromFile(c.name);
        EXPECT_EQ(std::vector<unsigned char>(text.begin(), text.end()), plain);
    }
}

TEST_F(ResourceCipherTest, OtherFilesAreReturnedAsStored) {
    const std::vector<unsigned char> stored = pattern(300);
    // In "a.png.bak" the last extension decides, so the inner ".png" does not count.
    for (const char* name : {"layout.csb", "font.ttf", "README", "sheet.plist", "a.png.bak"}) {
        SCOPED_TRACE(name);
        write(name, stored);
        EXPECT_EQ(engine::FileUtils::getInstance().getDataFromFile(name), stored);
    }
}

TEST_F(ResourceCipherTest, EmptyImageStaysEmpty) {
    write("empty.png", {});
    EXPECT_TRUE(engine::FileUtils::getInstance().getDataFromFile("empty.png").empty());
}

TEST_F(ResourceCipherTest, ExtensionRule) {
    struct Case {
        const char* path;
        bool enciphered;
    };
    // Case is ignored, and a dot in a directory name is no extension, as "img.png/notes" shows. A
    // bare ".png" does count.
    const Case cases[] = {{"a.png", true},          {"A.TXT", true},
                          {"x.Jpg", true},          {"res/missions/level_1.txt", true},
                          {"missions.json", false}, {"img.png/notes", false},
                          {"noext", false},         {".png", true},
                          {"a.pngx", false},        {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isEncipheredResource(c.path), c.enciphered) << c.path;
    }
}

TEST(CDes32Test, EncryptIsItsOwnInverseAndWorksInPlace) {
    const sun::CDes32 cipher(0x12345678);
    const std::vector<unsigned char> plain{'l', 'e', 'v', 'e', 'l'};
    std::vector<unsigned char> out(plain.size());
    cipher.Encrypt(plain.data(), out.data(), out.size());
    // The low key byte 0x78 XOR the length 5 is 0x7D, which turns 'l' (0x6C) into 0x11.
    EXPECT_EQ(out[0], 'l' ^ (0x78 ^ 5));
    cipher.Encrypt(out.data(), out.data(), out.size());
    EXPECT_EQ(out, plain);
}

// Relies on no earlier request for the device instance in the same process, since the first
// request fixes its key.
TEST(CDes32Test, InstancesKeepTheKeyOfTheirFirstRequest) {
    sun::CDes32::setKeyDevice(0xAB);
    sun::CDes32* device = sun::CDes32::getInstanceDevice();
    sun::CDes32::setKeyDevice(0xCD);
    EXPECT_EQ(sun::CDes32::getInstanceDevice(), device);
    EXPECT_EQ(device->getKey(), 0xABu);
}

}  // namespace
