#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/resource/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

// Text drawn with a bitmap font. Anchor (0.5, 0.5). The content size is the widest line by
// the line height times the number of lines ("\n" breaks lines). Glyphs missing from the font
// are skipped. A missing font gives an empty, zero-sized label.
class BitmapLabel : public Node {
public:
    enum class Alignment { LEFT, CENTER, RIGHT };

    static BitmapLabel* create(const std::string& text, const std::string& fntFile);
    static BitmapLabel* create();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    BitmapFont* getFont() const { return font_.get(); }
    // How lines shorter than the widest sit in the content box.
    void setAlignment(Alignment alignment);
    Alignment getAlignment() const { return alignment_; }

    // One placed glyph, in the label's own space (y up).
    struct PlacedGlyph {
        std::uint32_t codePoint;
        Rect quad;
        const BitmapFont::Glyph* glyph;
    };
    const std::vector<PlacedGlyph>& getPlacedGlyphs() const { return placed_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;
    // The placed glyphs, which may reach past the content box.
    Rect getDrawRect() const override;

protected:
    BitmapLabel();

private:
    void layout();

    std::string text_;
    std::string fntFile_;
    RefPtr<BitmapFont> font_;
    Alignment alignment_ = Alignment::LEFT;
    std::vector<PlacedGlyph> placed_;
};

}  // namespace engine
