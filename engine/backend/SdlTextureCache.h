#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/backend/SoftwareTurn.h"
#include "engine/core/Color.h"

namespace engine {

class Texture;

// The SDL textures an SdlRenderer draws with: one per engine texture, uploaded on first use and
// released once unused for a while. Drawing in software, textures are kept in the output's own
// channel order (without alpha when every texel is opaque), which SDL copies with its fast
// blitters, and a part of a texture drawn the same way (size, tint, opacity, turn) for several
// frames running gets a picture of its own with that look baked in: scaled smoothly, tinted,
// turned as SDL turns a copy, so that SDL copies it as it is, upright. A look that keeps
// changing (a fade, a swelling title, a turning wheel) is left to SDL's per-copy modulation,
// scaling and turning.
class SdlTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
        bool opaque = false;
        int width = 0;
        int height = 0;
        // The texture's state as last set, so that calls changing nothing are skipped.
        Color4B modulation{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
        // A turned look's picture: where its top left lies from the top left of the upright
        // rectangle it is drawn for, in pixels.
        SDL_Point offset{0, 0};
        // The frame a derived picture was made in.
        std::uint64_t madeFrame = 0;
    };
    // How a part of a texture is drawn.
    struct Look {
        SDL_Rect part;      // texture pixels
        int width, height;  // drawn size in pixels, before the turn
        Color4B modulation;
        double angle = 0.0;     // degrees clockwise about the centre
        bool mirrored = false;  // flipped upside down before the turn
        bool turned() const { return angle != 0.0 || mirrored; }
        bool operator==(const Look& o) const {
            return part.x == o.part.x && part.y == o.part.y && part.w == o.part.w &&
                   part.h == o.part.h && width == o.width && height == o.height &&
                   modulation == o.modulation && angle == o.angle && mirrored == o.mirrored;
        }
    };

    static constexpr Color4B kPlain{255, 255, 255, 255};
    // A look is made into a picture once asked for in this many frames running; an animation
    // changes its look sooner and is not worth the making.
    static constexpr int kFramesBeforeMaking = 8;

    // `outputFormat`: the pixel format a software renderer draws into; 0 leaves texture formats
    // to SDL and makes no derived pictures. `framesBeforeMaking` 1 makes every look a picture at
    // once (for a single picture such as a screenshot, drawn as the window shows it settled).
    SdlTextureCache(SDL_Renderer* renderer, std::uint32_t outputFormat,
                    int framesBeforeMaking = kFramesBeforeMaking);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Counts the frames that lastUsedFrame and "frames running" refer to.
    void beginFrame();
    // Null (logged once) when the texture cannot be uploaded.
    Entry* get(const Texture& texture);
    // The picture of `look`, made once that look has been asked for in several frames running;
    // null until then (`pending` set) or when it will not be made (too large, no pixels).
    Entry* derived(const Texture& texture, const Entry& base, const Look& look,
                   bool* pending = nullptr);
    // The part scaled to a drawn size (nearest texels), made at once: a copy of it lands the
    // same however a clip cuts it, where SDL's own scaled copy would start at other texels. It
    // is kept while it is used, so that a size that comes back (a hint's hand pulsing to and
    // fro, a picture held at one size) is scaled once. Null when it cannot be made.
    Entry* scaledNow(const Texture& texture, const Entry& base, const SDL_Rect& part, int width,
                     int height);
    // The part in a turned look (not mirrored only), made at once: turned smoothly as SDL turns
    // a blended copy, texel for texel, but without the surfaces SDL makes for each copy. Every
    // copy turned alike shares it (a row of aim dots, a cannon swept back over the same angles)
    // while it is used; its offset set. Null for a whole number of quarter turns or when it
    // cannot be made.
    Entry* turnedNow(const Texture& texture, const Look& look);
    // Brings the texture's modulation, blend mode (none for an opaque texture drawn opaque) and
    // scale mode to what a copy needs.
    void prepare(Entry& entry, Color4B modulation, SDL_ScaleMode scaleMode);
    // Whether a derived picture was made in this frame.
    bool isNew(const Entry& entry) const { return entry.madeFrame == frame_; }
    // Releases what was not used in the last `frames` frames.
    void evictUnused(std::uint64_t frames);

    std::size_t getTextureCount() const { return textures_.size(); }
    std::size_t getDerivedCount() const { return derived_.size(); }
    std::size_t getTurnCount() const { return turns_.size(); }
    std::size_t getScaledCount() const { return scaled_.size(); }

private:
    struct Key {
        std::uint64_t texture;
        Look look;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // A look asked for but not made yet: the last frame it was asked in, and in how many
    // frames running.
    struct Candidate {
        std::uint64_t lastFrame = 0;
        int frames = 0;
    };

    static std::size_t pixelsAtMost(const Look& look);
    SDL_Texture* upload(SDL_Surface* surface, bool opaque);
    // The part as a look draws it before any turn (owned by the caller); null when it cannot
    // be made.
    SDL_Surface* flatten(SDL_Surface* surface, const Look& look, bool opaque) const;
    // A turned look's picture gets its offset.
    SDL_Texture* make(SDL_Surface* surface, const Look& look, bool opaque, SDL_Point& offset);
    void adopt(Entry& entry, SDL_Texture* texture, bool opaque, int width, int height);

    SDL_Renderer* renderer_;
    std::uint32_t opaqueFormat_ = 0;
    std::uint32_t alphaFormat_ = 0;
    int framesBeforeMaking_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::uint64_t, Entry> textures_;
    std::unordered_map<Key, Entry, KeyHash> derived_;
    std::unordered_map<Key, Candidate, KeyHash> candidates_;
    std::unordered_map<Key, Entry, KeyHash> scaled_;
    std::size_t scaledPixels_ = 0;
    // The looks turned at once, by their upright look (mirrored or not) and their turn.
    struct TurnKey {
        Key upright;
        SmoothTurn turn;
        bool operator==(const TurnKey&) const = default;
    };
    struct TurnKeyHash {
        std::size_t operator()(const TurnKey& key) const;
    };
    std::unordered_map<TurnKey, Entry, TurnKeyHash> turns_;
    std::size_t turnPixels_ = 0;
    // The flat pictures that looks turned for the frame start from, by their upright look.
    struct Flat {
        SDL_Surface* surface = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };
    std::unordered_map<Key, Flat, KeyHash> flats_;
    std::size_t derivedPixels_ = 0;
};

}  // namespace engine
