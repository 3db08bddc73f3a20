#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// TrueType fonts opened from the bytes FileUtils returns, one per (file, point size).
class FontCache {
public:
    static FontCache& getInstance();

    // Null (and one log line per file and size) when the font cannot be read or opened.
    // The font stays valid until removeAll().
    TTF_Font* getFont(const std::string& fontFile, int pointSize);
    // Fonts that could not be read or opened are tried again at their next use (a browser
    // fetches a large font file after the game has started).
    void forgetFailures() { failed_.clear(); }
    // Told of the file every time a font is asked for whose file is not there (or empty), so
    // a browser page can fetch a font that failed to download once more.
    void setMissingFileListener(std::function<void(const std::string& fontFile)> listener) {
        missingFileListener_ = std::move(listener);
    }
    void removeAll();

private:
    FontCache() = default;
    ~FontCache();

    // The font newly opened, or null with a log line.
    TTF_Font* open(const std::string& fontFile, int pointSize);

    // Fonts read from memory need their bytes for as long as they are open.
    std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> bytes_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::pair<std::string, int>> failed_;
    std::function<void(const std::string&)> missingFileListener_;
};

}  // namespace engine
