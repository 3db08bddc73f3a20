/*
 * Opens TrueType fonts with SDL_ttf and hands out one shared handle per file and size. getFont
 * looks among the opened fonts and the remembered failures first, and calls open only for a pair
 * found in neither. The sizes of one file share a single byte buffer, which has to outlive their
 * handles.
 */
#include "engine/resource/FontCache.h"

#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    removeAll();
}

TTF_Font* FontCache::getFont(const std::string& fontFile, int pointSize) {
    auto key = std::make_pair(fontFile, pointSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    TTF_Font* font = failed_.count(key) ? nullptr : open(fontFile, pointSize);
    if (font) {
        fonts_[key] = font;
    } else {
        failed_.insert(key);
        // A remembered failure comes through here too, so the listener hears of each request while
        // the file's bytes are empty.
        const auto bytes = bytes_.find(fontFile);
        if (missingFileListener_ && bytes != bytes_.end() && bytes->second->empty())
            missingFileListener_(fontFile);
    }
    return font;
}

TTF_Font* FontCache::open(const std::string& fontFile, int pointSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("FONT: cannot start the font library: %s", TTF_GetError());
        return nullptr;
    }
    if (pointSize <= 0) {
        log("FONT: bad point size %d for \"%s\"", pointSize, fontFile.c_str());
        return nullptr;
    }
    auto& bytes = bytes_[fontFile];
    // Empty bytes are read again, so a retry after forgetFailures can succeed. Filled ones are
    // never replaced, because open fonts read from them.
    if (!bytes || bytes->empty()) {
        bytes = std::make_shared<std::vector<unsigned char>>(
            FileUtils::getInstance().getDataFromFile(fontFile));
    }
    TTF_Font* font = nullptr;
    if (!bytes->empty()) {
        // The stream reads the vector in place. The argument 1 below makes SDL_ttf close the
        // stream itself.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        font = stream ? TTF_OpenFontRW(stream, 1, pointSize) : nullptr;
    }
    if (!font) {
        log("FONT: cannot open \"%s\" at %d points: %s", fontFile.c_str(), pointSize,
            bytes->empty() ? "no data" : TTF_GetError());
    }
    return font;
}

void FontCache::removeAll() {
    // Fonts must close before the bytes they read from go away.
    if (TTF_WasInit()) {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    }
    fonts_.clear();
    bytes_.clear();
    failed_.clear();
}

}  // namespace engine
