/*
 * Turns a label's string into white textures with SDL_ttf and draws them as coloured quads.
 * Changing the text, font, size, alignment or outline width leads to render(), which drops the old
 * textures and sets the content size; colour changes skip it, because draw() multiplies the
 * colours in. With an outline there are two textures, the rim drawn first and the plain glyphs
 * centred on it. A label whose font was missing has no texture until render() runs again, which
 * renderTextsWithoutGlyphs() does for a whole tree.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include <SDL_ttf.h>

#include "engine/resource/FontCache.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {

// The text with the spaces at either end of each line left out: a centred line is centred on
// what shows of it.
std::string withoutSpacesAtLineEnds(const std::string& text) {
    std::string shown;
    std::size_t start = 0;
    // The `<=` gives a text ending in a newline one more pass for its empty last line. " a \n b"
    // becomes "a\nb": the first pass has start 0 and end 3, the second start 4 and end 6, and
    // start 7 ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t first = text.find_first_not_of(' ', start);
        // With end at 0 there is no character before it, and end - 1 would wrap round to the
        // largest size_t.
        const std::size_t last = text.find_last_not_of(' ', end == 0 ? 0 : end - 1);
        // On a line of nothing but spaces `first` lands on the newline or is npos, so nothing is
        // added, but the newline below still keeps the line's place.
        if (first < end && last != std::string::npos && last >= first)
            shown.append(text, first, last - first + 1);
        if (end < text.size())
            shown += '\n';
        start = end + 1;
    }
    return shown;
}

}  // namespace

Text* Text::create() {
    return initAndAutorelease(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* label = create();
    if (!label)
        return nullptr;
    // Set directly rather than through the setters, which could render three times.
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

void Text::setTextColor(const Color4B& color) {
    setDrawn(textColor_, color);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    render();
}

void Text::enableOutline(const Color4B& color, int size) {
    // A new colour alone needs no render, since the rim is stored white. A negative size counts as
    // 0.
    setDrawn(outlineColor_, color);
    size = std::max(0, size);
    if (size == outlineSize_)
        return;
    outlineSize_ = size;
    render();
}

void Text::render() {
    pictureChanged();
    texture_.reset();
    outline_.reset();
    // Zero first, so that the early returns below leave an empty label without a size.
    setContentSize(Size());
    if (fontName_.empty() || text_.empty())
        return;
    // Rounded to whole points and at least 1: 19.5 gives 20, and 0.3 gives 1.
    const int points = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = FontCache::getInstance().getFont(fontName_, points);
    if (!font)
        return;  // FontCache has logged it
    // Fonts are shared by every label of the same file and size, so set the alignment each time.
    TTF_SetFontWrappedAlign(font, alignment_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                  : alignment_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
    const std::string shown =
        alignment_ == TextHAlignment::CENTER ? withoutSpacesAtLineEnds(text_) : text_;
    // Rendered white: the text colour and the node's tint are applied when drawing.
    const SDL_Color white{255, 255, 255, 255};
    if (outlineSize_ > 0) {
        // The outlined glyphs are the plain ones grown by the rim on every side.
        TTF_SetFontOutline(font, outlineSize_);
        SDL_Surface* rim = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, 0);
        // The outline is a state of the shared font: left on, it would thicken the plain glyphs
        // below and the text of other labels.
        TTF_SetFontOutline(font, 0);
        if (rim)
            outline_ = Texture::createFromSurface(rim, "text-outline:" + shown);
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white, 0);
    if (!surface)
        return;
    texture_ = Texture::createFromSurface(surface, "text:" + shown);
    if (outline_)
        setContentSize(outline_->getContentSize());
    else if (texture_)
        setContentSize(texture_->getContentSize());
}

void Text::renderTextsWithoutGlyphs(Node& root) {
    if (auto* text = dynamic_cast<Text*>(&root); text && !text->texture_ && !text->text_.empty())
        text->render();
    if (auto* button = dynamic_cast<Button*>(&root); button && button->getTitleRenderer())
        renderTextsWithoutGlyphs(*button->getTitleRenderer());
    for (Node* child : root.getChildren()) renderTextsWithoutGlyphs(*child);
}

namespace {

Color4B tinted(const Color4B& color, const Color3B& tint, std::uint8_t opacity) {
    // The products are worked out as int, so 255 * 255 does not overflow; 200 tinted by 128 gives
    // 25600 / 255 = 100.
    return Color4B{static_cast<std::uint8_t>(color.r * tint.r / 255),
                   static_cast<std::uint8_t>(color.g * tint.g / 255),
                   static_cast<std::uint8_t>(color.b * tint.b / 255),
                   static_cast<std::uint8_t>(color.a * opacity / 255)};
}

// Draws the texture over the rectangle of its own size whose lower left corner is `offset`.
void drawAt(Renderer& renderer, const Texture& texture, const AffineTransform& nodeToWorld,
            Vec2 offset, const Color4B& color) {
    const Size size = texture.getContentSize();
    const float x0 = offset.x;
    const float y0 = offset.y;
    const float x1 = x0 + size.width;
    const float y1 = y0 + size.height;
    renderer.drawTexturedQuad(texture, Rect(Vec2(), size),
                              {nodeToWorld.apply({x0, y0}), nodeToWorld.apply({x1, y0}),
                               nodeToWorld.apply({x1, y1}), nodeToWorld.apply({x0, y1})},
                              color);
}

}  // namespace

void Text::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    if (!texture_)
        return;
    const Color3B& tint = getColor();
    Vec2 offset;
    if (outline_) {
        drawAt(renderer, *outline_, nodeToWorld, Vec2(), tinted(outlineColor_, tint, opacity));
        const Size rim = outline_->getContentSize();
        const Size glyphs = texture_->getContentSize();
        // Half the difference centres the glyphs in the rim: 104 by 34 around 100 by 30 gives (2,
        // 2), the width of a rim of 2.
        offset = Vec2((rim.width - glyphs.width) / 2, (rim.height - glyphs.height) / 2);
    }
    drawAt(renderer, *texture_, nodeToWorld, offset, tinted(textColor_, tint, opacity));
}

}  // namespace engine::ui
