#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/resource/Texture.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Renderer.h"

// What the widget tests draw into: every call in order, so a test can check which picture,
// which part of it, where and in which colour a widget drew.
class RecordingRenderer : public engine::Renderer {
public:
    struct Call {
        enum class Kind { Textured, Colored, PushClip, PopClip } kind;
        std::string texture;  // texture name for textured quads
        engine::Rect source;
        std::array<engine::Vec2, 4> corners{};
        engine::Color4B color;
        engine::Rect clip;
    };

    void drawTexturedQuad(const engine::Texture& texture, const engine::Rect& source,
                          const std::array<engine::Vec2, 4>& corners,
                          engine::Color4B color) override {
        calls.push_back({Call::Kind::Textured, texture.getName(), source, corners, color, {}});
    }
    void drawColoredQuad(const std::array<engine::Vec2, 4>& corners,
                         engine::Color4B color) override {
        calls.push_back({Call::Kind::Colored, "", {}, corners, color, {}});
    }
    void pushClip(const engine::Rect& worldRect) override {
        calls.push_back({Call::Kind::PushClip, "", {}, {}, {}, worldRect});
    }
    void popClip() override { calls.push_back({Call::Kind::PopClip, "", {}, {}, {}, {}}); }

    std::vector<Call> textured() const {
        std::vector<Call> out;
        for (const auto& call : calls) {
            if (call.kind == Call::Kind::Textured)
                out.push_back(call);
        }
        return out;
    }

    std::vector<Call> calls;
};

// A plain texture of the given size registered in the texture cache under `name`, so widgets
// can load it as a LOCAL image without any file.
inline engine::Texture* registerTestTexture(const std::string& name, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    engine::Texture* texture = engine::Texture::createFromSurface(surface, name);
    engine::TextureCache::getInstance().addTexture(name, texture);
    return texture;
}
