/*
 * Wraps a BitmapLabel as a widget: text and font go to the label, and its resulting size is copied
 * back. The label is not in the node tree, so draw has to visit it by hand and the colour has to
 * be forwarded. The label is created in init, which must succeed before the other methods are
 * used.
 */
#include "engine/ui/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() {
    return initAndAutorelease(new TextBMFont());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget)
        return nullptr;
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::init() {
    if (!Widget::init())
        return false;
    label_ = BitmapLabel::create();
    if (!label_)
        return false;
    // With the anchor at (0, 0) the label's lower left corner falls on the widget's origin, so its
    // glyphs fill the widget's content rectangle.
    label_->setAnchorPoint(Vec2());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    label_->setFntFile(fntFile);
    setContentSize(label_->getContentSize());
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

void TextBMFont::setColor(const Color3B& color) {
    Widget::setColor(color);
    // Only the opacity is passed on in draw, so the label needs its own copy of the colour.
    label_->setColor(color);
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      std::uint8_t opacity) {
    // The widget's own transform serves as the label's parent transform.
    label_->visit(renderer, nodeToWorld, opacity);
}

}  // namespace engine::ui
