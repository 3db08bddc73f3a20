#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"

namespace engine {

// Decoded images by name. Images are read through FileUtils (so the read filter applies) and
// kept until removeAll(); a name that failed to load is remembered so it is logged only once.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a resource name (or absolute path), or null when it cannot be read or
    // decoded. The cache keeps its own reference; callers that keep the texture retain it.
    Texture* addImage(const std::string& path);
    // Registers an already made texture under a name, e.g. a generated one in tests.
    void addTexture(const std::string& name, Texture* texture);
    // The cached texture of a name, without loading; null when not cached.
    Texture* getTextureForKey(const std::string& name) const;
    void removeAll();
    // Forgets the texture of a name under every name and path it was cached by, so its pixels
    // are freed once nothing else holds it; a later addImage reads the file again. Careful:
    // sprites and widgets showing it keep drawing it until they let it go.
    void removeTextureForKey(const std::string& name);
    // Bytes of decoded pixels held by the cache, each texture counted once.
    std::size_t getCachedBytes() const;
    // Textures the cache holds, each counted once.
    std::size_t getCachedCount() const;

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture>> byName_;      // null value: known failure
    std::map<std::string, RefPtr<Texture>> byFullPath_;  // one texture per file
};

}  // namespace engine
