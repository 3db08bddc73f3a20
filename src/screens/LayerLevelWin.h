#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
class Timeline;
}  // namespace engine

// The level completed dialog over the board: the level number, the score counted up from 0,
// the earned stars lit one after another, the running dog, and Continue, which goes back to the
// map on the next level with its info panel open. The play layer adds it as its own child.
class LayerLevelWin : public engine::Layer {
public:
    static constexpr const char* kLayout = "BubbleWinLayer.csb";
    static constexpr const char* kStarOff = "ui_item_star_gray.png";
    static constexpr const char* kStarOn = "ui_item_star.png";
    static constexpr int kMaxStars = 3;

    static LayerLevelWin* create();
    bool init() override;

    void initLayout();
    void loadLoading();
    // Lights the star with this number (1 to 3) with a double pulse.
    void showStar(int star);
    void nextLevelButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    LayerLevelWin() = default;

private:
    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_popup = nullptr;
    engine::Timeline* m_timeline = nullptr;
    engine::Sprite* m_dogRun = nullptr;
    engine::Node* m_loading = nullptr;
    // Continue has been pressed: the one scene change is on its way.
    bool m_leaving = false;
};
