#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// The widget form of a bitmap-font label; the size follows the text.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return label_->getFntFile(); }
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setColor(const Color3B& color) override;
    // The label that lays the glyphs out.
    const BitmapLabel* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;
    Rect getDrawRect() const override { return label_->getDrawRect(); }

protected:
    TextBMFont() = default;

private:
    // Not a child: the label is drawn in our place, so the widget's children stay the layout's.
    RefPtr<BitmapLabel> label_;
};

}  // namespace engine::ui
