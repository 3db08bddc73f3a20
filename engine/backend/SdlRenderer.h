#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/SdlTextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

// Draws world-space quads on any SDL renderer (window or software). Design points map to pixels
// with the fixed-height policy: scale = pixel height / design height, y flipped so that y = 0 is
// the bottom row. The visible width simply follows the output, so a wider window shows more of
// the world to the right of the visible origin.
//
// Each quad takes the cheapest way SDL has for it: a rectangle that is only placed, scaled,
// flipped or turned (a sprite) is one SDL_RenderCopyExF, a plain coloured rectangle one fill;
// only skewed quads and those cut at a fraction of a texel go out as SDL_RenderGeometry, and
// consecutive ones of the same texture are sent in one call. Drawing in software, sprites drawn
// within half a pixel of their texture's size are drawn at exactly that size on whole pixels,
// which SDL copies without scaling; a look that stays the same, turned or not, gets a picture of
// its own (see SdlTextureCache); a size that keeps changing is scaled with nearest sampling into
// a picture for the frame and copied from it (a clip cuts that copy at the same texels as the
// whole), while pictures that keep turning are turned smoothly by SDL on every copy.
//
// Drawing in software for frames (a window, a picture in memory), the output keeps the last
// frame, so a frame may draw only where the picture changed: each damaged rectangle is cleared
// and drawn clipped to it (everything outside it culled), and a window shows only those
// rectangles (SDL_UpdateWindowSurfaceRects). An accelerated renderer draws whole frames.
class SdlRenderer : public Renderer {
public:
    // Uploaded textures nobody drew for this many frames are released.
    static constexpr std::uint64_t kDefaultEvictAfterFrames = 300;

    // How the quads of the frame went out.
    struct Stats {
        int copies = 0;         // SDL_RenderCopy(Ex)F
        int fills = 0;          // SDL_RenderFillRectF
        int geometryCalls = 0;  // SDL_RenderGeometry
        int geometryQuads = 0;  // quads in those calls
        int derived = 0;        // copies from a derived picture
        int turned = 0;         // copies turned or mirrored as drawn (by SDL, or turned anew)
    };

    // What the output is for.
    enum class Output {
        Frames,   // a window: frame after frame
        Picture,  // one picture drawn once (a screenshot): drawn as the window shows it settled
    };

    // `renderer` is not owned and must outlive this object. `outputFormat` is the pixel format
    // of what a software renderer draws into (the window surface, a screenshot's surface); 0
    // leaves texture formats to SDL.
    explicit SdlRenderer(SDL_Renderer* renderer, std::uint32_t outputFormat = 0,
                         Output output = Output::Frames);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The output the director's frames draw into: its size in pixels, the world point at its
    // lower left corner and the design height it shows.
    void setOutput(int pixelWidth, int pixelHeight, Vec2 visibleOrigin, float designHeight);
    // A frame of the director: clears the output to black and begins; ends and presents.
    void beginDrawing() override;
    void endDrawing() override;
    bool keepsFrames() const override { return software_ && output_ == Output::Frames; }
    void beginDamagedDrawing(const std::vector<Rect>& worldRects) override;
    void beginArea(std::size_t index) override;
    // The pixel rectangles the frame drawn last drew (empty after a whole frame).
    const std::vector<SDL_Rect>& getDamagedPixels() const { return areas_; }

    // Starts a frame on an output of the given pixel size (what setOutput sets), without
    // clearing. Drops any clip left from before.
    void beginFrame(int pixelWidth, int pixelHeight, Vec2 visibleOrigin, float designHeight);
    // Sends what is batched, ends the frame and releases textures that went unused for too long.
    void endFrame();
    // Sends the batched geometry now (before reading pixels back).
    void flush();

    void drawTexturedQuad(const Texture& texture, const Rect& source,
                          const std::array<Vec2, 4>& corners, Color4B color) override;
    void drawColoredQuad(const std::array<Vec2, 4>& corners, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    bool mayShow(const Rect& worldBounds) const override;

    Vec2 toPixels(Vec2 world) const;
    float getScale() const { return scale_; }
    std::size_t getCachedTextureCount() const { return textures_.getTextureCount(); }
    std::size_t getDerivedPictureCount() const { return textures_.getDerivedCount(); }
    void setEvictAfterFrames(std::uint64_t frames) { evictAfterFrames_ = frames; }
    // Since the last beginFrame().
    const Stats& getFrameStats() const { return stats_; }

private:
    using Entry = SdlTextureCache::Entry;

    void applyClip();
    bool clippedAway() const;
    // Where a world rectangle lands on the output, grown to whole pixels and by a margin that
    // holds what smooth sampling spills beyond it, within the output.
    SDL_Rect pixelsCovering(const Rect& world) const;
    Rect worldOf(const SDL_Rect& pixels) const;
    // The rectangle of the frame's areas being drawn now; null in a whole frame.
    const SDL_Rect* currentArea() const;
    // Kept frames draw a copy again in the next frame while its look waits for a picture of its
    // own (it must be asked for in frames running), and once more when that picture was made in
    // a frame that drew the copy in part only (the rest still shows the look it replaces).
    void redrawWhenSettled(const Entry& from, const SDL_FRect& dst);
    // An area is cleared before the first thing drawn in it, unless that draws over all of it
    // as it is (the opaque background); `covered` in pixels, `overwrites`: without blending.
    void beforeDrawing(const SDL_FRect& covered, bool overwrites);
    void clearArea();
    void present();
    // False when the quad is no rectangle that a copy can draw.
    bool copy(const Texture& texture, Entry& entry, const Rect& source,
              const std::array<SDL_FPoint, 4>& pixels, Color4B color);
    // The picture to copy a part from at a drawn size and colour: a derived one when there is,
    // with `part` and `color` changed to fit it.
    Entry& pictureFor(const Texture& texture, Entry& entry, SDL_Rect& part, int width, int height,
                      Color4B& color);
    // The picture of a turned or mirrored look that holds, with the turn and the whole look
    // baked in (see SdlTextureCache); null while there is none.
    Entry* turnedPicture(const Texture& texture, const Entry& entry, const SDL_Rect& part,
                         int width, int height, Color4B color, double angle, bool mirrored);
    // A part of `from` scaled onto `dst` (pixels) as triangles.
    void addScaledGeometry(Entry& from, const SDL_Rect& src, const SDL_FRect& dst, Color4B color);
    bool fill(const std::array<SDL_FPoint, 4>& pixels, Color4B color);
    // `entry` null: a coloured quad.
    void addGeometry(Entry* entry, const std::array<SDL_FPoint, 4>& pixels,
                     const std::array<SDL_FPoint, 4>& texCoords, Color4B color);

    SDL_Renderer* renderer_;
    Output output_;
    bool software_ = false;
    SdlTextureCache textures_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    Vec2 origin_;
    float scale_ = 1.0f;
    float designHeight_ = 0.0f;
    std::uint64_t evictAfterFrames_ = kDefaultEvictAfterFrames;
    std::vector<Rect> clips_;  // world rects, each already intersected with its parent
    bool clipEmpty_ = false;   // the clip in force lets nothing through
    Stats stats_;
    // A damaged frame's areas in pixels, and the one being drawn (-1: none yet).
    std::vector<SDL_Rect> areas_;
    int area_ = -1;
    bool areaUncleared_ = false;
    // The look of the copy being drawn waits for a picture of its own.
    bool lookPending_ = false;

    // Geometry waiting to go out in one call.
    Entry* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int batchQuads_ = 0;
};

}  // namespace engine
