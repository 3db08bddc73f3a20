// Feeds arbitrary bytes to the sprite sheet reader as descriptor text.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"

namespace {

// The texture every descriptor in "fuzz/" names by default, so frames get as far as the
// bounds check; nothing is read from disk.
engine::RefPtr<engine::Texture> makeSheetTexture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    return engine::Texture::createFromSurface(surface, "fuzz/sheet.png");
}

bool setUp() {
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance().setSearchPaths({});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = setUp();
    static engine::RefPtr<engine::Texture> texture = makeSheetTexture();
    (void)ready;

    auto& textures = engine::TextureCache::getInstance();
    textures.addTexture("fuzz/sheet.png", texture.get());
    auto& frames = engine::SpriteFrameCache::getInstance();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (frames.addSpriteFramesFromString(text, "fuzz/sheet.plist")) {
        // Whatever was added must describe pixels inside the texture.
        for (const char* name : {"a.png", "b.png", "Bubble_Blue.png"}) {
            if (engine::SpriteFrame* frame = frames.getSpriteFrameByName(name)) {
                const auto& rect = frame->getRectInPixels();
                if (rect.getMaxX() > 64 || rect.getMaxY() > 48 || rect.origin.x < 0 ||
                    rect.origin.y < 0) {
                    __builtin_trap();
                }
            }
        }
    }
    frames.removeSpriteFrames();
    textures.removeAll();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
