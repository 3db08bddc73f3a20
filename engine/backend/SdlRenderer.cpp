/*
 * Draws textured and coloured quads, given in world coordinates, through SDL. A frame runs from
 * beginDrawing(), or from beginDamagedDrawing() with a beginArea() for each area, to endDrawing().
 * Corners are converted to pixels and offered to copy() or fill(); what those refuse goes to
 * addGeometry() as triangles. flush() sends the batched triangles before any direct draw or change
 * of clip, so things land in the order they were drawn. With a software renderer, copy() prefers
 * pictures from textures_ that are already scaled, tinted or turned.
 */
#include "engine/backend/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr Color4B kPlain = SdlTextureCache::kPlain;
// Pixels a damaged area reaches beyond the world rectangle it covers, and a node's rectangle
// beyond its draw rectangle when culled against an area: a copy lands on whole pixels up to half
// a pixel off, and smooth turns and scales spill a pixel further.
constexpr int kAreaMargin = 2;

bool isWhole(float value) {
    return std::fabs(value - std::round(value)) < 1e-3f;
}

SDL_FPoint minus(SDL_FPoint a, SDL_FPoint b) {
    return SDL_FPoint{a.x - b.x, a.y - b.y};
}

// When SDL cannot describe the renderer it counts as not software, and the paths with prepared
// pictures stay unused.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

// textures_ is built from software_, and members are initialised in the order the class declares
// them, so software_ has to be declared first.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::uint32_t outputFormat, Output output)
    : renderer_(renderer),
      output_(output),
      software_(isSoftware(renderer)),
      textures_(renderer, software_ ? outputFormat : 0,
                output == Output::Picture ? 1 : SdlTextureCache::kFramesBeforeMaking) {}

SdlRenderer::~SdlRenderer() = default;

// Only stores the values. scale_ is worked out from them in beginFrame(), so a new size takes full
// effect with the next frame.
void SdlRenderer::setOutput(int pixelWidth, int pixelHeight, Vec2 visibleOrigin,
                            float designHeight) {
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    origin_ = visibleOrigin;
    designHeight_ = designHeight;
}

void SdlRenderer::beginDrawing() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    beginFrame(pixelWidth_, pixelHeight_, origin_, designHeight_);
}

// Does not clear the target: pixels outside the areas keep what they showed. Rectangles that fall
// wholly outside the output are dropped, so the index for beginArea() counts areas_, not
// worldRects.
void SdlRenderer::beginDamagedDrawing(const std::vector<Rect>& worldRects) {
    beginFrame(pixelWidth_, pixelHeight_, origin_, designHeight_);
    for (const Rect& world : worldRects) {
        // beginFrame() empties areas_ and sets the scale this conversion needs, so it has to run
        // before the loop.
        const SDL_Rect pixels = pixelsCovering(world);
        if (pixels.w > 0 && pixels.h > 0)
            areas_.push_back(pixels);
    }
}

// The batch and a clear still owed belong to the previous area, so both are settled before area_
// changes. An index past the end selects no area, and drawing is then not limited to one.
void SdlRenderer::beginArea(std::size_t index) {
    flush();
    clearArea();
    clips_.clear();
    area_ = index < areas_.size() ? static_cast<int>(index) : -1;
    applyClip();
    // The clear is only noted here; it happens at the first drawing, which may make it needless.
    areaUncleared_ = currentArea() != nullptr;
}

void SdlRenderer::clearArea() {
    if (!areaUncleared_)
        return;
    areaUncleared_ = false;
    SDL_RenderSetClipRect(renderer_, currentArea());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, currentArea());
    // Filling the area replaced SDL's clip, so the clip in force is put back.
    applyClip();
}

