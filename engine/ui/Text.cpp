#include "engine/ui/Text.h"

#include <cmath>

#include <SDL_ttf.h>

#include "engine/resource/FontCache.h"
#include "engine/scene/Renderer.h"

namespace engine::ui {

Text* Text::create() {
    return initAndAutorelease(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* label = create();
    if (!label)
        return nullptr;
    label->text_ = text;
    label->fontName_ = fontFile;
    label->fontSize_ = fontSize;
    label->render();
    return label;
}

bool Text::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Text::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    render();
}

void Text::setFontName(const std::string& fontFile) {
    if (fontFile == fontName_)
        return;
    fontName_ = fontFile;
    render();
}

void Text::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    render();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    render();
}

void Text::render() {
    texture_.reset();
    setContentSize(Size());
    if (fontName_.empty() || text_.empty())
        return;
    const int points = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = FontCache::getInstance().getFont(fontName_, points);
    if (!font)
        return;  // FontCache has logged it
    // Fonts are shared by every label of the same file and size, so set the alignment each time.
    TTF_SetFontWrappedAlign(font, alignment_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
    // Rendered white: the text colour and the node's tint are applied when drawing.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface)
        return;
    texture_ = Texture::createFromSurface(surface, "text:" + text_);
    if (texture_)
        setContentSize(texture_->getContentSize());
}

void Text::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (!texture_)
        return;
    const Size size = getContentSize();
    const Color3B& tint = getColor();
    const Color4B color{static_cast<std::uint8_t>(textColor_.r * tint.r / 255),
                        static_cast<std::uint8_t>(textColor_.g * tint.g / 255),
                        static_cast<std::uint8_t>(textColor_.b * tint.b / 255),
                        static_cast<std::uint8_t>(textColor_.a * opacity / 255)};
    renderer.drawTexturedQuad(
        *texture_, Rect(Vec2(), texture_->getContentSize()),
        {nodeToWorld.apply({0, 0}), nodeToWorld.apply({size.width, 0}),
         nodeToWorld.apply({size.width, size.height}), nodeToWorld.apply({0, size.height})},
        color);
}

}  // namespace engine::ui
