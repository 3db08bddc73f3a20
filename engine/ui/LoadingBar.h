#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A progress bar: draws the percent part of its picture, from the left (LEFT) or from the
// right (RIGHT). The size follows the picture unless ignoreContentAdaptWithSize(false).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percent = 0.0f);
    static LoadingBar* create(const std::string& texture, TextureResType type,
                              float percent = 0.0f);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return image_.getName(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

protected:
    LoadingBar() = default;
    std::optional<Size> getPictureSize() const override { return image_.getSize(); }

private:
    WidgetImage image_;
    float percent_ = 0.0f;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
