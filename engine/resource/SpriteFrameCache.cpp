/*
 * Turns XML property list descriptors into named sprite frames that share one texture per sheet.
 * addSpriteFramesWithFile reads the text and passes it to addSpriteFramesFromString, which parses
 * the frames first, then gets the texture from TextureCache, and only then stores the frames that
 * fit it. A sheet that fails therefore leaves the stored frames as they were. Lookups by name read
 * the same map, while two sets remember which files are loaded and which missing names were
 * already logged.
 */
#include "engine/resource/SpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

namespace engine {

namespace {

// Reads the "{a,b}" and "{{a,b},{c,d}}" strings of a descriptor. Strict: anything else in
// the text makes the whole value malformed.
class BracedNumbers {
public:
    // Keeps pointers into the text without copying it, so the text must outlive the reader.
    explicit BracedNumbers(const char* text) : cursor_(text), end_(text + std::strlen(text)) {}

    bool point(float& a, float& b) {
        // Stops at the first mismatch, so a may already be written when this returns false.
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    bool rect(float& x, float& y, float& w, float& h) {
        return expect('{') && point(x, y) && expect(',') && point(w, h) && expect('}');
    }
    // Callers check this after point or rect, so that "{1,2}x" is refused although its start is
    // well formed.
    bool atEnd() {
        skipSpaces();
        return cursor_ == end_;
    }

private:
    void skipSpaces() {
        while (cursor_ != end_ && (*cursor_ == ' ' || *cursor_ == '\t')) ++cursor_;
    }
    bool expect(char c) {
        skipSpaces();
        if (cursor_ == end_ || *cursor_ != c)
            return false;
        ++cursor_;
        return true;
    }
    bool number(float& value) {
        skipSpaces();
        // A leading plus is stepped over here, before the number goes to the parser.
        if (cursor_ != end_ && *cursor_ == '+')
            ++cursor_;
        const char* next = float_text::parse(cursor_, end_, value);
        // Infinities and NaN are refused, since a NaN would slip through the range checks in
        // parseFrame, where each comparison with it is false.
        if (!next || !std::isfinite(value))
            return false;
        cursor_ = next;
        return true;
    }

    const char* cursor_;
    const char* end_;
};

bool parsePoint(const pugi::xml_node& node, float& a, float& b) {
    BracedNumbers reader(node.child_value());
    return reader.point(a, b) && reader.atEnd();
}

bool parseRect(const pugi::xml_node& node, float& x, float& y, float& w, float& h) {
    BracedNumbers reader(node.child_value());
    return reader.rect(x, y, w, h) && reader.atEnd();
}

// In a plist dict every <key> is followed by its value element.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* key) {
    // A null dict has no children, so the loop is skipped and the result is a null node. Callers
    // can chain lookups without testing each step.
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "key") == 0 &&
            std::strcmp(child.child_value(), key) == 0) {
            // Siblings that are not elements, such as text or comments between key and value, are
            // stepped over.
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            return value;
        }
    }
    return {};
}

