#pragma once

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Texture;
}

// Reads the built resource folder exactly as the game does: the cipher armed with the build's
// key and installed as the read filter, and <build>/res as the only search path.
class ResourceFolderTest : public ::testing::Test {
protected:
    static std::string resDir();

    void SetUp() override;
    void TearDown() override;

    // Decoded through the reader (autoreleased; the fixture drains the pool); null when the file
    // is missing or does not decode.
    static engine::Texture* loadTexture(const std::string& resPath);
    // Pixels of the rectangle whose alpha is not zero.
    static int visiblePixels(const engine::Texture& texture, int x, int y, int w, int h);
};
