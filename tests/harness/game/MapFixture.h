#pragma once

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/core/Vec2.h"

class LayerSelectLevel;

namespace engine {
class Node;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace engine

// A game with a save record of its own, on the level map.
class MapFixture : public GameTest {
protected:
    struct Record {
        int currentLevel = 1;
        int playTimes = 1;
        int lives = 5;
        int lastRecoverIndex = -1;
        long lastGetLifeTime = 0;
        unsigned long coins = 30;
        // "levels" entries: {level, stars}.
        std::vector<std::pair<int, int>> stars;
    };

    void TearDown() override;

    // Stores the record, launches the game and opens the map the way the title's play button
    // does; the map has entered when this returns.
    void openMap(const Record& record);
    // The same, with no record stored: a fresh install.
    void launchFresh();
    static std::string recordText(const Record& record);

    // The running map, or null when the running scene holds none.
    LayerSelectLevel* map() const;
    engine::Node* mapNode(const std::string& path) const;
    engine::ui::ImageView* levelItem(int level) const;
    engine::Node* infoNode(const std::string& path) const;
    bool infoShown() const;

    // The world point at the centre of a node.
    static engine::Vec2 centreOf(const engine::Node* node);
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    void tapLevel(int level);
    void drag(engine::Vec2 from, engine::Vec2 to);
    // Lets the running page turn or slide end.
    void settle() { stepSeconds(0.6f); }

    // The name of the sprite frame a sprite shows ("" when none).
    static std::string frameOf(const engine::Sprite* sprite);
    std::size_t clicks();
};
