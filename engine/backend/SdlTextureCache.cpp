/*
 * Keeps SDL textures for the engine's textures and, beside them, ready-made pictures of them
 * scaled, tinted or turned, so that a drawn look need not be worked out again. A frame counter is
 * the shared clock: beginFrame advances it, lookups stamp what they return with it, and
 * evictUnused compares against it. get supplies the uploaded base entry whose opacity scaledNow
 * and derived build on, while turnedNow works from the texture's surface alone. New textures pass
 * through adopt, which sets up the state that prepare later changes before a copy. Returned
 * entries belong to the cache, and eviction may destroy them, so they are to be used within the
 * frame.
 */
#include "engine/backend/SdlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/backend/SoftwareTurn.h"
#include "engine/core/Log.h"
#include "engine/resource/Texture.h"

namespace engine {

namespace {

// Derived pictures stop being made beyond this many pixels in all (16 MB); a whole screen of
// them at a small window's scale takes a fraction of it.
constexpr std::size_t kMaxDerivedPixels = 4u << 20;
// Room for the turns kept (a cannon swept to and fro by held keys takes some sixty).
constexpr std::size_t kMaxTurnPixels = 3u << 20;
// Room for the scaled copies kept (a hint's pulsing hand and growing circle take two thirds of
// it at the design size).
constexpr std::size_t kMaxScaledPixels = 3u << 20;

// While it lives, blits out of `surface` copy its texels as they are, tinted by `modulation`
// (no blending); the surface's own blend mode and modulation come back after.
class PlainBlits {
public:
    // The old state has to be read before it is overwritten, since the destructor puts it back.
    // The surface must be non-null and outlive this object.
    PlainBlits(SDL_Surface* surface, Color4B modulation) : surface_(surface) {
        SDL_GetSurfaceBlendMode(surface_, &blend_);
        SDL_GetSurfaceColorMod(surface_, &r_, &g_, &b_);
        SDL_GetSurfaceAlphaMod(surface_, &a_);
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(surface_, modulation.r, modulation.g, modulation.b);
        SDL_SetSurfaceAlphaMod(surface_, modulation.a);
    }
    ~PlainBlits() {
        SDL_SetSurfaceBlendMode(surface_, blend_);
        SDL_SetSurfaceColorMod(surface_, r_, g_, b_);
        SDL_SetSurfaceAlphaMod(surface_, a_);
    }
    // A copy would put the old state back a second time, possibly in the middle of someone else's
    // blits.
    PlainBlits(const PlainBlits&) = delete;
    PlainBlits& operator=(const PlainBlits&) = delete;

private:
    SDL_Surface* surface_;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
};

// Decides whether a texture can be drawn without blending. A format without an alpha mask is
// opaque at once. If the pixels cannot be locked the answer is false, which costs speed but still
// draws correctly, whereas a wrong true would lose transparency.
bool allOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask)
        return true;
    if (SDL_LockSurface(surface) != 0)
        return false;
    bool opaque = true;
    const Uint32 alpha = surface->format->Amask;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Rows are stepped by pitch in bytes, because a surface may pad its rows beyond width
        // times four.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w && opaque; ++x) opaque = (row[x] & alpha) == alpha;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// Pictures not used in the last `frames` frames go; then, while they take more than `room`
// pixels, the latest made (so that a sweep wider than the room still finds those it made first).
template <typename Map>
void evictKept(Map& kept, std::size_t& pixels, std::size_t room, std::uint64_t now,
               std::uint64_t frames) {
    // Destroys the texture and lowers the caller's running total, but leaves the map entry, which
    // the caller must erase itself.
    auto drop = [&pixels](const SdlTextureCache::Entry& entry) {
        SDL_DestroyTexture(entry.texture);
        pixels -= static_cast<std::size_t>(entry.width) * entry.height;
    };
    std::erase_if(kept, [&](const auto& k) {
        // Frames are unsigned, and the difference cannot wrap because entries are stamped with the
        // current counter, which only grows.
        const bool unused = now - k.second.lastUsedFrame >= frames;
        if (unused)
            drop(k.second);
        return unused;
    });
    if (pixels <= room)
        return;
    // Keys are copied out because the loop below erases from the map, which must not happen while
    // iterating over it.
    std::vector<std::pair<std::uint64_t, typename Map::key_type>> byAge;
    for (const auto& [key, entry] : kept) byAge.emplace_back(entry.madeFrame, key);
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // With room for 100 pixels and pictures of 60, 50 and 40 made in frames 1, 2 and 3, the total
    // is 150: frame 3's goes (110), then frame 2's (60), and frame 1's stays. Recent use does not
    // protect a picture here.
    for (std::size_t i = 0; i < byAge.size() && pixels > room; ++i) {
        drop(kept.at(byAge[i].second));
        kept.erase(byAge[i].second);
    }
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, std::uint32_t outputFormat,
                                 int framesBeforeMaking)
    : renderer_(renderer), framesBeforeMaking_(framesBeforeMaking) {
    // Both formats are set only for a 32-bit output whose masks SDL knows; otherwise they keep
    // their initial values, and a zero format makes derived and turnedNow return null.
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (outputFormat != 0 && SDL_PixelFormatEnumToMasks(outputFormat, &bpp, &r, &g, &b, &a) &&
        bpp == 32) {
        // The same colour layout is used with and without alpha, so copies need no channel
        // reordering. For red 0x00FF0000, green 0x0000FF00 and blue 0x000000FF, the bits left over
        // for alpha are 0xFF000000.
        opaqueFormat_ = SDL_MasksToPixelFormatEnum(32, r, g, b, 0);
        alphaFormat_ = SDL_MasksToPixelFormatEnum(32, r, g, b, ~(r | g | b));
    }
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures together
// with it. Only the uploaded textures can be null, as get keeps failures; the other maps receive
// an entry after its picture was made.
SdlTextureCache::~SdlTextureCache() {
    for (auto& [id, entry] : textures_) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, entry] : derived_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : scaled_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : turns_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, flat] : flats_) SDL_FreeSurface(flat.surface);
}

