/*
 * Builds autoreleased frames that hold a reference to their texture; a caller that keeps a frame
 * must retain it.
 */
#include "engine/resource/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 Vec2 offset, Size originalSize) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    if (originalSize.width <= 0 || originalSize.height <= 0) {
        // The texture rectangle of a rotated frame lies on its side, so 20x50 there gives an
        // upright 50x20.
        originalSize =
            rotated ? Size(rectInPixels.size.height, rectInPixels.size.width) : rectInPixels.size;
    }
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace engine