// Called just before a direct draw. It skips the pending clear when the draw replaces every pixel
// of the area: an area from 10 to 60 on both axes needs none under an opaque fill from 0 to 100. A
// pushed clip rules this out, because pixels outside the clip would keep their old content.
void SdlRenderer::beforeDrawing(const SDL_FRect& covered, bool overwrites) {
    const SDL_Rect* area = currentArea();
    if (areaUncleared_ && overwrites && clips_.empty() && covered.x <= area->x &&
        covered.y <= area->y && covered.x + covered.w >= area->x + area->w &&
        covered.y + covered.h >= area->y + area->h) {
        areaUncleared_ = false;  // every pixel of the area is drawn over as it is
    }
    clearArea();
}

void SdlRenderer::endDrawing() {
    endFrame();
    present();
}

void SdlRenderer::present() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    // Without areas the whole frame is presented, and so is a target that has no window.
    if (areas_.empty() || !window) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // SDL may hold drawing commands back; they must have reached the window's surface before its
    // rectangles are shown.
    SDL_RenderFlush(renderer_);
    // The window's surface counts from its own corner, the areas from the viewport's.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    std::vector<SDL_Rect> shown = areas_;
    for (SDL_Rect& r : shown) {
        r.x += viewport.x;
        r.y += viewport.y;
    }
    if (SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size())) != 0)
        log("RENDER: cannot show the window's changed areas: %s", SDL_GetError());
}

SDL_Rect SdlRenderer::pixelsCovering(const Rect& world) const {
    const Vec2 topLeft = toPixels({world.getMinX(), world.getMaxY()});
    const Vec2 bottomRight = toPixels({world.getMaxX(), world.getMinY()});
    const int x0 = std::max(0, static_cast<int>(std::floor(topLeft.x)) - kAreaMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(topLeft.y)) - kAreaMargin);
    const int x1 = std::min(pixelWidth_, static_cast<int>(std::ceil(bottomRight.x)) + kAreaMargin);
    const int y1 = std::min(pixelHeight_, static_cast<int>(std::ceil(bottomRight.y)) + kAreaMargin);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The reverse of toPixels() for a rectangle. At 600 pixels high, scale 2 and origin 0, pixels with
// y 100 and height 50 give world y (600 - 100 - 50) / 2 = 225 and height 25.
Rect SdlRenderer::worldOf(const SDL_Rect& pixels) const {
    const float s = scale_ > 0 ? scale_ : 1.0f;
    return Rect(static_cast<float>(pixels.x) / s + origin_.x,
                static_cast<float>(pixelHeight_ - pixels.y - pixels.h) / s + origin_.y,
                static_cast<float>(pixels.w) / s, static_cast<float>(pixels.h) / s);
}

// Null when no area is selected, which SDL's clip call takes as no clip. The pointer goes into
// areas_ and lasts until that list changes.
const SDL_Rect* SdlRenderer::currentArea() const {
    return area_ >= 0 ? &areas_[static_cast<std::size_t>(area_)] : nullptr;
}

// Adds damage so that a picture is drawn again in a later frame, in two cases: a prepared look is
// still pending and the entry used has madeFrame 0, or a new picture is cut by the current area,
// so that part of it lies outside what is drawn now.
void SdlRenderer::redrawWhenSettled(const Entry& from, const SDL_FRect& dst) {
    if (!keepsFrames())
        return;
    // The extra pixel makes up for rounding the corner down: x 10.6 with width 5.2 ends at 15.8,
    // and the rectangle from 10 with width 7 holds it.
    const SDL_Rect pixels{static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)),
                          static_cast<int>(std::ceil(dst.w)) + 1,
                          static_cast<int>(std::ceil(dst.h)) + 1};
    const SDL_Rect* area = currentArea();
    SDL_Rect shown;
    const bool cut =
        area && !(SDL_IntersectRect(&pixels, area, &shown) && SDL_RectEquals(&shown, &pixels));
    const bool waiting = lookPending_ && from.madeFrame == 0;
    if (waiting || (cut && textures_.isNew(from)))
        Director::getInstance()->addDamage(worldOf(pixels));
}

