/*
 * Decodes image bytes into an SDL surface, brings it to one pixel format and wraps it in an
 * autoreleased texture. createFromBytes hands its surface to createFromSurface, which owns it from
 * then on and frees it even on failure; the destructor frees the one finally kept.
 */
#include "engine/resource/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Counts up and is not reused, unlike an address, so a new texture cannot be mistaken for a
// destroyed one.
std::uint64_t nextTextureId = 1;
}

Texture* Texture::createFromBytes(const std::vector<unsigned char>& bytes,
                                  const std::string& name) {
    if (bytes.empty()) {
        log("TEXTURE: \"%s\" is empty", name.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 closes the stream in either case. Decoding ends here, so the bytes may be temporary.
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        log("TEXTURE: cannot decode \"%s\": %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return createFromSurface(surface, name);
}

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface)
        return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is freed before the check, so a failed conversion does not leak it.
        SDL_FreeSurface(surface);
        if (!converted) {
            log("TEXTURE: cannot convert \"%s\": %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    auto* texture = new Texture(surface, name);
    texture->autorelease();
    return texture;
}

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface),
      width_(surface->w),
      height_(surface->h),
      name_(std::move(name)),
      uniqueId_(nextTextureId++) {}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

}  // namespace engine
