/*
 * Reads BMFont text line by line into glyph, kerning and page tables, and caches the results by
 * file name. Each line is split into a tag and its pairs, from which parse takes the fields that
 * tag needs. getOrLoad reads the file, builds the font with createFromText, then calls loadPages;
 * a font from createFromText alone knows its page file names but has no textures. Lookups
 * afterwards only read the tables.
 */
#include "engine/resource/BitmapFont.h"

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

namespace engine {

namespace {

// Bounds that no real font reaches; they keep hostile files from eating memory.
constexpr std::size_t kMaxGlyphs = 65536;
// Limits page ids as well as the declared count, because an id decides how far pageFiles_ grows.
constexpr int kMaxPages = 64;
// The highest Unicode code point. An id up to this also fits the 32-bit glyph key.
constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

// Both views point into the text being parsed, so anything kept beyond parse must be copied into a
// string.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Splits `tag key=value key="quoted value" ...`; false when a quote is left open.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs) {
    pairs.clear();
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpaces();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // A blank line gives an empty tag and no pairs, which matches no branch in parse.
    tag = line.substr(start, i - start);
    while (true) {
        skipSpaces();
        if (i >= line.size())
            return true;
        std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        // A word without '=' is kept as a key with an empty value. A stray '=' gives an empty key
        // and is stepped over below, so each pass moves forward.
        if (i >= line.size() || line[i] != '=') {
            pairs.push_back({key, {}});
            continue;
        }
        ++i;  // '='
        std::string_view value;
        // Quotes let a value hold spaces: face="My Font" size=32 gives My Font and 32. The value
        // ends at the next quote, with no escape sequences.
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        pairs.push_back({key, value});
    }
}

// The first match wins when a key is repeated on a line.
const Pair* findKey(const std::vector<Pair>& pairs, std::string_view key) {
    for (const Pair& pair : pairs) {
        if (pair.key == key)
            return &pair;
    }
    return nullptr;
}

// Succeeds only if the whole value is an integer strictly between -1000000 and 1000000, so "12px"
// is refused. That range also converts to float exactly. An absent key leaves out untouched, which
// is how optional fields keep their defaults.
bool readInt(const std::vector<Pair>& pairs, std::string_view key, long& out) {
    const Pair* pair = findKey(pairs, key);
    if (!pair || pair->value.empty())
        return false;
    const char* first = pair->value.data();
    const char* last = first + pair->value.size();
    auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && out > -1000000 && out < 1000000;
}

// Keeps the slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare file name gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BitmapFont* BitmapFont::createFromText(const std::string& text, const std::string& nameForLogs) {
    auto* font = new BitmapFont();
    if (!font->parse(text, nameForLogs)) {
        font->release();
        return nullptr;
    }
    return autoreleased(font);
}