void SdlRenderer::beginFrame(int pixelWidth, int pixelHeight, Vec2 visibleOrigin,
                             float designHeight) {
    setOutput(pixelWidth, pixelHeight, visibleOrigin, designHeight);
    // Pixels per design unit, taken from the height alone: 1200 pixels for a design height of 600
    // give 2. A height of 0 falls back to 1.
    scale_ = designHeight > 0.0f ? static_cast<float>(pixelHeight) / designHeight : 1.0f;
    textures_.beginFrame();
    stats_ = Stats{};
    batchVertices_.clear();
    batchIndices_.clear();
    batchQuads_ = 0;
    clips_.clear();
    areas_.clear();
    area_ = -1;
    areaUncleared_ = false;
    // Runs after clips_ and area_ are reset, so it lifts any clip left by the last frame.
    applyClip();
}

// The batch points to a texture entry, so it is sent before eviction can remove that entry.
// clearArea() then blackens an area in which nothing was drawn.
void SdlRenderer::endFrame() {
    flush();
    clearArea();
    clips_.clear();
    applyClip();
    textures_.evictUnused(evictAfterFrames_);
}

// With 600 pixels of height, scale 2 and origin 0, world (10, 20) lands at pixel (20, 560).
Vec2 SdlRenderer::toPixels(Vec2 world) const {
    return {(world.x - origin_.x) * scale_,
            static_cast<float>(pixelHeight_) - (world.y - origin_.y) * scale_};
}

// A test in world units that lets callers skip what cannot be seen. Without a usable scale it
// answers true, so nothing is left out by mistake.
bool SdlRenderer::mayShow(const Rect& worldBounds) const {
    if (scale_ <= 0)
        return true;
    Rect shown(origin_, Size(static_cast<float>(pixelWidth_) / scale_,
                             static_cast<float>(pixelHeight_) / scale_));
    // The last clip is enough, since pushClip() stores each one already cut by those below it.
    if (!clips_.empty())
        shown = shown.intersection(clips_.back());
    if (const SDL_Rect* area = currentArea()) {
        const SDL_Rect grown{area->x - kAreaMargin, area->y - kAreaMargin,
                             area->w + 2 * kAreaMargin, area->h + 2 * kAreaMargin};
        shown = shown.intersection(worldOf(grown));
    }
    return shown.size.width > 0 && shown.size.height > 0 && shown.intersectsRect(worldBounds);
}

bool SdlRenderer::clippedAway() const {
    return clipEmpty_;
}

// Picks the picture to copy from, and changes part and color to what is left to do with it: a
// whole look needs neither scaling nor tint, while a sized one still needs the tint. Other than
// for a software renderer it returns the entry untouched.
SdlTextureCache::Entry& SdlRenderer::pictureFor(const Texture& texture, Entry& entry,
                                                SDL_Rect& part, int width, int height,
                                                Color4B& color) {
    using Look = SdlTextureCache::Look;
    const bool scaled = width != part.w || height != part.h;
    const bool tinted = color != kPlain;
    if (!software_ || (!scaled && !tinted))
        return entry;
    // The whole look; failing that, the size of it when that holds still while the tint changes
    // (a stretched plate that fades). A size that changes is scaled at once (see copy()).
    bool pending = false;
    Entry* whole = textures_.derived(texture, entry, Look{part, width, height, color}, &pending);
    // Combined rather than assigned, so that a pending turn noted by turnedPicture() is kept.
    lookPending_ = lookPending_ || pending;
    if (whole) {
        part = SDL_Rect{0, 0, width, height};
        color = kPlain;
        return *whole;
    }
    // With only a scale or only a tint, the sized look would be the one just asked for or the
    // plain picture itself.
    if (!scaled || !tinted)
        return entry;
    if (Entry* sized = textures_.derived(texture, entry, Look{part, width, height, kPlain})) {
        part = SDL_Rect{0, 0, width, height};
        return *sized;
    }
    return entry;
}

