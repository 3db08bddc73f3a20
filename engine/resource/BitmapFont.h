#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"

namespace engine {

// A bitmap font in the BMFont text format (.fnt): lines of `key=value` pairs starting with
// info, common, page, chars, char, kernings, kerning. Values may be quoted.
class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect;  // in page pixels, origin top left
        float xOffset = 0;
        float yOffset = 0;  // from the line's top down to the glyph's top
        float xAdvance = 0;
        int page = 0;
    };

    // Through the cache: a font file is parsed once. Null (logged) when the file is missing or
    // malformed; a failure is cached so it is logged once.
    static BitmapFont* getOrLoad(const std::string& fntFile);
    static void purgeCache();

    // Parses text without loading page textures (for tools and fuzzing). Null and a log line
    // when the text is not a usable font. `nameForLogs` names it in the log.
    static BitmapFont* createFromText(const std::string& text, const std::string& nameForLogs);
    // Loads the page textures through the texture cache, relative to `fntPath`'s folder.
    // Missing pages are logged; their glyphs draw nothing.
    void loadPages(const std::string& fntPath);

    const Glyph* getGlyph(std::uint32_t codePoint) const;
    float getKerning(std::uint32_t first, std::uint32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    float getSize() const { return size_; }
    const std::string& getFace() const { return face_; }
    std::size_t getGlyphCount() const { return glyphs_.size(); }
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }
    // Null for a page that is not loaded.
    Texture* getPageTexture(int page) const;

private:
    BitmapFont() = default;
    bool parse(const std::string& text, const std::string& nameForLogs);

    std::string face_;
    float size_ = 0;
    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kernings_;
    std::vector<std::string> pageFiles_;
    std::vector<RefPtr<Texture>> pages_;
};

}  // namespace engine