void SdlTextureCache::beginFrame() {
    ++frame_;
}

// Gives a scaled picture at once, without waiting for the look to hold as derived does. It is
// keyed with plain modulation, so one picture serves differently tinted copies of the same part
// and size. The room is not checked here: the total may exceed it until evictUnused trims it.
SdlTextureCache::Entry* SdlTextureCache::scaledNow(const Texture& texture, const Entry& base,
                                                   const SDL_Rect& part, int width, int height) {
    const Key key{texture.getUniqueId(), Look{part, width, height, kPlain}};
    if (auto found = scaled_.find(key); found != scaled_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    SDL_Surface* surface = texture.getSurface();
    if (!surface || width <= 0 || height <= 0)
        return nullptr;
    // A zero format means the output's layout is unknown, and the scaled picture then keeps the
    // source surface's own format.
    const Uint32 own = base.opaque ? opaqueFormat_ : alphaFormat_;
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, own ? own : surface->format->format);
    if (!scaled)
        return nullptr;
    // Without this, a blend mode left on the surface would mix its texels with the empty target
    // instead of copying their alpha.
    const PlainBlits untinted(surface, kPlain);
    SDL_Rect from = part;
    SDL_Texture* made = SDL_BlitScaled(surface, &from, scaled, nullptr) == 0
                            ? SDL_CreateTextureFromSurface(renderer_, scaled)
                            : nullptr;
    SDL_FreeSurface(scaled);
    if (!made)
        return nullptr;
    Entry& entry = scaled_[key];
    adopt(entry, made, base.opaque, width, height);
    // adopt stamps the last use only; evictKept needs the frame of making to choose what goes
    // first.
    entry.madeFrame = frame_;
    scaledPixels_ += static_cast<std::size_t>(width) * height;
    return &entry;
}

