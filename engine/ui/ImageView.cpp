/*
 * Loads a picture by name, hands its size to the widget while adapting is on, and stretches it
 * over the content rectangle in the widget's colour and opacity.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return initAndAutorelease(new ImageView());
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view)
        view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // A changed name or type counts even when loading fails, so the size is adapted then too.
    if (!image_.change(name, type))
        return;
    adaptToPicture();
    pictureChanged();
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    image_.draw(renderer, nodeToWorld, Rect(Vec2(), getContentSize()),
                WidgetImage::quadColor(getColor(), opacity));
}

}  // namespace engine::ui
