/*
 * Records the quads a node tree draws, in drawing order and without drawing them, so tests can
 * inspect corners, colours and textures afterwards.
 */
#include "engine/RecordingRenderer.h"

#include <algorithm>

#include "engine/resource/Texture.h"

namespace harness {

// Starts from the first corner and widens over all four, so their order does not matter and a
// rotated quad gives its enclosing box.
engine::Rect RecordingRenderer::Quad::bounds() const {
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void RecordingRenderer::drawTexturedQuad(const engine::Texture& texture, const engine::Rect& source,
                                         const std::array<engine::Vec2, 4>& corners,
                                         engine::Color4B color) {
    // The pointer does not keep the texture alive; the id is a copy and stays readable.
    quads.push_back({&texture, texture.getUniqueId(), source, corners, color});
}

void RecordingRenderer::drawColoredQuad(const std::array<engine::Vec2, 4>& corners,
                                        engine::Color4B color) {
    // Null and 0 mark a quad without a texture.
    quads.push_back({nullptr, 0, engine::Rect(), corners, color});
}

}  // namespace harness
