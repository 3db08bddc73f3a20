#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/resource/Texture.h"

namespace engine {

// A named rectangle of a texture, as listed in a sprite sheet.
class SpriteFrame : public Ref {
public:
    // rectInPixels: in texture pixels, origin at the texture's top left corner.
    // rotated: the frame is stored turned 90 degrees clockwise in the sheet.
    // offset / originalSize: trimmed frames are drawn offset inside their untrimmed size.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                               Vec2 offset = {}, Size originalSize = {});

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    // The size the frame occupies when drawn (the untrimmed size).
    Size getOriginalSize() const { return originalSize_; }
    // The name the frame cache knows it by (or the image file of a whole-texture frame).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
