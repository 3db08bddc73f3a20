/*
 * Resolves a name to a texture region and draws all or part of it into a rectangle. Loading
 * reduces files and sprite frames to the same data: the full picture size, the rectangle inside it
 * that has stored pixels, and the texture region holding those pixels. Drawing works in picture
 * points with y up, then converts once to the destination and once to the texture, so trimming and
 * rotation stay hidden from the widgets.
 */
#include "engine/ui/WidgetImage.h"

#include <algorithm>

#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine::ui {

void WidgetImage::clear() {
    *this = WidgetImage();
}

bool WidgetImage::change(const std::string& name, TextureResType type) {
    // The result tells whether the request changed, not whether it loaded. Because load keeps the
    // name on failure, repeating a failed request returns false without another try.
    if (name == name_ && type == type_)
        return false;
    load(name, type);
    return true;
}

bool WidgetImage::load(const std::string& name, TextureResType type) {
    // Clearing first keeps a rotation flag or region of the previous picture from surviving into a
    // plain file or a failed load.
    clear();
    name_ = name;
    type_ = type;
    if (name.empty())
        return true;
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (!frame || !frame->getTexture())
            return false;
        frame_ = frame;
        texture_ = frame->getTexture();
        rotated_ = frame->isRotated();
        // A rotated frame's rectangle is the texture region, lying on its side.
        source_ = frame->getRectInPixels();
        const Size upright =
            rotated_ ? Size(source_.size.height, source_.size.width) : source_.size;
        // A frame without a usable original size is treated as untrimmed.
        Size original = frame->getOriginalSize();
        if (original.width <= 0 || original.height <= 0)
            original = upright;
        size_ = original;
        // The offset runs from the centre of the full picture to the centre of the stored part.
        // For a 100 by 80 picture storing 60 by 40 at offset (5, -10), the part starts at x = 20 +
        // 5 = 25 and y = 20 - 10 = 10.
        Vec2 offset = frame->getOffset();
        trimmed_ =
            Rect((original.width - upright.width) / 2 + offset.x,
                 (original.height - upright.height) / 2 + offset.y, upright.width, upright.height);
        return true;
    }
    Texture* texture = TextureCache::getInstance().addImage(name);
    if (!texture)
        return false;
    texture_ = texture;
    size_ = texture->getContentSize();
    source_ = Rect(Vec2(), size_);
    trimmed_ = Rect(Vec2(), size_);
    return true;
}

void WidgetImage::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                       Color4B color, const Rect& fraction) const {
    if (!texture_ || size_.width <= 0 || size_.height <= 0 || trimmed_.size.width <= 0 ||
        trimmed_.size.height <= 0) {
        return;
    }
    // The wanted part of the picture, in untrimmed picture points, cut to the stored pixels.
    const Rect part(fraction.origin.x * size_.width, fraction.origin.y * size_.height,
                    fraction.size.width * size_.width, fraction.size.height * size_.height);
    const float px0 = std::max(part.getMinX(), trimmed_.getMinX());
    const float px1 = std::min(part.getMaxX(), trimmed_.getMaxX());
    const float py0 = std::max(part.getMinY(), trimmed_.getMinY());
    const float py1 = std::min(part.getMaxY(), trimmed_.getMaxY());
    // The wanted part may lie wholly in the trimmed margin: with stored pixels starting at x = 25
    // of 100, the left 20 percent has nothing to draw.
    if (px1 <= px0 || py1 <= py0)
        return;

    // Scales by the full picture size, not the trimmed one, so transparent margins keep their
    // share of the destination. A 100 wide picture in a 200 wide one puts stored x = 25 at 50.
    const float sx = dest.size.width / size_.width;
    const float sy = dest.size.height / size_.height;
    const Vec2 ll = nodeToWorld.apply({dest.origin.x + px0 * sx, dest.origin.y + py0 * sy});
    const Vec2 lr = nodeToWorld.apply({dest.origin.x + px1 * sx, dest.origin.y + py0 * sy});
    const Vec2 ur = nodeToWorld.apply({dest.origin.x + px1 * sx, dest.origin.y + py1 * sy});
    const Vec2 ul = nodeToWorld.apply({dest.origin.x + px0 * sx, dest.origin.y + py1 * sy});

    // Fractions of the stored pixels, u across and v up the upright picture.
    const float u0 = (px0 - trimmed_.getMinX()) / trimmed_.size.width;
    const float u1 = (px1 - trimmed_.getMinX()) / trimmed_.size.width;
    const float v0 = (py0 - trimmed_.getMinY()) / trimmed_.size.height;
    const float v1 = (py1 - trimmed_.getMinY()) / trimmed_.size.height;
    const Rect& s = source_;
    if (!rotated_) {
        // Texture rows run downwards while v runs up, hence 1 - v1: the lower half, v from 0 to
        // 0.5, starts halfway down the region.
        const Rect source(s.origin.x + u0 * s.size.width, s.origin.y + (1 - v1) * s.size.height,
                          (u1 - u0) * s.size.width, (v1 - v0) * s.size.height);
        renderer.drawTexturedQuad(*texture_, source, {ll, lr, ur, ul}, color);
    } else {
        // Stored turned clockwise: the picture's left edge is the texture's top edge, its
        // bottom edge the texture's left edge.
        const Rect source(s.origin.x + v0 * s.size.width, s.origin.y + u0 * s.size.height,
                          (v1 - v0) * s.size.width, (u1 - u0) * s.size.height);
        // The corners are shifted by one to turn the picture upright: the lower left corner of the
        // stored region is the picture's lower right, so the list starts with lr.
        renderer.drawTexturedQuad(*texture_, source, {lr, ur, ul, ll}, color);
    }
}

}  // namespace engine::ui