// Works in two stages: a flat picture of the look before its turn, then a turned texture made from
// it. As an angle changes, only the second stage is repeated. Null means that the turn could not
// be planned or a picture could not be made.
SdlTextureCache::Entry* SdlTextureCache::turnedNow(const Texture& texture, const Look& look) {
    const SmoothTurn turn = planSmoothTurn(look.width, look.height, look.angle);
    SDL_Surface* surface = texture.getSurface();
    if (!turn.valid || !surface || alphaFormat_ == 0)
        return nullptr;
    // The look before its turn is kept while it keeps turning, made once.
    Look upright = look;
    // Angle and mirroring are cleared for this key, so all turns of a look, mirrored or not, start
    // from one flat picture.
    upright.angle = 0.0;
    upright.mirrored = false;
    const Key flatKey{texture.getUniqueId(), upright};
    auto flat = flats_.find(flatKey);
    if (flat == flats_.end()) {
        SDL_Surface* made = flatten(surface, look, false);
        if (!made)
            return nullptr;
        flat = flats_.emplace(flatKey, Flat{made, frame_}).first;
    }
    // Stamped even when the turned picture is found below, so the flat one stays alive as long as
    // its turns are in use.
    flat->second.lastUsedFrame = frame_;
    // Mirroring is applied during the turn, so it must be part of the turned picture's key.
    upright.mirrored = look.mirrored;
    // The key holds the planned turn in whole numbers and not the angle, so angles that lead to
    // the same plan share a picture.
    const TurnKey key{Key{texture.getUniqueId(), upright}, turn};
    if (auto found = turns_.find(key); found != turns_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    const TurnedPicture turned = turnSmoothly(flat->second.surface, turn, look.mirrored);
    if (!turned.surface)
        return nullptr;
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, turned.surface);
    const int width = turned.surface->w, height = turned.surface->h;
    SDL_FreeSurface(turned.surface);
    if (!made)
        return nullptr;
    Entry& entry = turns_[key];
    adopt(entry, made, false, width, height);
    // A turned picture has a box of its own size, so the offset that came with it is kept beside
    // it.
    entry.offset = turned.offset;
    entry.madeFrame = frame_;
    turnPixels_ += static_cast<std::size_t>(width) * height;
    return &entry;
}

std::size_t SdlTextureCache::TurnKeyHash::operator()(const TurnKey& key) const {
    std::size_t h = KeyHash()(key.upright);
    const SmoothTurn& t = key.turn;
    // Multiplying before mixing in each value makes the order count, so swapped values, such as a
    // width and height, normally hash differently.
    for (int v : {t.isin, t.icos, t.x, t.y, t.w, t.h}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

std::size_t SdlTextureCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::uint64_t>()(key.texture);
    const Look& l = key.look;
    const Color4B& m = l.modulation;
    // Four 8-bit channels fit exactly into 32 bits, so different colours never give the same
    // number here.
    const int modulation = (m.r << 24) | (m.g << 16) | (m.b << 8) | m.a;
    for (int v : {l.part.x, l.part.y, l.part.w, l.part.h, l.width, l.height, modulation,
                  static_cast<int>(l.mirrored)}) {
        h = h * 1000003u ^ std::hash<int>()(v);
    }
    return h * 1000003u ^ std::hash<double>()(l.angle);
}

// Puts a texture and its entry in step. A null texture is accepted and recorded as a failure, with
// its size and last use but no SDL state.
void SdlTextureCache::adopt(Entry& entry, SDL_Texture* texture, bool opaque, int width,
                            int height) {
    entry.texture = texture;
    entry.lastUsedFrame = frame_;
    entry.opaque = opaque;
    entry.width = width;
    entry.height = height;
    if (!texture)
        return;
    entry.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(texture, entry.blend);
    // The scale mode is read back and not assumed, since SDL picks it at creation and prepare
    // skips changes that match the recorded one.
    SDL_GetTextureScaleMode(texture, &entry.scaleMode);
}

// Converted straight into the texture's own pixels, so that a large sheet is never held twice
// over on the way.
SDL_Texture* SdlTextureCache::upload(SDL_Surface* surface, bool opaque) {
    // Storing texels in the output's layout spares a conversion on each copy. Whenever that route
    // fails, the texture is created by SDL from the surface instead.
    const Uint32 format = opaque ? opaqueFormat_ : alphaFormat_;
    if (format == 0 || format == surface->format->format)
        return SDL_CreateTextureFromSurface(renderer_, surface);
    // Streaming access is required for SDL_LockTexture.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture)
            SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    const bool converted =
        SDL_LockSurface(surface) == 0 &&
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, format, pixels, pitch) == 0;
    SDL_UnlockSurface(surface);
    SDL_UnlockTexture(texture);
    if (!converted) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    return texture;
}

