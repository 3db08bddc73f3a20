#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A pressable picture with an optional title. It shows its pressed picture while a touch that
// began on it is held inside, its disabled picture when disabled, and a dimmed look when not
// bright; a missing pressed or disabled picture falls back to a tinted normal one. The size
// follows the normal picture unless ignoreContentAdaptWithSize(false) keeps a set size.
class Button : public Widget {
public:
    enum class Look { NORMAL, PRESSED, DIMMED, DISABLED };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // The title is created on first use, centred on the button.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Null until a title property is set.
    Text* getTitleRenderer() const { return title_.get(); }

    void setContentSize(const Size& size) override;

    // The look the button shows now, from enabled, bright and highlighted.
    Look getLook() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t opacity) override;
    // The picture and the title, which may be wider than the button.
    Rect getDrawRect() const override;

protected:
    Button() = default;
    std::optional<Size> getPictureSize() const override { return normal_.getSize(); }

private:
    Text* title();

    WidgetImage normal_;
    WidgetImage pressed_;
    WidgetImage disabled_;
    RefPtr<Text> title_;
    float titleFontSize_ = 20.0f;
};

}  // namespace engine::ui
