#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A container widget (anchor (0, 0)): an optional solid colour and/or picture behind its
// children, and optional clipping of everything inside to its own rectangle. Disabling a
// panel disables every widget inside it.
class Panel : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Panel* create();

    void setBackGroundColorType(BackGroundColorType type) { setDrawn(colorType_, type); }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { setDrawn(bgColor_, color); }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { setDrawn(bgOpacity_, opacity); }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    // Stretched over the panel; an empty name removes it.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageName() const { return bgImage_.getName(); }

    // Children (and the panel's own drawing) only inside the panel's rectangle in the world.
    void setClippingEnabled(bool enabled) { setDrawn(clipping_, enabled); }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               std::uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

protected:
    Panel() = default;

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_;
    std::uint8_t bgOpacity_ = 255;
    WidgetImage bgImage_;
    bool clipping_ = false;
};

}  // namespace engine::ui
