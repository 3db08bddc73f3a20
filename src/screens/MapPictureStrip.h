#pragma once

#include <array>
#include <string>

#include "screens/MapPosition.h"

namespace engine {
class Node;
namespace ui {
class ImageView;
}
}  // namespace engine

// The pictures behind the level map. Each scene picture is three page-wide JPEGs; decoded they
// take 3.3 MiB a page, so only the pages on screen and one on either side are kept, and the
// scene pictures that have none of them are hidden (nothing of theirs is in sight). Every
// scene picture within reach of the screen is shown, whatever the layout said. The map that
// goes takes its pages out of the texture cache with it, so a long session that passes many
// scenes does not keep all their pictures.
class MapPictureStrip {
public:
    static constexpr float PAGE_WIDTH = 768.0f;

    // `scenes[s - 1]` is the node of scene picture s (null for one the layout lacks).
    // `visibleWidth` decides how many neighbouring pages a wide window shows.
    MapPictureStrip(const std::array<engine::Node*, MapPosition::SCENE_COUNT>& scenes,
                    float visibleWidth);
    ~MapPictureStrip();
    MapPictureStrip(const MapPictureStrip&) = delete;
    MapPictureStrip& operator=(const MapPictureStrip&) = delete;

    // Keeps the pictures of the pages from..to (page indexes 1..30, either order) and their
    // neighbours; drops the others.
    void showAround(int fromPage, int toPage);
    bool isPageLoaded(int pageIndex) const;
    // The picture of one page: "imgs/map/map_scene<scene>_<page>.jpg".
    static std::string picturePath(int scene, int page);

private:
    void load(int pageIndex);
    void unload(int pageIndex);

    std::array<engine::Node*, MapPosition::SCENE_COUNT> m_scenes;
    std::array<engine::ui::ImageView*, MapPosition::PAGE_COUNT> m_pictures{};
    int m_reach = 1;
};
