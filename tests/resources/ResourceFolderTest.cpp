/*
 * Sets up and clears the process-wide resource state around each test and offers two helpers for
 * looking at textures. SetUp sets the key, installs the cipher and points FileUtils at the built
 * folder, which loadTexture relies on to find its relative paths. TearDown empties the shared
 * caches, the reader and the pool, so later tests load afresh.
 */
#include "ResourceFolderTest.h"

#include <SDL.h>

#include "data/CDes32.h"
#include "data/ResourceCipher.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resource/BitmapFont.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/Texture.h"
#include "engine/resource/TextureCache.h"

std::string ResourceFolderTest::resDir() {
    return std::string(BUBBLE_BINARY_DIR) + "/res/";
}

void ResourceFolderTest::SetUp() {
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    installResourceCipher();
    engine::FileUtils::getInstance().setSearchPaths({resDir()});
}

void ResourceFolderTest::TearDown() {
    engine::BitmapFont::purgeCache();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAll();
    engine::FileUtils::getInstance().resetForTests();
    engine::AutoreleasePool::getInstance().clear();
}

engine::Texture* ResourceFolderTest::loadTexture(const std::string& resPath) {
    const auto bytes = engine::FileUtils::getInstance().getDataFromFile(resPath);
    return engine::Texture::createFromBytes(bytes, resPath);
}

// The rectangle is cut off at the right and bottom edges of the surface, while x and y must not be
// negative. A 4 by 4 request at (8, 8) on a 10 by 10 surface looks at 4 pixels.
int ResourceFolderTest::visiblePixels(const engine::Texture& texture, int x, int y, int w, int h) {
    SDL_Surface* s = texture.getSurface();
    int count = 0;
    for (int row = y; row < y + h && row < s->h; ++row) {
        const auto* pixels = static_cast<const Uint8*>(s->pixels) + row * s->pitch;
        for (int col = x; col < x + w && col < s->w; ++col) {
            // RGBA32 keeps its bytes in R, G, B, A order.
            count += pixels[col * 4 + 3] != 0 ? 1 : 0;
        }
    }
    return count;
}