SdlTextureCache::Entry* SdlTextureCache::get(const Texture& texture) {
    auto found = textures_.find(texture.getUniqueId());
    if (found == textures_.end()) {
        Entry entry;
        SDL_Surface* surface = texture.getSurface();
        const bool opaque = surface && allOpaque(surface);
        adopt(entry, surface ? upload(surface, opaque) : nullptr, opaque, surface ? surface->w : 0,
              surface ? surface->h : 0);
        // Kept as a failure too, so that a broken texture is logged once, not every frame.
        if (!entry.texture) {
            log("RENDER: cannot upload texture \"%s\": %s", texture.getName().c_str(),
                SDL_GetError());
        }
        found = textures_.emplace(texture.getUniqueId(), entry).first;
    }
    // Failures are stamped too, so a broken texture that is still asked for stays recorded and is
    // tried again only after going unused long enough to be evicted.
    found->second.lastUsedFrame = frame_;
    return found->second.texture ? &found->second : nullptr;
}

// The part cut out with its modulation applied (a blit without blending copies the modulated
// texels, alpha included), then scaled smoothly to the drawn size: the picture a turn starts from.
SDL_Surface* SdlTextureCache::flatten(SDL_Surface* surface, const Look& look, bool opaque) const {
    const bool sameSize = look.width == look.part.w && look.height == look.part.h;
    const bool plain = sameSize && look.modulation == kPlain;
    // A copy that SDL turns itself it first cuts out as ARGB8888, unless it comes from a picture
    // of its own (scaled or tinted); a turned picture is made the same way.
    const Uint32 format =
        opaque ? opaqueFormat_
               : (look.turned() && plain ? Uint32{SDL_PIXELFORMAT_ARGB8888} : alphaFormat_);
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, look.part.w, look.part.h, 32, format);
    // SDL_SoftStretchLinear needs both surfaces in the same 32-bit format, hence the shared
    // format.
    SDL_Surface* sized =
        sameSize ? nullptr : SDL_CreateRGBSurfaceWithFormat(0, look.width, look.height, 32, format);
    const PlainBlits tinted(surface, look.modulation);
    SDL_Rect part = look.part;
    // The checks run in order, so no blit sees a null surface. Tinting comes before scaling, and a
    // same-size look skips the stretch.
    const bool made = cut && (sameSize || sized) &&
                      SDL_BlitSurface(surface, &part, cut, nullptr) == 0 &&
                      (!sized || SDL_SoftStretchLinear(cut, nullptr, sized, nullptr) == 0);
    SDL_Surface* flat = sized ? sized : cut;
    // Frees whichever surface is not the result. At the same size that is a null pointer, which
    // SDL_FreeSurface ignores.
    SDL_FreeSurface(flat == cut ? sized : cut);
    if (!made) {
        SDL_FreeSurface(flat);
        return nullptr;
    }
    return flat;
}