// Returns null when there is no turn or mirroring, when the copy is opaque, or when the cache
// gives no such look; copy() then finds another way. It assigns lookPending_, so it has to run
// before pictureFor() adds to it.
SdlTextureCache::Entry* SdlRenderer::turnedPicture(const Texture& texture, const Entry& entry,
                                                   const SDL_Rect& part, int width, int height,
                                                   Color4B color, double angle, bool mirrored) {
    // An opaque copy is not blended: its turned edge lands as it is, which an upright picture
    // with see-through corners cannot give.
    if ((angle == 0.0 && !mirrored) || (entry.opaque && color.a == 255))
        return nullptr;
    bool pending = false;
    Entry* turned = textures_.derived(
        texture, entry, SdlTextureCache::Look{part, width, height, color, angle, mirrored},
        &pending);
    lookPending_ = pending;
    return turned;
}

// True means the quad is dealt with, even if nothing had to be drawn; false sends the caller on to
// triangles. SDL copies from whole texels and can only scale, turn and flip, so fractional sources
// and skewed quads are refused.
bool SdlRenderer::copy(const Texture& texture, Entry& entry, const Rect& source,
                       const std::array<SDL_FPoint, 4>& p, Color4B color) {
    lookPending_ = false;
    if (!isWhole(source.getMinX()) || !isWhole(source.getMinY()) || !isWhole(source.size.width) ||
        !isWhole(source.size.height)) {
        return false;
    }
    // p: the picture's lower left, lower right, upper right and upper left corners in pixels.
    const SDL_FPoint across = minus(p[1], p[0]);
    // For an upright 100 by 50 picture, across is (100, 0) and down is (0, 50), and the cross
    // product used for mirrored is 5000. Flipped top to bottom, it is -5000.
    const SDL_FPoint down = minus(p[0], p[3]);
    const float w = std::hypot(across.x, across.y);
    const float h = std::hypot(down.x, down.y);
    if (w < 1e-3f || h < 1e-3f)
        return true;  // no area: nothing to draw
    // The dot product is measured against the sides' lengths, so the tolerance is the same at
    // every size; for 100 by 50 the limit is 5.
    if (std::fabs(across.x * down.x + across.y * down.y) > 1e-3f * w * h)
        return false;  // skewed
    double angle = std::atan2(across.y, across.x) * 180.0 / std::numbers::pi;
    // Snaps an angle such as 89.9996 to 90, and a tiny one to exactly 0, as the tests below
    // compare with 0.0.
    const double quarter = std::round(angle / 90.0) * 90.0;
    if (std::fabs(angle - quarter) < 1e-3)
        angle = quarter;
    // Down from the picture's top is clockwise of across unless the picture is mirrored.
    bool mirrored = across.x * down.y - across.y * down.x < 0;
    SDL_Rect src{static_cast<int>(std::lround(source.getMinX())),
                 static_cast<int>(std::lround(source.getMinY())),
                 static_cast<int>(std::lround(source.size.width)),
                 static_cast<int>(std::lround(source.size.height))};
    const float cx = (p[0].x + p[2].x) / 2;
    const float cy = (p[0].y + p[2].y) / 2;
    // SDL turns a copy around the centre of its rectangle, so dst is the unturned box around the
    // centre of the quad.
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    Entry* from = &entry;
    SDL_ScaleMode scaleMode = entry.scaleMode;
    if (software_) {
        // Software copies land on whole pixels anyway; at the texture's own size they skip
        // scaling altogether.
        const bool ownSize = std::fabs(w - static_cast<float>(src.w)) < 0.5f &&
                             std::fabs(h - static_cast<float>(src.h)) < 0.5f;
        // A width of 63.7 for 64 texels is taken as 64 and needs no scaling; other sizes are
        // rounded, and one that rounds to 0 draws nothing.
        dst.w = ownSize ? static_cast<float>(src.w) : std::round(w);
        dst.h = ownSize ? static_cast<float>(src.h) : std::round(h);
        dst.x = std::round(cx - dst.w / 2);
        dst.y = std::round(cy - dst.h / 2);
        const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        if (dw <= 0 || dh <= 0)
            return true;
        // pictureFor() changes src and color, but a turn made for this frame needs the original
        // part and the original tint.
        const SDL_Rect part = src;
        const Color4B tint = color;
        Entry* turned = turnedPicture(texture, entry, src, dw, dh, color, angle, mirrored);
        // What waits for a picture of its own when the turn is made for the frame only.
        const Entry* settling = nullptr;
        if (!turned) {
            from = &pictureFor(texture, entry, src, dw, dh, color);
            settling = from;
            // A blended copy at its picture's own size is turned here, as SDL would turn it.
            if (angle != 0.0 && tint == kPlain && !entry.opaque && src.w == dw && src.h == dh) {
                turned = textures_.turnedNow(
                    texture, SdlTextureCache::Look{part, dw, dh, kPlain, angle, mirrored});
                stats_.turned += turned && textures_.isNew(*turned);
            }
        }
        if (turned) {
            // The turn is in the picture: copied upright where it lands.
            from = turned;
            // The turned picture has its own size, and its offset moves the corner from the
            // unturned box to where the turned one starts.
            dst = SDL_FRect{dst.x + static_cast<float>(turned->offset.x),
                            dst.y + static_cast<float>(turned->offset.y),
                            static_cast<float>(turned->width), static_cast<float>(turned->height)};
            src = SDL_Rect{0, 0, turned->width, turned->height};
            color = kPlain;
            angle = 0.0;
            mirrored = false;
        }
        stats_.derived += from != &entry;
        redrawWhenSettled(settling ? *settling : *from, dst);
        // Smoothing only matters if SDL still has to turn the copy; an upright one is copied texel
        // for texel or handled below.
        scaleMode = angle != 0.0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (angle == 0.0 && !mirrored &&
            (static_cast<int>(dst.w) != src.w || static_cast<int>(dst.h) != src.h)) {
            // SDL starts a scaled copy that a clip cuts at another texel than the whole copy
            // would; a picture scaled whole, or triangles (which sample each pixel where it
            // lies), land the same however a frame is cut into parts.
            Entry* scaled =
                from == &entry ? textures_.scaledNow(texture, entry, src, dw, dh) : nullptr;
            if (!scaled) {
                addScaledGeometry(*from, src, dst, color);
                return true;
            }
            from = scaled;
            src = SDL_Rect{0, 0, dw, dh};
        }
    }
    // Quads batched earlier belong beneath this copy, so they are sent first.
    flush();
    stats_.turned += angle != 0.0 || mirrored;
    textures_.prepare(*from, color, scaleMode);
    // dst is the box before the turn, so a turned copy does not count as covering it.
    beforeDrawing(dst, from->blend == SDL_BLENDMODE_NONE && angle == 0.0 && !mirrored);
    // The angle was taken from the across side, so mirroring is left as a flip of the down side,
    // hence the vertical flip.
    const int result = angle == 0.0 && !mirrored
                           ? SDL_RenderCopyF(renderer_, from->texture, &src, &dst)
                           : SDL_RenderCopyExF(renderer_, from->texture, &src, &dst, angle, nullptr,
                                               mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // A failed copy is logged and still counts as handled, so the caller does not draw the quad
    // again as triangles.
    if (result != 0)
        log("RENDER: copy failed: %s", SDL_GetError());
    ++stats_.copies;
    return true;
}

void SdlRenderer::addScaledGeometry(Entry& from, const SDL_Rect& src, const SDL_FRect& dst,
                                    Color4B color) {
    const float w = static_cast<float>(from.width), h = static_cast<float>(from.height);
    // Texels become fractions of the texture: a part from 16 to 48 in a width of 128 gives 0.125
    // and 0.375.
    const float u0 = static_cast<float>(src.x) / w, u1 = static_cast<float>(src.x + src.w) / w;
    const float v0 = static_cast<float>(src.y) / h, v1 = static_cast<float>(src.y + src.h) / h;
    const float x0 = dst.x, x1 = dst.x + dst.w, y0 = dst.y, y1 = dst.y + dst.h;
    addGeometry(&from, {SDL_FPoint{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}},
                {SDL_FPoint{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}, color);
}

// Takes rectangles that are upright or turned by a quarter, the two cases tested below; others
// return false and become triangles.
bool SdlRenderer::fill(const std::array<SDL_FPoint, 4>& p, Color4B color) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const bool upright = (same(p[0].y, p[1].y) && same(p[0].x, p[3].x)) ||
                         (same(p[0].x, p[1].x) && same(p[0].y, p[3].y));
    if (!upright)
        return false;
    // Opposite corners span the rectangle whichever way it is turned or mirrored.
    const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    flush();
    const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    beforeDrawing(rect, color.a == 255);
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
    ++stats_.fills;
    return true;
}

// Adds one quad to the batch, with corners in the order lower left, lower right, upper right,
// upper left. A null entry stands for plain colour, so such quads batch together as well.
void SdlRenderer::addGeometry(Entry* entry, const std::array<SDL_FPoint, 4>& p,
                              const std::array<SDL_FPoint, 4>& uv, Color4B color) {
    // The count is checked first because a null batchTexture_ can mean an empty batch or a batch
    // of coloured quads.
    if (batchQuads_ > 0 && batchTexture_ != entry)
        flush();
    batchTexture_ = entry;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const int first = static_cast<int>(batchVertices_.size());
    for (std::size_t i = 0; i < 4; ++i) batchVertices_.push_back(SDL_Vertex{p[i], c, uv[i]});
    // SDL's software renderer takes a pair of triangles that forms an axis-aligned rectangle
    // for a rectangle copy, and gets the texture wrong when the quad is turned a quarter
    // (texture axes swapped); a copy scaled so is cut by a clip at other texels too. A fan
    // around the centre is never taken for a rectangle.
    const bool quarterTurned =
        std::fabs(p[0].x - p[1].x) < 0.01f && std::fabs(p[1].y - p[2].y) < 0.01f;
    const bool upright = std::fabs(p[0].y - p[1].y) < 0.01f && std::fabs(p[0].x - p[3].x) < 0.01f;
    if (!quarterTurned && !(software_ && entry && upright)) {
        // Indices are relative to the quad's first vertex: a second quad after four vertices uses
        // 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(first + i);
    } else {
        SDL_Vertex centre{{0, 0}, c, {0, 0}};
        for (std::size_t i = 0; i < 4; ++i) {
            centre.position.x += p[i].x / 4;
            centre.position.y += p[i].y / 4;
            centre.tex_coord.x += uv[i].x / 4;
            centre.tex_coord.y += uv[i].y / 4;
        }
        // The centre has to follow the four corners directly, since the fan refers to it as index
        // 4. Such a quad takes five vertices, which is why first comes from the vertex count and
        // not from batchQuads_.
        batchVertices_.push_back(centre);
        for (int i : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) batchIndices_.push_back(first + i);
    }
    ++batchQuads_;
}

void SdlRenderer::flush() {
    if (batchQuads_ == 0)
        return;
    SDL_Texture* texture = nullptr;
    if (batchTexture_) {
        // The vertices carry the tint; the texture itself must add none, and blends (its
        // vertices may be see-through).
        textures_.prepare(*batchTexture_, kPlain, batchTexture_->scaleMode);
        // The entry's blend field is changed along with SDL's setting, as copy() reads the field
        // to tell whether a copy overwrites.
        if (batchTexture_->blend != SDL_BLENDMODE_BLEND) {
            SDL_SetTextureBlendMode(batchTexture_->texture, SDL_BLENDMODE_BLEND);
            batchTexture_->blend = SDL_BLENDMODE_BLEND;
        }
        texture = batchTexture_->texture;
    }
    // Triangles are not tested for covering the area, so a clear still owed is always done before
    // them.
    clearArea();
    if (SDL_RenderGeometry(renderer_, texture, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size())) != 0) {
        // The batch is dropped after a failure too, so the same triangles are not sent again.
        log("RENDER: geometry failed: %s", SDL_GetError());
    }
    ++stats_.geometryCalls;
    stats_.geometryQuads += batchQuads_;
    batchVertices_.clear();
    batchIndices_.clear();
    batchQuads_ = 0;
    batchTexture_ = nullptr;
}

