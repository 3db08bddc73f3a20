#include "engine/backend/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resource/Texture.h"

namespace engine {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, cached] : cache_) {
        if (cached.texture)
            SDL_DestroyTexture(cached.texture);
    }
}

void SdlRenderer::beginFrame(int pixelWidth, int pixelHeight, Vec2 visibleOrigin,
                             float designHeight) {
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    origin_ = visibleOrigin;
    scale_ = designHeight > 0.0f ? static_cast<float>(pixelHeight) / designHeight : 1.0f;
    ++frame_;
    clips_.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    clips_.clear();
    applyClip();
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsedFrame >= evictAfterFrames_) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

Vec2 SdlRenderer::toPixels(Vec2 world) const {
    return {(world.x - origin_.x) * scale_,
            static_cast<float>(pixelHeight_) - (world.y - origin_.y) * scale_};
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto found = cache_.find(texture.getUniqueId());
    if (found != cache_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.texture;
    }
    SDL_Texture* uploaded = nullptr;
    if (texture.getSurface()) {
        uploaded = SDL_CreateTextureFromSurface(renderer_, texture.getSurface());
    }
    if (uploaded) {
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    } else {
        // Remembered as a failure so that a broken texture is logged once, not every frame.
        log("RENDER: cannot upload texture \"%s\": %s", texture.getName().c_str(), SDL_GetError());
    }
    cache_[texture.getUniqueId()] = CachedTexture{uploaded, frame_};
    return uploaded;
}

void SdlRenderer::drawQuad(SDL_Texture* texture, const std::array<Vec2, 4>& corners,
                           const std::array<Vec2, 4>& texCoords, Color4B color) {
    if (color.a == 0)
        return;
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0)) {
        return;
    }
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < 4; ++i) {
        Vec2 p = toPixels(corners[i]);
        vertices[i].position = SDL_FPoint{p.x, p.y};
        vertices[i].color = SDL_Color{color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = SDL_FPoint{texCoords[i].x, texCoords[i].y};
    }
    // SDL's software renderer turns a pair of triangles that forms an axis-aligned rectangle
    // into a rectangle copy, and gets the texture wrong when the quad is turned a quarter
    // (texture axes swapped). A fan around the centre is never taken for a rectangle.
    const bool quarterTurned = std::fabs(vertices[0].position.x - vertices[1].position.x) < 0.01f &&
                               std::fabs(vertices[1].position.y - vertices[2].position.y) < 0.01f;
    if (!quarterTurned) {
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        if (SDL_RenderGeometry(renderer_, texture, vertices.data(), 4, kIndices, 6) != 0) {
            log("RENDER: geometry failed: %s", SDL_GetError());
        }
        return;
    }
    std::array<SDL_Vertex, 5> fan{vertices[0], vertices[1], vertices[2], vertices[3], {}};
    fan[4].color = vertices[0].color;
    for (std::size_t i = 0; i < 4; ++i) {
        fan[4].position.x += vertices[i].position.x / 4;
        fan[4].position.y += vertices[i].position.y / 4;
        fan[4].tex_coord.x += vertices[i].tex_coord.x / 4;
        fan[4].tex_coord.y += vertices[i].tex_coord.y / 4;
    }
    static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    if (SDL_RenderGeometry(renderer_, texture, fan.data(), 5, kFan, 12) != 0) {
        log("RENDER: geometry failed: %s", SDL_GetError());
    }
}

void SdlRenderer::drawTexturedQuad(const Texture& texture, const Rect& source,
                                   const std::array<Vec2, 4>& corners, Color4B color) {
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    if (w <= 0 || h <= 0)
        return;
    SDL_Texture* uploaded = textureFor(texture);
    if (!uploaded)
        return;
    const float u0 = source.getMinX() / w;
    const float u1 = source.getMaxX() / w;
    const float vTop = source.getMinY() / h;
    const float vBottom = source.getMaxY() / h;
    drawQuad(uploaded, corners,
             {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}}, color);
}

void SdlRenderer::drawColoredQuad(const std::array<Vec2, 4>& corners, Color4B color) {
    drawQuad(nullptr, corners, {}, color);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    clips_.push_back(clips_.empty() ? worldRect : clips_.back().intersection(worldRect));
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("RENDER: popClip without pushClip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& clip = clips_.back();
    if (clip.size.width <= 0 || clip.size.height <= 0)
        return;  // drawQuad skips everything
    Vec2 topLeft = toPixels({clip.getMinX(), clip.getMaxY()});
    Vec2 bottomRight = toPixels({clip.getMaxX(), clip.getMinY()});
    int x0 = static_cast<int>(std::lround(topLeft.x));
    int y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x));
    int y1 = static_cast<int>(std::lround(bottomRight.y));
    SDL_Rect pixels{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

}  // namespace engine
