#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// Draws one sprite frame (or a whole texture). Anchor (0.5, 0.5); the content size is the
// frame's untrimmed size.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null frame name lookups give a sprite that draws nothing (logged once per name).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // An image file through the texture cache; a missing image gives a sprite that draws nothing.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;

    // Null clears the frame (draws nothing, keeps the content size).
    void setSpriteFrame(SpriteFrame* frame);
    // An unknown or empty name: logged once per name, draws nothing, keeps the content size.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Shows the whole texture.
    void setTexture(Texture* texture);
    void setTexture(const std::string& imageFile);
    Texture* getTexture() const;
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == frame_.get(); }

    // Mirrors the frame without changing the content size.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

protected:
    Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
