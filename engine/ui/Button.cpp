/*
 * Draws a button as one picture with an optional title on top. getLook() reduces the widget's
 * states to a single look, and draw() turns that look into a picture and a tint. The title is made
 * by title() when a setter first needs it and is not added as a child here, so this class
 * positions it, draws it and counts it in the draw rect itself.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
// Tints for the looks that have no picture of their own.
constexpr Color3B kPressedTint{200, 200, 200};
constexpr Color3B kDimmedTint{128, 128, 128};

// Scales each channel, with 255 as the neutral value, rounding down: 200 under the dimmed tint
// gives 200 * 128 / 255 = 100. The products are ints, so they do not overflow a byte.
Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B{static_cast<std::uint8_t>(a.r * b.r / 255),
                   static_cast<std::uint8_t>(a.g * b.g / 255),
                   static_cast<std::uint8_t>(a.b * b.b / 255)};
}
}  // namespace

Button* Button::create() {
    return initAndAutorelease(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    Button* button = create();
    if (button)
        button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (!normal_.change(name, type))
        return;
    // Only the normal picture does this, because getPictureSize() reports that picture's size
    // alone.
    adaptToPicture();
    pictureChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (pressed_.change(name, type))
        pictureChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (disabled_.change(name, type))
        pictureChanged();
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Keeps the title centred after a resize: a 100 by 40 button puts it at (50, 20). Before the
    // title exists there is nothing to move; title() places it on creation.
    if (title_)
        title_->setPosition(size.width / 2, size.height / 2);
}

Text* Button::title() {
    if (!title_) {
        title_ = Text::create();
        const Size& size = getContentSize();
        title_->setPosition(size.width / 2, size.height / 2);
        title_->setFontSize(titleFontSize_);
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) {
    title()->setString(text);
}
std::string Button::getTitleText() const {
    // Getters test title_ rather than call title(), so reading a property never creates the title.
    return title_ ? title_->getString() : "";
}
void Button::setTitleFontName(const std::string& fontFile) {
    title()->setFontName(fontFile);
}
std::string Button::getTitleFontName() const {
    return title_ ? title_->getFontName() : "";
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    title()->setFontSize(size);
}

float Button::getTitleFontSize() const {
    return titleFontSize_;
}

void Button::setTitleColor(const Color3B& color) {
    title()->setTextColor(Color4B{color.r, color.g, color.b, 255});
}

Color3B Button::getTitleColor() const {
    if (!title_)
        return Color3B::WHITE;
    const Color4B& c = title_->getTextColor();
    return Color3B{c.r, c.g, c.b};
}

// The order is the priority: a disabled button looks disabled even while highlighted, and one that
// is not bright does not show a press.
Button::Look Button::getLook() const {
    if (!isEnabled())
        return Look::DISABLED;
    if (!isBright())
        return Look::DIMMED;
    if (isHighlighted())
        return Look::PRESSED;
    return Look::NORMAL;
}

Rect Button::getDrawRect() const {
    Rect bounds = Widget::getDrawRect();
    if (title_) {
        // The title's rect is in its own coordinates and must be brought into the button's before
        // the two are joined.
        bounds = bounds.unionWithRect(
            title_->getNodeToParentTransform().applyToRect(title_->getDrawRect()));
    }
    return bounds;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    const WidgetImage* image = &normal_;
    Color3B tint = getColor();
    switch (getLook()) {
        case Look::NORMAL:
            break;
        case Look::PRESSED:
            if (!pressed_.empty()) {
                image = &pressed_;
            } else {
                tint = multiply(tint, kPressedTint);
            }
            break;
        case Look::DIMMED:
        // Both looks draw the same: the disabled picture if there is one, else the normal picture
        // darkened.
        case Look::DISABLED:
            if (!disabled_.empty()) {
                image = &disabled_;
            } else {
                tint = multiply(tint, kDimmedTint);
            }
            break;
    }
    // Whichever picture was chosen gets the button's content rect, so the look does not change the
    // drawn area.
    image->draw(renderer, nodeToWorld, Rect(Vec2(), getContentSize()),
                WidgetImage::quadColor(tint, opacity));
    // Drawn after the picture to lie on top. It receives the opacity but not the tint, so a press
    // or dimming leaves the title's colour alone.
    if (title_)
        title_->visit(renderer, nodeToWorld, opacity);
}

}  // namespace engine::ui
