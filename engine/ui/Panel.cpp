/*
 * Draws a background behind a widget's children and can confine the whole subtree to the panel's
 * rectangle. The clip has to surround Widget::visit, which is why visit is overridden as well as
 * draw. The background picture never sets the panel's size.
 */
#include "engine/ui/Panel.h"

#include "engine/scene/Renderer.h"

namespace engine::ui {

Panel* Panel::create() {
    return initAndAutorelease(new Panel());
}

void Panel::setBackGroundImage(const std::string& name, TextureResType type) {
    if (bgImage_.change(name, type))
        pictureChanged();
}

void Panel::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                  std::uint8_t parentOpacity) {
    // A hidden panel takes this path as well, so no clip is pushed for it; on the other path each
    // push has its pop.
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    const Size& size = getContentSize();
    const AffineTransform nodeToWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer.pushClip(nodeToWorld.applyToRect(Rect(0, 0, size.width, size.height)));
    Widget::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

void Panel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    const Size& size = getContentSize();
    if (colorType_ == BackGroundColorType::SOLID) {
        // The two opacities multiply: 128 and 128 give 128 * 128 / 255 = 64. The widget's colour
        // tints the picture below but not this fill.
        const auto alpha = static_cast<std::uint8_t>(bgOpacity_ * opacity / 255);
        renderer.drawColoredQuad(
            {nodeToWorld.apply({0, 0}), nodeToWorld.apply({size.width, 0}),
             nodeToWorld.apply({size.width, size.height}), nodeToWorld.apply({0, size.height})},
            Color4B{bgColor_.r, bgColor_.g, bgColor_.b, alpha});
    }
    bgImage_.draw(renderer, nodeToWorld, Rect(Vec2(), size),
                  WidgetImage::quadColor(getColor(), opacity));
}

}  // namespace engine::ui
