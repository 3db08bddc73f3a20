#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/Texture.h"
#include "engine/ui/Widget.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

// One picture a widget shows: a sprite frame or a whole image file. Widgets draw it into a
// rectangle of their own space instead of keeping a sprite child, so their children stay the
// layout's children alone.
class WidgetImage {
public:
    // An empty name clears the image. Returns false (logged by the caches) when it is missing.
    bool load(const std::string& name, TextureResType type);
    // load() unless the image shows that picture already; true when the picture changed.
    bool change(const std::string& name, TextureResType type);
    void clear();
    bool empty() const { return !texture_; }
    const std::string& getName() const { return name_; }
    const Texture* getTexture() const { return texture_.get(); }
    // The untrimmed size of the picture; zero when empty.
    Size getSize() const { return size_; }

    // Draws the picture stretched over `dest` (node space). `fraction` picks the part of the
    // picture drawn, in fractions of its width and height (origin lower left); the part lands
    // on the same part of `dest`.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& dest,
              Color4B color, const Rect& fraction = Rect(0, 0, 1, 1)) const;

    // A node's tint and its drawn opacity folded into the colour its quads use.
    static Color4B quadColor(const Color3B& tint, std::uint8_t opacity) {
        return Color4B{tint.r, tint.g, tint.b, opacity};
    }

private:
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect source_;  // texture pixels, top left origin, the picture upright
    bool rotated_ = false;
    Rect trimmed_;  // where the stored pixels sit inside the untrimmed size, lower left origin
    Size size_;
};

}  // namespace engine::ui
