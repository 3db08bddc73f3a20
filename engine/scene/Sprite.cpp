#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Sprite::init() {
    return Node::init();
}

Sprite* Sprite::create() {
    return initAndAutorelease(new Sprite());
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    if (sprite)
        sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    if (sprite)
        sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* sprite = create();
    if (sprite)
        sprite->setTexture(imageFile);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    if (sprite)
        sprite->setTexture(texture);
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_.get())
        return;
    frame_ = frame;
    if (frame)
        setContentSize(frame->getOriginalSize());
    pictureChanged();
}

void Sprite::setFlippedX(bool flipped) {
    setDrawn(flippedX_, flipped);
}

void Sprite::setFlippedY(bool flipped) {
    setDrawn(flippedY_, flipped);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // An empty name is a deliberate "draw nothing" (a sprite drawn only by its children);
    // the cache logs each missing non-empty name once.
    SpriteFrame* frame = frameName.empty()
                             ? nullptr
                             : SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    setSpriteFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    SpriteFrame* whole =
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                          static_cast<float>(texture->getPixelsHigh())));
    whole->setName(texture->getName());
    setSpriteFrame(whole);
}

void Sprite::setTexture(const std::string& imageFile) {
    setTexture(TextureCache::getInstance().addImage(imageFile));
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (!frame_ || !frame_->getTexture())
        return;
    const Rect& source = frame_->getRectInPixels();
    const bool rotated = frame_->isRotated();
    // The size on screen; a rotated frame is stored on its side in the sheet.
    const float w = rotated ? source.size.height : source.size.width;
    const float h = rotated ? source.size.width : source.size.height;
    const Size full = getContentSize();
    // A trimmed frame sits at its offset from the centre of its untrimmed box.
    const float x0 = (full.width - w) / 2 + frame_->getOffset().x;
    const float y0 = (full.height - h) / 2 + frame_->getOffset().y;
    std::array<Vec2, 4> quad{Vec2(x0, y0), Vec2(x0 + w, y0), Vec2(x0 + w, y0 + h),
                             Vec2(x0, y0 + h)};
    for (Vec2& corner : quad) {
        if (flippedX_)
            corner.x = full.width - corner.x;
        if (flippedY_)
            corner.y = full.height - corner.y;
        corner = nodeToWorld.apply(corner);
    }
    // The sheet holds a rotated frame turned a quarter clockwise, so the texture's top left is
    // the picture's bottom left.
    std::array<Vec2, 4> corners =
        rotated ? std::array<Vec2, 4>{quad[1], quad[2], quad[3], quad[0]} : quad;
    const Color3B& c = getColor();
    renderer.drawTexturedQuad(*frame_->getTexture(), source, corners,
                              Color4B{c.r, c.g, c.b, opacity});
}

}  // namespace engine