// The flat picture, turned as a copy would turn it (smoothly, unless it is only mirrored).
SDL_Texture* SdlTextureCache::make(SDL_Surface* surface, const Look& look, bool opaque,
                                   SDL_Point& offset) {
    SDL_Surface* flat = flatten(surface, look, opaque);
    if (!flat)
        return nullptr;
    SDL_Texture* texture = nullptr;
    if (!look.turned()) {
        texture = SDL_CreateTextureFromSurface(renderer_, flat);
    } else {
        const TurnedPicture turned =
            turnAsSoftwareCopies(flat, look.angle, look.mirrored,
                                 look.angle != 0.0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (turned.surface) {
            texture = SDL_CreateTextureFromSurface(renderer_, turned.surface);
            offset = turned.offset;
            SDL_FreeSurface(turned.surface);
        }
    }
    SDL_FreeSurface(flat);
    return texture;
}

// The drawn size, or the box that holds it at its turn.
std::size_t SdlTextureCache::pixelsAtMost(const Look& look) {
    if (!look.turned())
        return static_cast<std::size_t>(look.width) * look.height;
    const double radians = look.angle * std::numbers::pi / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double w = look.width, h = look.height;
    return static_cast<std::size_t>(std::ceil(w * c + h * s) + 2) *
           static_cast<std::size_t>(std::ceil(w * s + h * c) + 2);
}

// Makes a picture only for a look that held for enough consecutive frames, so passing sizes and
// angles cost nothing lasting. `pending` becomes true only when waiting longer can help, not when
// there is no room or no surface.
SdlTextureCache::Entry* SdlTextureCache::derived(const Texture& texture, const Entry& base,
                                                 const Look& look, bool* pending) {
    if (pending)
        *pending = false;
    if (alphaFormat_ == 0)
        return nullptr;
    const Key key{texture.getUniqueId(), look};
    if (auto found = derived_.find(key); found != derived_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    Candidate& seen = candidates_[key];
    // Counted once a frame, however many copies ask for the look. With a threshold of 3, asking in
    // frames 10, 11 and 12 counts 1, 2, 3 and makes the picture in frame 12; a skipped frame
    // starts again at 1.
    if (seen.lastFrame != frame_) {
        seen.frames = seen.lastFrame + 1 == frame_ ? seen.frames + 1 : 1;
        seen.lastFrame = frame_;
    }
    SDL_Surface* surface = texture.getSurface();
    if (!surface || look.width <= 0 || look.height <= 0 ||
        derivedPixels_ + pixelsAtMost(look) > kMaxDerivedPixels) {
        return nullptr;
    }
    if (seen.frames < framesBeforeMaking_) {
        if (pending)
            *pending = true;
        return nullptr;
    }
    // A turned picture has see-through corners.
    const bool opaque = base.opaque && look.modulation.a == 255 && !look.turned();
    SDL_Point offset{0, 0};
    SDL_Texture* made = make(surface, look, opaque, offset);
    int width = 0, height = 0;
    // The size is asked of the texture because a turned picture is larger than the look's width
    // and height. This real size, not the estimate, is charged to the total, so eviction subtracts
    // the same amount.
    if (!made || SDL_QueryTexture(made, nullptr, nullptr, &width, &height) != 0) {
        if (made)
            SDL_DestroyTexture(made);
        // Not tried again every frame: the look must hold as long again first.
        seen.frames = 0;
        return nullptr;
    }
    // Ends the life of `seen`, which must not be touched after this.
    candidates_.erase(key);
    derivedPixels_ += static_cast<std::size_t>(width) * height;
    Entry& entry = derived_[key];
    adopt(entry, made, opaque, width, height);
    entry.offset = offset;
    entry.madeFrame = frame_;
    return &entry;
}

// Sends SDL only what differs from the state recorded in the entry. That holds only while texture
// state is changed through here or adopt; a direct SDL call would leave the record stale.
void SdlTextureCache::prepare(Entry& entry, Color4B modulation, SDL_ScaleMode scaleMode) {
    Color4B& now = entry.modulation;
    if (now.r != modulation.r || now.g != modulation.g || now.b != modulation.b)
        SDL_SetTextureColorMod(entry.texture, modulation.r, modulation.g, modulation.b);
    if (now.a != modulation.a)
        SDL_SetTextureAlphaMod(entry.texture, modulation.a);
    now = modulation;
    // An opaque picture still needs blending once it is faded: alpha 255 copies plainly, 254
    // blends.
    const SDL_BlendMode blend =
        entry.opaque && modulation.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (blend != entry.blend) {
        SDL_SetTextureBlendMode(entry.texture, blend);
        entry.blend = blend;
    }
    if (scaleMode != entry.scaleMode) {
        SDL_SetTextureScaleMode(entry.texture, scaleMode);
        entry.scaleMode = scaleMode;
    }
}

// Belongs at the end of a frame, after drawing. Called straight after beginFrame it would find no
// look asked for yet and wipe out all the runs derived is counting.
void SdlTextureCache::evictUnused(std::uint64_t frames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With a limit of 300, a texture last drawn in frame 100 is released in frame 400.
        if (frame_ - it->second.lastUsedFrame >= frames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Only age counts here, since derived refuses to make a picture that would exceed its room.
    for (auto it = derived_.begin(); it != derived_.end();) {
        if (frame_ - it->second.lastUsedFrame >= frames) {
            SDL_DestroyTexture(it->second.texture);
            derivedPixels_ -= static_cast<std::size_t>(it->second.width) * it->second.height;
            it = derived_.erase(it);
        } else {
            ++it;
        }
    }
    evictKept(turns_, turnPixels_, kMaxTurnPixels, frame_, frames);
    evictKept(scaled_, scaledPixels_, kMaxScaledPixels, frame_, frames);
    // Flat pictures are surfaces and not textures, and count towards no pixel total, so they go by
    // age alone.
    std::erase_if(flats_, [this, frames](auto& f) {
        const bool unused = frame_ - f.second.lastUsedFrame >= frames;
        if (unused)
            SDL_FreeSurface(f.second.surface);
        return unused;
    });
    // A look not asked for in this frame has broken its run.
    std::erase_if(candidates_, [this](const auto& c) { return c.second.lastFrame < frame_; });
}

}  // namespace engine
