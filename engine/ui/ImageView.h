#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// Shows one picture. By default the size follows the picture; after
// ignoreContentAdaptWithSize(false) the widget keeps its content size and stretches the picture.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture is logged by the caches and draws nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return image_.getName(); }
    bool hasTexture() const { return !image_.empty(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;

protected:
    ImageView() = default;
    std::optional<Size> getPictureSize() const override { return image_.getSize(); }

private:
    WidgetImage image_;
};

}  // namespace engine::ui
