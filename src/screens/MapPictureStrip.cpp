/*
 * Keeps a sliding window of page pictures loaded around the page on screen. The map calls
 * showAround with the two ends of a turn; it loads the pages in reach, unloads the rest and then
 * hides scenes left without a picture. The picture table is the shared state: a non-null entry
 * means the page is loaded, while the node itself belongs to its scene node.
 */
#include "screens/MapPictureStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resource/TextureCache.h"
#include "engine/ui/ImageView.h"

namespace {

// The page on screen is centred; a window wider than the design shows its neighbours too.
constexpr float kDesignWidth = 640.0f;

// Page indexes run 1..30 over the whole strip; a scene's pages are 1..3 within it.
int sceneOf(int pageIndex) {
    // Page index 7 gives 6 / 3 + 1 = scene 3, and pageOf gives 6 % 3 + 1 = page 1.
    return (pageIndex - 1) / MapPosition::PAGES_PER_SCENE + 1;
}

int pageOf(int pageIndex) {
    return (pageIndex - 1) % MapPosition::PAGES_PER_SCENE + 1;
}

}  // namespace

MapPictureStrip::MapPictureStrip(const std::array<engine::Node*, MapPosition::SCENE_COUNT>& scenes,
                                 float visibleWidth)
    : m_scenes(scenes) {
    const float beyond = std::max(0.0f, (visibleWidth - kDesignWidth) / 2);
    // At least one neighbour is kept on either side, plus the pages a wide window uncovers. A
    // width of 640 gives 1; 1386 leaves 373 points beyond the design on each side, which rounds up
    // to one page and gives 2.
    m_reach = 1 + static_cast<int>(std::ceil(beyond / PAGE_WIDTH));
}

MapPictureStrip::~MapPictureStrip() {
    // The pictures go with the map's nodes; only the cache's hold on their pixels is ours.
    for (int pageIndex = 1; pageIndex <= MapPosition::PAGE_COUNT; ++pageIndex) {
        if (isPageLoaded(pageIndex)) {
            engine::TextureCache::getInstance().removeTextureForKey(
                picturePath(sceneOf(pageIndex), pageOf(pageIndex)));
        }
    }
}

std::string MapPictureStrip::picturePath(int scene, int page) {
    return engine::format("imgs/map/map_scene%d_%d.jpg", scene, page);
}

void MapPictureStrip::showAround(int fromPage, int toPage) {
    // The range may run past the strip's ends, as page 1 gives a first of 0; the loop over 1..30
    // cuts it. A turn from 3 to 4 with a reach of 1 keeps pages 2 to 5, so both ends stay loaded
    // while the strip moves.
    const int first = std::min(fromPage, toPage) - m_reach;
    const int last = std::max(fromPage, toPage) + m_reach;
    for (int page = 1; page <= MapPosition::PAGE_COUNT; ++page) {
        if (page >= first && page <= last) {
            load(page);
        } else {
            unload(page);
        }
    }
    for (int scene = 1; scene <= MapPosition::SCENE_COUNT; ++scene) {
        engine::Node* picture = m_scenes[scene - 1];
        if (!picture) {
            continue;
        }
        const int firstPage = (scene - 1) * MapPosition::PAGES_PER_SCENE + 1;
        bool near = false;
        for (int page = firstPage; page < firstPage + MapPosition::PAGES_PER_SCENE; ++page) {
            near |= isPageLoaded(page);
        }
        picture->setVisible(near);
    }
}

bool MapPictureStrip::isPageLoaded(int pageIndex) const {
    return pageIndex >= 1 && pageIndex <= MapPosition::PAGE_COUNT &&
           m_pictures[pageIndex - 1] != nullptr;
}

void MapPictureStrip::load(int pageIndex) {
    const int scene = sceneOf(pageIndex);
    const int page = pageOf(pageIndex);
    engine::Node* parent = m_scenes[scene - 1];
    // A page already loaded keeps its node, so overlapping windows neither reload nor double a
    // picture.
    if (!parent || m_pictures[pageIndex - 1]) {
        return;
    }
    auto* picture =
        engine::ui::ImageView::create(picturePath(scene, page), engine::ui::TextureResType::LOCAL);
    picture->setAnchorPoint({0, 0});
    picture->setPosition((page - 1) * PAGE_WIDTH, 0);
    // Order -1 draws the picture behind the scene's children of order 0 and above.
    parent->addChild(picture, -1, engine::format("Image_page%d", page));
    m_pictures[pageIndex - 1] = picture;
}

void MapPictureStrip::unload(int pageIndex) {
    engine::ui::ImageView* picture = m_pictures[pageIndex - 1];
    if (!picture) {
        return;
    }
    // The name is copied first because removing the picture from its parent may destroy it, and
    // the cache key is still needed afterwards.
    const std::string name = picture->getTextureName();
    picture->removeFromParent();
    m_pictures[pageIndex - 1] = nullptr;
    engine::TextureCache::getInstance().removeTextureForKey(name);
}
