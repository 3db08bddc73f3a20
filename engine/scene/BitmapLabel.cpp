/*
 * Turns a UTF-8 string into positioned glyph quads and draws them from the font's page textures. A
 * change of text, font or alignment ends in layout(), which rebuilds the whole glyph list and the
 * content size, so draw() and getDrawRect() only read the stored result. Quads are kept in label
 * space, and the node's transform and opacity come in at draw time. The stored glyph pointers come
 * from the current font, so the list must be rebuilt whenever the font changes.
 */
#include "engine/scene/BitmapLabel.h"

#include <algorithm>

#include "engine/scene/Renderer.h"

namespace engine {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i] and advances i; broken bytes give U+FFFD.
std::uint32_t nextCodePoint(const std::string& text, std::size_t& i) {
    // The lead byte is consumed before any check, so a caller's loop moves forward even on broken
    // text. The cast keeps bytes above 0x7F from turning negative where char is signed.
    auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80)
        return byte;
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return kReplacement;
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: cp
    // goes 0x2, 0x82, 0x20AC.
    std::uint32_t cp = byte & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size())
            return kReplacement;
        auto next = static_cast<unsigned char>(text[i]);
        // The offending byte is not consumed, so C3 41 gives U+FFFD and then a normal 'A'.
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

BitmapLabel::BitmapLabel() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

BitmapLabel* BitmapLabel::create() {
    return initAndAutorelease(new BitmapLabel());
}

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    BitmapLabel* label = create();
    if (!label)
        return nullptr;
    // Set directly, not through setString(), so that the text is laid out once, with the font in
    // place.
    label->text_ = text;
    label->setFntFile(fntFile);
    return label;
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void BitmapLabel::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = fntFile.empty() ? nullptr : BitmapFont::getOrLoad(fntFile);
    layout();
}

void BitmapLabel::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    layout();
}

Rect BitmapLabel::getDrawRect() const {
    // Node::visit() skips draw() when this rectangle is out of view, so glyphs that stick out of
    // the content box have to count.
    Rect bounds = Node::getDrawRect();
    for (const PlacedGlyph& glyph : placed_) bounds = bounds.unionWithRect(glyph.quad);
    return bounds;
}

void BitmapLabel::layout() {
    // Needed even though setContentSize() reports changes too: a new text of the same size would
    // otherwise not be redrawn.
    pictureChanged();
    placed_.clear();
    if (!font_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    struct Line {
        std::size_t firstGlyph;
        float width;
    };
    // Starting with one line keeps lines.back() valid. A trailing newline adds an empty line,
    // which counts in the height.
    std::vector<Line> lines{{0, 0}};
    float pen = 0;
    std::uint32_t previous = 0;
    const float lineHeight = font_->getLineHeight();
    for (std::size_t i = 0; i < text_.size();) {
        std::uint32_t cp = nextCodePoint(text_, i);
        if (cp == '\n') {
            lines.push_back({placed_.size(), 0});
            pen = 0;
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* glyph = font_->getGlyph(cp);
        if (!glyph)
            continue;  // not in the font: skipped
        if (previous)
            pen += font_->getKerning(previous, cp);
        // With line height 20 and yOffset 3, a glyph on the second line gets top -23, and 17 once
        // lifted by the height of 40.
        const float top = -static_cast<float>(lines.size() - 1) * lineHeight - glyph->yOffset;
        placed_.push_back({cp,
                           Rect(pen + glyph->xOffset, top - glyph->rect.size.height,
                                glyph->rect.size.width, glyph->rect.size.height),
                           glyph});
        pen += glyph->xAdvance;
        lines.back().width = pen;
        previous = cp;
    }
    float width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    const float height = lineHeight * static_cast<float>(lines.size());
    // Glyph tops were measured down from y = 0; lift them so the box starts at the origin.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstGlyph : placed_.size();
        const float spare = width - lines[l].width;
        const float shift = alignment_ == Alignment::LEFT     ? 0
                            : alignment_ == Alignment::CENTER ? spare / 2
                                                              : spare;
        for (std::size_t g = lines[l].firstGlyph; g < end; ++g) {
            placed_[g].quad.origin += Vec2(shift, height);
        }
    }
    setContentSize(Size(width, height));
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                       std::uint8_t opacity) {
    if (!font_)
        return;
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    for (const PlacedGlyph& placed : placed_) {
        Texture* page = font_->getPageTexture(placed.glyph->page);
        if (!page || placed.quad.size.width <= 0 || placed.quad.size.height <= 0)
            continue;
        const Rect& q = placed.quad;
        std::array<Vec2, 4> corners{
            nodeToWorld.apply({q.getMinX(), q.getMinY()}),
            nodeToWorld.apply({q.getMaxX(), q.getMinY()}),
            nodeToWorld.apply({q.getMaxX(), q.getMaxY()}),
            nodeToWorld.apply({q.getMinX(), q.getMaxY()}),
        };
        renderer.drawTexturedQuad(*page, placed.glyph->rect, corners, color);
    }
}

}  // namespace engine