// Lines may come in any order, because checks that span several lines wait until the whole text is
// read. A malformed common, page or char line rejects the font.
bool BitmapFont::parse(const std::string& text, const std::string& name) {
    std::string_view rest(text);
    std::vector<Pair> pairs;
    bool haveCommon = false;
    // Stays -1 when no count is given, which turns off the truncation check at the end.
    long declaredChars = -1;
    long declaredPages = 1;
    std::size_t lineNumber = 0;
    while (!rest.empty()) {
        std::size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        ++lineNumber;
        // Accepts Windows line endings; otherwise the '\r' would become part of the last value and
        // spoil a number.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view tag;
        if (!splitLine(line, tag, pairs)) {
            log("FONT: unclosed quote on line %zu of \"%s\"", lineNumber, name.c_str());
            return false;
        }
        if (tag == "info") {
            if (const Pair* face = findKey(pairs, "face"))
                face_ = std::string(face->value);
            long size = 0;
            // The sign is dropped, so -32 is stored as 32.
            if (readInt(pairs, "size", size))
                size_ = static_cast<float>(size < 0 ? -size : size);
        } else if (tag == "common") {
            long lineHeight = 0, base = 0;
            if (!readInt(pairs, "lineHeight", lineHeight) || lineHeight <= 0) {
                log("FONT: bad lineHeight on line %zu of \"%s\"", lineNumber, name.c_str());
                return false;
            }
            readInt(pairs, "base", base);
            readInt(pairs, "pages", declaredPages);
            if (declaredPages < 1 || declaredPages > kMaxPages) {
                log("FONT: bad page count on line %zu of \"%s\"", lineNumber, name.c_str());
                return false;
            }
            lineHeight_ = static_cast<float>(lineHeight);
            base_ = static_cast<float>(base);
            haveCommon = true;
        } else if (tag == "page") {
            long id = -1;
            const Pair* file = findKey(pairs, "file");
            if (!readInt(pairs, "id", id) || id < 0 || id >= kMaxPages || !file ||
                file->value.empty()) {
                log("FONT: bad page on line %zu of \"%s\"", lineNumber, name.c_str());
                return false;
            }
            // Pages may arrive out of order. Ids that are skipped leave empty names, which
            // loadPages passes over.
            if (pageFiles_.size() <= static_cast<std::size_t>(id))
                pageFiles_.resize(id + 1);
            pageFiles_[id] = std::string(file->value);
        } else if (tag == "chars") {
            readInt(pairs, "count", declaredChars);
        } else if (tag == "char") {
            long id, x, y, w, h, xo = 0, yo = 0, adv, page = 0;
            // The fields without a default are read by the range tests only after every readInt
            // before them has succeeded, so no unset value is used. A zero width or height is
            // accepted.
            if (!readInt(pairs, "id", id) || !readInt(pairs, "x", x) || !readInt(pairs, "y", y) ||
                !readInt(pairs, "width", w) || !readInt(pairs, "height", h) ||
                !readInt(pairs, "xadvance", adv) || id < 0 ||
                static_cast<unsigned long>(id) > kMaxCodePoint || w < 0 || h < 0) {
                log("FONT: bad char on line %zu of \"%s\"", lineNumber, name.c_str());
                return false;
            }
            readInt(pairs, "xoffset", xo);
            readInt(pairs, "yoffset", yo);
            readInt(pairs, "page", page);
            if (page < 0 || page >= kMaxPages || glyphs_.size() >= kMaxGlyphs) {
                log("FONT: bad char on line %zu of \"%s\"", lineNumber, name.c_str());
                return false;
            }
            Glyph glyph;
            glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
            glyph.xOffset = static_cast<float>(xo);
            glyph.yOffset = static_cast<float>(yo);
            glyph.xAdvance = static_cast<float>(adv);
            glyph.page = static_cast<int>(page);
            // A repeated id replaces the earlier glyph and counts once towards the declared total.
            glyphs_[static_cast<std::uint32_t>(id)] = glyph;
        } else if (tag == "kerning") {
            long first, second, amount;
            // A bad or surplus kerning line is ignored and does not fail the font, since
            // getKerning answers 0 for a pair it lacks.
            if (readInt(pairs, "first", first) && readInt(pairs, "second", second) &&
                readInt(pairs, "amount", amount) && first >= 0 && second >= 0 &&
                kernings_.size() < kMaxGlyphs) {
                // The first code point fills the high 32 bits and the second the low ones, so 65
                // then 86 differs from 86 then 65. getKerning must build its key the same way.
                kernings_[(static_cast<std::uint64_t>(first) << 32) |
                          static_cast<std::uint32_t>(second)] = static_cast<float>(amount);
            }
        }
        // Other tags (kernings count, tool-specific lines) carry nothing we draw.
    }
    if (!haveCommon) {
        log("FONT: no common line in \"%s\"", name.c_str());
        return false;
    }
    if (glyphs_.empty()) {
        log("FONT: no glyphs in \"%s\"", name.c_str());
        return false;
    }
    // Only too few glyphs is an error; more than declared is accepted.
    if (declaredChars >= 0 && glyphs_.size() < static_cast<std::size_t>(declaredChars)) {
        log("FONT: \"%s\" is truncated: %zu of %ld glyphs", name.c_str(), glyphs_.size(),
            declaredChars);
        return false;
    }
    if (pageFiles_.empty()) {
        log("FONT: no page in \"%s\"", name.c_str());
        return false;
    }
    // Only ever grows the list: with 3 declared pages and a line for page 0 alone, pages 1 and 2
    // get empty names.
    pageFiles_.resize(static_cast<std::size_t>(declaredPages) > pageFiles_.size()
                          ? static_cast<std::size_t>(declaredPages)
                          : pageFiles_.size());
    return true;
}

// pages_ runs parallel to pageFiles_, so a glyph's page number indexes both. A page without a name
// or texture stays null, and the font remains usable.
void BitmapFont::loadPages(const std::string& fntPath) {
    const std::string folder = folderOf(fntPath);
    pages_.assign(pageFiles_.size(), RefPtr<Texture>());
    for (std::size_t i = 0; i < pageFiles_.size(); ++i) {
        if (pageFiles_[i].empty())
            continue;
        Texture* texture = TextureCache::getInstance().addImage(folder + pageFiles_[i]);
        if (!texture) {
            log("FONT: page \"%s\" of \"%s\" is missing", pageFiles_[i].c_str(), fntPath.c_str());
        }
        pages_[i] = texture;
    }
}

namespace {
// Built on first use. Its RefPtr entries hold the cached fonts until purgeCache.
std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}
}  // namespace

BitmapFont* BitmapFont::getOrLoad(const std::string& fntFile) {
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    // This can be null: an earlier failure is stored under the same name.
    if (it != cache.end())
        return it->second.get();
    BitmapFont* font = nullptr;
    std::string text = FileUtils::getInstance().getStringFromFile(fntFile);
    // An empty file and an unreadable one look the same here, and both count as failures.
    if (text.empty()) {
        log("FONT: cannot read \"%s\"", fntFile.c_str());
    } else {
        font = createFromText(text, fntFile);
        if (font)
            font->loadPages(fntFile);
    }
    // A failure is remembered too, so a broken font is reported once.
    cache.emplace(fntFile, RefPtr<BitmapFont>(font));
    return font;
}

// Forgets failures too, so those files are tried again. A raw pointer from getOrLoad stays usable
// only if something else holds a reference to the font.
void BitmapFont::purgeCache() {
    fontCache().clear();
}

const BitmapFont::Glyph* BitmapFont::getGlyph(std::uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::getKerning(std::uint32_t first, std::uint32_t second) const {
    auto it = kernings_.find((static_cast<std::uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0.0f : it->second;
}

// The negative test comes before the cast, which would turn -1 into a huge index. Before loadPages
// the list is empty, so every page gives null.
Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size())
        return nullptr;
    return pages_[static_cast<std::size_t>(page)].get();
}

}  // namespace engine
