#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/resource/Texture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// A TrueType label. The text (lines broken at "\n") is rendered once into a texture whenever
// the text, font or size changes; colour and opacity are applied when drawing. The content
// size is the rendered text's; a font that cannot be opened draws nothing and has size zero.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A rim of `size` points around every glyph, drawn under the text in `color`; 0 turns it
    // off. The content size grows by the rim on every side.
    void enableOutline(const Color4B& color, int size);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return outlineSize_; }
    // How the lines of a multi-line text line up with each other.
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }

    // The rendered text; null when there is nothing to draw.
    const Texture* getRenderedTexture() const { return texture_.get(); }
    // The rendered rim; null without an outline.
    const Texture* getRenderedOutline() const { return outline_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

    // Renders again every text under `root` (button titles included) that has a text but
    // nothing to draw: after a font file that was missing has arrived and
    // FontCache::forgetFailures, the texts waiting for it show.
    static void renderTextsWithoutGlyphs(Node& root);

protected:
    Text() = default;

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 20.0f;
    Color4B textColor_;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineSize_ = 0;
    RefPtr<Texture> texture_;
    RefPtr<Texture> outline_;
};

}  // namespace engine::ui
