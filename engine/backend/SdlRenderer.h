#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws world-space quads with SDL_RenderGeometry on any SDL renderer (window or software).
// Design points map to pixels with the fixed-height policy: scale = pixel height / design
// height, y flipped so that y = 0 is the bottom row. The visible width simply follows the
// output, so a wider window shows more of the world to the right of the visible origin.
class SdlRenderer : public Renderer {
public:
    // Uploaded textures nobody drew for this many frames are released.
    static constexpr std::uint64_t kDefaultEvictAfterFrames = 300;

    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned; must outlive this object
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame on an output of the given pixel size. Drops any clip left from before.
    void beginFrame(int pixelWidth, int pixelHeight, Vec2 visibleOrigin = {},
                    float designHeight = 1136.0f);
    // Ends the frame and releases textures that went unused for too long.
    void endFrame();

    void drawTexturedQuad(const Texture& texture, const Rect& source,
                          const std::array<Vec2, 4>& corners, Color4B color) override;
    void drawColoredQuad(const std::array<Vec2, 4>& corners, Color4B color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    Vec2 toPixels(Vec2 world) const;
    float getScale() const { return scale_; }
    std::size_t getCachedTextureCount() const { return cache_.size(); }
    void setEvictAfterFrames(std::uint64_t frames) { evictAfterFrames_ = frames; }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };

    SDL_Texture* textureFor(const Texture& texture);
    void applyClip();
    void drawQuad(SDL_Texture* texture, const std::array<Vec2, 4>& corners,
                  const std::array<Vec2, 4>& texCoords, Color4B color);

    SDL_Renderer* renderer_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    Vec2 origin_;
    float scale_ = 1.0f;
    std::uint64_t frame_ = 0;
    std::uint64_t evictAfterFrames_ = kDefaultEvictAfterFrames;
    std::unordered_map<std::uint64_t, CachedTexture> cache_;
    std::vector<Rect> clips_;  // world rects, each already intersected with its parent
};

}  // namespace engine
