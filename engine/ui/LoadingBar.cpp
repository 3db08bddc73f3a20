/*
 * Draws a chosen share of one picture inside the widget's content rectangle. The setters just
 * store the percentage and direction; draw turns them into a rectangle in fractions of the
 * picture, and WidgetImage cuts the texture to match. The content size does not depend on the
 * percentage.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return initAndAutorelease(new LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    return create(texture, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar)
        return nullptr;
    bar->loadTexture(texture, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (!image_.change(name, type))
        return;
    adaptToPicture();
    pictureChanged();
}

void LoadingBar::setPercent(float percent) {
    // NaN would survive clamp and draw garbage; treat it as empty.
    setDrawn(percent_, std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f));
}

void LoadingBar::setDirection(Direction direction) {
    setDrawn(direction_, direction);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      std::uint8_t opacity) {
    const float part = percent_ / 100.0f;
    if (part <= 0.0f)
        return;
    // At 25 percent LEFT covers x from 0 to 0.25 and RIGHT covers 0.75 to 1. The picture is cut
    // there, not squeezed, so its details stay in place as the bar grows.
    const Rect fraction =
        direction_ == Direction::LEFT ? Rect(0, 0, part, 1) : Rect(1 - part, 0, part, 1);
    image_.draw(renderer, nodeToWorld, Rect(Vec2(), getContentSize()),
                WidgetImage::quadColor(getColor(), opacity), fraction);
}

}  // namespace engine::ui
