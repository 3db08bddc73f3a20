#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/scene/Renderer.h"

namespace harness {

// A Renderer that remembers every quad, for tests that check what a node tree draws.
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        const engine::Texture* texture;  // null for coloured quads
        std::uint64_t textureId;
        engine::Rect source;
        std::array<engine::Vec2, 4> corners;
        engine::Color4B color;
        // The axis-aligned bounds of the corners.
        engine::Rect bounds() const;
    };

    void drawTexturedQuad(const engine::Texture& texture, const engine::Rect& source,
                          const std::array<engine::Vec2, 4>& corners,
                          engine::Color4B color) override;
    void drawColoredQuad(const std::array<engine::Vec2, 4>& corners,
                         engine::Color4B color) override;
    void pushClip(const engine::Rect& worldRect) override { clips.push_back(worldRect); }
    void popClip() override { ++pops; }

    std::vector<Quad> quads;
    std::vector<engine::Rect> clips;
    int pops = 0;
};

}  // namespace harness
