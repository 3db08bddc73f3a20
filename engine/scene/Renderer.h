#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

class Texture;

// What nodes draw into. Points are in world space (design points, origin lower left, y up);
// the back end maps them to its pixels. Nodes never know which back end draws them.
class Renderer {
public:
    virtual ~Renderer() = default;

    // The director calls these around each frame it draws (a window clears before and shows the
    // picture after); frames in which nothing changed are neither begun nor ended.
    virtual void beginDrawing() {}
    virtual void endDrawing() {}

    // Whether the output keeps what was drawn until it is drawn over (a picture in memory, a
    // window drawn in software), so that a frame may draw only where the picture changed.
    virtual bool keepsFrames() const { return false; }
    // Such a frame instead of beginDrawing(): it draws only inside these world rectangles,
    // keeping the last frame everywhere else; the director then draws the scene once for each,
    // after beginArea(i) has cleared it and clipped everything to it, and ends with
    // endDrawing(), which shows only those rectangles.
    virtual void beginDamagedDrawing(const std::vector<Rect>& worldRects) {
        (void)worldRects;
        beginDrawing();
    }
    virtual void beginArea(std::size_t index) { (void)index; }

    // False when nothing inside these world bounds can reach the output (outside the visible
    // area or the clip): nodes there are not drawn.
    virtual bool mayShow(const Rect& worldBounds) const {
        (void)worldBounds;
        return true;
    }

    // corners: the quad's lower left, lower right, upper right and upper left corners.
    // source: the texture rectangle in pixels (origin top left) mapped onto the quad, so that
    // source's top left lands on the upper left corner (and its bottom left, bottom right and
    // top right on corners[0], [1] and [2]).
    // color: tint multiplied into the texels; color.a is the opacity.
    virtual void drawTexturedQuad(const Texture& texture, const Rect& source,
                                  const std::array<Vec2, 4>& corners, Color4B color) = 0;
    virtual void drawColoredQuad(const std::array<Vec2, 4>& corners, Color4B color) = 0;

    // Clipping to axis-aligned world rectangles; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace engine