void SdlRenderer::drawTexturedQuad(const Texture& texture, const Rect& source,
                                   const std::array<Vec2, 4>& corners, Color4B color) {
    if (color.a == 0 || clippedAway())
        return;
    Entry* entry = textures_.get(texture);
    if (!entry || entry->width <= 0 || entry->height <= 0)
        return;
    std::array<SDL_FPoint, 4> pixels;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(corners[i]);
        pixels[i] = SDL_FPoint{p.x, p.y};
    }
    // Copies are tried first; only a refused quad needs the texture fractions worked out below.
    if (copy(texture, *entry, source, pixels, color))
        return;
    const float w = static_cast<float>(entry->width);
    const float h = static_cast<float>(entry->height);
    const float u0 = source.getMinX() / w;
    const float u1 = source.getMaxX() / w;
    // Source rectangles count y from the top of the picture, so the smallest y belongs to the
    // upper corners.
    const float vTop = source.getMinY() / h;
    const float vBottom = source.getMaxY() / h;
    addGeometry(entry, pixels, {SDL_FPoint{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}},
                color);
}

void SdlRenderer::drawColoredQuad(const std::array<Vec2, 4>& corners, Color4B color) {
    if (color.a == 0 || clippedAway())
        return;
    std::array<SDL_FPoint, 4> pixels;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(corners[i]);
        pixels[i] = SDL_FPoint{p.x, p.y};
    }
    if (!fill(pixels, color))
        addGeometry(nullptr, pixels, {}, color);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    // Batched quads were drawn under the old clip, so they are sent before it changes.
    flush();
    // Nested clips only narrow: 50 to 150 inside 0 to 100 leaves 50 to 100.
    clips_.push_back(clips_.empty() ? worldRect : clips_.back().intersection(worldRect));
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("RENDER: popClip without pushClip");
        return;
    }
    flush();
    clips_.pop_back();
    applyClip();
}

