#pragma once

#include "engine/scene/Scene.h"
#include "game/MapFixture.h"
#include "play/LayerBubbleBase.h"

// A game on the level map that starts levels and looks at the one being played.
class LevelFixture : public MapFixture {
protected:
    // The play layer of the running scene, null when no level is being played.
    LayerBubbleBase* playLayer() const {
        engine::Scene* scene = runningScene();
        if (!scene || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<LayerBubbleBase*>(scene->getChildren().front());
    }
};