// The older key counts only when the newer one is absent. A newer key with a malformed value is
// not rescued by a good older one.
pugi::xml_node firstValue(const pugi::xml_node& dict, const char* key, const char* olderKey) {
    pugi::xml_node value = dictValue(dict, key);
    return value ? value : dictValue(dict, olderKey);
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a bare "hero.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withoutExtension(const std::string& path) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, so "v1.2/hero" is returned whole,
    // while "ui/hero.plist" becomes "ui/hero".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

struct ParsedFrame {
    std::string name;
    Rect rect;  // as stored in the texture
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

// False when the frame's own entries are malformed; the caller skips it.
bool parseFrame(const pugi::xml_node& dict, ParsedFrame& frame) {
    float x = 0, y = 0, w = 0, h = 0;
    pugi::xml_node rectNode = firstValue(dict, "frame", "textureRect");
    // The negative origin is refused here because fitsTexture checks only the right and bottom
    // edges.
    if (!rectNode || !parseRect(rectNode, x, y, w, h) || x < 0 || y < 0 || w < 0 || h < 0) {
        return false;
    }
    pugi::xml_node rotatedNode = firstValue(dict, "rotated", "textureRotated");
    if (rotatedNode) {
        // A plist boolean is the element's name, not its text, and another element here makes the
        // frame malformed.
        if (std::strcmp(rotatedNode.name(), "true") == 0) {
            frame.rotated = true;
        } else if (std::strcmp(rotatedNode.name(), "false") != 0) {
            return false;
        }
    }
    // A rotated frame lists its upright size; in the texture it lies on its side.
    frame.rect = frame.rotated ? Rect(x, y, h, w) : Rect(x, y, w, h);

    if (pugi::xml_node offsetNode = firstValue(dict, "offset", "spriteOffset")) {
        if (!parsePoint(offsetNode, frame.offset.x, frame.offset.y))
            return false;
    }
    // Without a source size the frame counts as untrimmed. The upright size is used even when
    // rotated: "{{2,4},{30,50}}" covers 50 x 30 texture pixels but has a source size of 30 x 50.
    frame.sourceSize = Size(w, h);
    if (pugi::xml_node sizeNode = firstValue(dict, "sourceSize", "spriteSourceSize")) {
        float sw = 0, sh = 0;
        if (!parsePoint(sizeNode, sw, sh) || sw < 0 || sh < 0)
            return false;
        frame.sourceSize = Size(sw, sh);
    }
    return true;
}

bool fitsTexture(const Rect& rect, const Texture& texture) {
    // Touching the edge is allowed: x 96 with width 32 fits a texture 128 pixels wide.
    return rect.getMaxX() <= static_cast<float>(texture.getPixelsWide()) &&
           rect.getMaxY() <= static_cast<float>(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (loadedFiles_.count(plistPath))
        return true;
    auto& files = FileUtils::getInstance();
    if (!files.isFileExist(plistPath)) {
        log("SPRITES: sheet not found \"%s\"", plistPath.c_str());
        return false;
    }
    if (!addSpriteFramesFromString(files.getStringFromFile(plistPath), plistPath))
        return false;
    // Recorded only after success, so a sheet that failed is read again at the next call.
    loadedFiles_.insert(plistPath);
    return true;
}

bool SpriteFrameCache::addSpriteFramesFromString(const std::string& xml,
                                                 const std::string& plistPath) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("SPRITES: \"%s\" is not valid XML: %s at %lld", plistPath.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return false;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node framesDict = dictValue(root, "frames");
    if (!framesDict || std::strcmp(framesDict.name(), "dict") != 0) {
        log("SPRITES: \"%s\" has no frames", plistPath.c_str());
        return false;
    }

    std::vector<ParsedFrame> parsedFrames;
    // Steps from key to key, so one bad entry costs only itself. If a key lacks its value, the
    // next element is another key rather than a dict; this entry is skipped and the loop goes on
    // with that next key.
    for (pugi::xml_node key = framesDict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        ParsedFrame frame;
        frame.name = key.child_value();
        if (frame.name.empty() || !value || std::strcmp(value.name(), "dict") != 0 ||
            !parseFrame(value, frame)) {
            log("SPRITES: malformed frame \"%s\" in \"%s\"", frame.name.c_str(), plistPath.c_str());
            continue;
        }
        parsedFrames.push_back(std::move(frame));
    }
    if (parsedFrames.empty()) {
        log("SPRITES: \"%s\" lists no usable frame", plistPath.c_str());
        return false;
    }

    pugi::xml_node metadata = dictValue(root, "metadata");
    // A missing metadata dict or key yields an empty string here, which leads on to the older key
    // and then to the name derived from the descriptor.
    std::string textureName = dictValue(metadata, "textureFileName").child_value();
    if (textureName.empty())
        textureName = dictValue(metadata, "realTextureFileName").child_value();
    std::string texturePath = textureName.empty() ? withoutExtension(plistPath) + ".png"
                                                  : folderOf(plistPath) + textureName;
    // Asked for only once a usable frame is known, so a descriptor without one loads no image.
    Texture* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        log("SPRITES: no texture \"%s\" for \"%s\"", texturePath.c_str(), plistPath.c_str());
        return false;
    }

    std::size_t added = 0;
    for (const auto& frame : parsedFrames) {
        if (!fitsTexture(frame.rect, *texture)) {
            log("SPRITES: frame \"%s\" lies outside \"%s\"", frame.name.c_str(),
                texturePath.c_str());
            continue;
        }
        addSpriteFrame(
            SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.sourceSize),
            frame.name);
        ++added;
    }
    return added > 0;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return loadedFiles_.count(plistPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // A frame stored under a second name keeps its first one, so getName need not match the key it
    // was found by.
    if (frame->getName().empty())
        frame->setName(name);
    // A frame already stored under this name is replaced, and the cache's reference to it is
    // dropped.
    frames_[name] = frame;
    reportedMissing_.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end())
        return found->second.get();
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (reportedMissing_.insert(name).second) {
        log("SPRITES: no frame named \"%s\"", name.c_str());
    }
    return nullptr;
}

std::size_t SpriteFrameCache::getFrameCount() const {
    // Collected by pointer, because one frame may be stored under several names.
    std::set<const SpriteFrame*> frames;
    for (const auto& [name, frame] : frames_) frames.insert(frame.get());
    return frames.size();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Must go together with the frames; otherwise addSpriteFramesWithFile would report a sheet as
    // loaded while its frames are gone.
    loadedFiles_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