// Gives SDL the innermost clip cut by the current area, the area alone, or no clip. It has to run
// after every change to clips_ or area_.
void SdlRenderer::applyClip() {
    const SDL_Rect* area = currentArea();
    clipEmpty_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, area);
        return;
    }
    const Rect& clip = clips_.back();
    Vec2 topLeft = toPixels({clip.getMinX(), clip.getMaxY()});
    Vec2 bottomRight = toPixels({clip.getMaxX(), clip.getMinY()});
    // Each edge is rounded by itself, so two clips that meet at a world edge also meet at the same
    // pixel.
    int x0 = static_cast<int>(std::lround(topLeft.x));
    int y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(bottomRight.x));
    int y1 = static_cast<int>(std::lround(bottomRight.y));
    SDL_Rect pixels{x0, y0, x1 - x0, y1 - y0};
    // Nothing is drawn while an empty clip holds (SDL would take it for no clip at all).
    if (clip.size.width <= 0 || clip.size.height <= 0 || pixels.w <= 0 || pixels.h <= 0 ||
        (area && !SDL_IntersectRect(&pixels, area, &pixels))) {
        // SDL's own clip is left as it was; the flag makes the quad calls return before they draw.
        clipEmpty_ = true;
        return;
    }
    SDL_RenderSetClipRect(renderer_, &pixels);
}

}  // namespace engine
