#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Size.h"

struct SDL_Surface;

namespace engine {

// Decoded pixels in CPU memory (RGBA, 8 bits a channel). A renderer uploads them on first
// use and keys its copy by getUniqueId(), so a texture never needs to know who draws it.
class Texture : public Ref {
public:
    // Decodes PNG or JPEG bytes (already deciphered). Returns null and logs on failure.
    static Texture* createFromBytes(const std::vector<unsigned char>& bytes, const std::string& name);
    // Takes ownership of the surface (converted to RGBA32 if needed). Null on failure.
    static Texture* createFromSurface(SDL_Surface* surface, const std::string& name);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    SDL_Surface* getSurface() const { return surface_; }
    const std::string& getName() const { return name_; }
    std::uint64_t getUniqueId() const { return uniqueId_; }

private:
    Texture(SDL_Surface* surface, std::string name);
    ~Texture() override;

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::uint64_t uniqueId_ = 0;
};

}  // namespace engine
