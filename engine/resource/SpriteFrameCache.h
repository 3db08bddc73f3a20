#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resource/SpriteFrame.h"

namespace engine {

// Sprite frames by name, filled from sprite sheet descriptors.
//
// A descriptor is an XML property list whose root dict holds:
//   "frames"   dict: frame name -> dict of
//                "frame"      string "{{x,y},{w,h}}"  rectangle in texture pixels (top left origin)
//                "offset"     string "{x,y}"          centre offset inside the untrimmed size
//                "rotated"    <true/> or <false/>     stored turned 90 degrees clockwise; "frame"
//                                                     then gives the upright {w,h}, so the
//                                                     frame covers h x w texture pixels
//                "sourceSize" string "{w,h}"          untrimmed size
//              the older keys "textureRect", "spriteOffset", "textureRotated" and
//              "spriteSourceSize" are read in the same way when the new ones are absent.
//   "metadata" dict: "textureFileName" (or "realTextureFileName") string, relative to the
//              descriptor's folder; "format" integer (our resource tool writes 2).
// Without a texture name the texture is the descriptor's name with ".png".
// Frames whose rectangle is malformed or lies outside the texture are skipped with a log line.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Reads a descriptor through FileUtils; a descriptor already loaded is not read again.
    // True when the descriptor was loaded now or before and gave at least one frame.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Parses descriptor text as if read from plistPath (which names the texture's folder).
    // True when at least one frame was added.
    bool addSpriteFramesFromString(const std::string& xml, const std::string& plistPath);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and one log line per name) when no frame of that name is loaded.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Frames the cache holds, each counted once.
    std::size_t getFrameCount() const;
    // Forgets every frame and every loaded descriptor.
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loadedFiles_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
