/*
 * Loads each image once and shares it between the names that lead to the same file. addImage tries
 * the name first, then the resolved full path, and decodes only when both miss. Both maps hold
 * references, so a texture leaves memory after it is gone from both and nobody else retains it.
 */
#include "engine/resource/TextureCache.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& path) {
    auto known = byName_.find(path);
    // A remembered failure is found here too and returns null without touching the disk.
    if (known != byName_.end())
        return known->second.get();

    auto& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        log("TEXTURE: image not found \"%s\"", path.c_str());
        byName_[path] = nullptr;
        return nullptr;
    }
    auto loaded = byFullPath_.find(fullPath);
    if (loaded != byFullPath_.end()) {
        // Another spelling of a loaded file becomes an alias for the same texture.
        byName_[path] = loaded->second;
        return loaded->second.get();
    }
    // Texture::createFromBytes logs its own reason when decoding fails.
    Texture* texture = Texture::createFromBytes(files.getDataFromFile(fullPath), path);
    byName_[path] = texture;
    if (texture)
        byFullPath_[fullPath] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    byName_[name] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto found = byName_.find(name);
    if (found == byName_.end() || !found->second) {
        return;
    }
    // This reference keeps the texture alive while its entries are erased; found becomes invalid
    // as soon as its own entry goes.
    const RefPtr<Texture> texture = found->second;
    std::erase_if(byName_, [&](const auto& entry) { return entry.second.get() == texture.get(); });
    std::erase_if(byFullPath_,
                  [&](const auto& entry) { return entry.second.get() == texture.get(); });
}

std::size_t TextureCache::getCachedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, texture] : byFullPath_) {
        // byFullPath_ holds no null values, so no check is needed. At 4 bytes a pixel, a 64x32
        // image counts 8192.
        bytes += static_cast<std::size_t>(texture->getPixelsWide()) *
                 static_cast<std::size_t>(texture->getPixelsHigh()) * 4;
    }
    return bytes;
}

std::size_t TextureCache::getCachedCount() const {
    std::set<const Texture*> textures;
    for (const auto& [name, texture] : byName_) {
        // Null entries are remembered failures, not textures.
        if (texture)
            textures.insert(texture.get());
    }
    for (const auto& [path, texture] : byFullPath_) textures.insert(texture.get());
    return textures.size();
}

// Also forgets failures, so those names are looked up on disk again.
void TextureCache::removeAll() {
    byName_.clear();
    byFullPath_.clear();
}

}  // namespace engine
