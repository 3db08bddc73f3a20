/*
 * Runs the texture cache and decoder against real PNG files written into a temporary folder. A
 * test writes a picture, asks the cache for it by relative name or full path, then checks pixels,
 * identity, reference counts, byte totals or log lines. Failed loads are remembered as well as
 * textures, so a test that wants a second attempt calls removeAll() first. The cache, the file
 * utilities and the autorelease pool are shared singletons, which is why the fixture resets them
 * around each test.
 */
#include "engine/resource/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/FileUtils.h"

using engine::FileUtils;
using engine::Texture;
using engine::TextureCache;
using harness::LogCapture;
using harness::TempFolder;

namespace {

// Writes a w x h PNG whose pixel (x, y) is (x * 10, y * 10, 200, 255).
void writeGradientPng(const std::string& path, int w, int h) {
    // The file may go into a subfolder that does not exist yet, such as img/ in img/grad.png. For
    // a folder that is already there this does nothing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < h; ++y) {
        // Rows lie pitch bytes apart, which may be more than w * 4 when the surface pads them.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            Uint8* pixel = row + x * 4;
            pixel[0] = static_cast<Uint8>(x * 10);
            pixel[1] = static_cast<Uint8>(y * 10);
            pixel[2] = 200;
            pixel[3] = 255;
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// Points into the surface's own pixels at four bytes each, so the result lasts no longer than that
// surface, and x and y must lie inside the picture.
const Uint8* pixelAt(const Texture& texture, int x, int y) {
    const SDL_Surface* surface = texture.getSurface();
    return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().addSearchPath(folder.path());
        TextureCache::getInstance().removeAll();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAll();
        FileUtils::getInstance().resetForTests();
        engine::AutoreleasePool::getInstance().clear();
    }

    TempFolder folder;
};

TEST_F(TextureCacheTest, DecodesAPngAndCachesItByFullPath) {
    writeGradientPng(folder.file("img/grad.png"), 6, 4);
    auto& cache = TextureCache::getInstance();

    Texture* texture = cache.addImage("img/grad.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    // (5, 3) is the last pixel of the 6 x 4 picture: red is 5 * 10 = 50 and green 3 * 10 = 30, so
    // swapped axes would show.
    const Uint8* pixel = pixelAt(*texture, 5, 3);
    EXPECT_EQ(pixel[0], 50);
    EXPECT_EQ(pixel[1], 30);
    EXPECT_EQ(pixel[2], 200);
    EXPECT_EQ(pixel[3], 255);

    // The cache holds its own reference past the end of the frame.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(texture->getReferenceCount(), 2u);  // one per cached name and one per file
    EXPECT_EQ(cache.addImage("img/grad.png"), texture);
    EXPECT_EQ(cache.addImage(folder.file("img/grad.png")), texture);
    EXPECT_EQ(cache.getTextureForKey("img/grad.png"), texture);
}

TEST_F(TextureCacheTest, DecodesThroughTheReadFilter) {
    std::string path = folder.file("secret.png");
    writeGradientPng(path, 3, 3);
    auto bytes = FileUtils::getInstance().getDataFromFile(path);
    // XOR with the same byte twice restores the data, so the filter set below can undo this. The
    // PNG signature's first byte, 0x89, becomes 0xD3 and the file no longer decodes.
    for (auto& byte : bytes) byte ^= 0x5A;
    ASSERT_TRUE(FileUtils::getInstance().writeDataToFile(bytes, path));

    {
        LogCapture logs;
        EXPECT_EQ(TextureCache::getInstance().addImage("secret.png"), nullptr);
        EXPECT_EQ(logs.count("TEXTURE:"), 1u);
    }
    // The failed attempt is remembered under this name. Without this call the next request would
    // get null again, filter or not.
    TextureCache::getInstance().removeAll();
    FileUtils::getInstance().setReadFilter(
        [](const std::string&, std::vector<unsigned char>& data) {
            for (auto& byte : data) byte ^= 0x5A;
        });
    Texture* texture = TextureCache::getInstance().addImage("secret.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
}

TEST_F(TextureCacheTest, BadImagesGiveNullAndAreLoggedOnce) {
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("definitely not a PNG",
                                                           folder.file("garbage.png")));
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("", folder.file("empty.png")));
    // Three ways to fail: bytes that are no picture, a file of no bytes, and no file. The second
    // request for each must give null without a second log line.
    for (const char* name : {"garbage.png", "empty.png", "missing.png"}) {
        SCOPED_TRACE(name);
        LogCapture logs;
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        EXPECT_EQ(logs.count(name), 1u);
    }
}

TEST_F(TextureCacheTest, DecodesGarbageBytesToNull) {
    LogCapture logs;
    // Begins like a PNG signature but breaks off after four bytes, so a check of just those would
    // be fooled.
    std::vector<unsigned char> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(Texture::createFromBytes(garbage, "broken"), nullptr);
    EXPECT_EQ(logs.count("broken"), 1u);
}

TEST_F(TextureCacheTest, RemoveAllForgetsTexturesAndFailures) {
    auto& cache = TextureCache::getInstance();
    EXPECT_EQ(cache.addImage("late.png"), nullptr);
    writeGradientPng(folder.file("late.png"), 2, 2);
    EXPECT_EQ(cache.addImage("late.png"), nullptr);  // the failure is remembered
    cache.removeAll();
    EXPECT_NE(cache.addImage("late.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovingOneTextureForgetsItUnderEveryNameAndLeavesTheOthers) {
    writeGradientPng(folder.file("a.png"), 4, 2);
    writeGradientPng(folder.file("b.png"), 3, 3);
    auto& cache = TextureCache::getInstance();
    // Holding a reference keeps the old texture alive after the cache drops it, so its count can
    // be read and its address cannot be reused by the reloaded one.
    engine::RefPtr<Texture> a(cache.addImage("a.png"));
    ASSERT_TRUE(a);
    ASSERT_EQ(cache.addImage(folder.file("a.png")), a.get());
    ASSERT_NE(cache.addImage("b.png"), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    // (8 + 9) pixels at 4 bytes make 68. a.png is cached under two names but counted once.
    EXPECT_EQ(cache.getCachedBytes(), (4u * 2u + 3u * 3u) * 4u);

    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey(folder.file("a.png")), nullptr);
    EXPECT_NE(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache.getCachedBytes(), 3u * 3u * 4u);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "only the test still holds it";

    // Read again on the next request; unknown names and remembered failures change nothing.
    Texture* again = cache.addImage("a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, a.get());
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    // This name holds a remembered failure and the next was never requested; both removals must
    // leave the total at 68.
    cache.removeTextureForKey("missing.png");
    cache.removeTextureForKey("never-asked.png");
    EXPECT_EQ(cache.getCachedBytes(), (4u * 2u + 3u * 3u) * 4u);
}

}  // namespace
