/*
 * Opens and looks after an SDL window, and keeps a fixed-aspect frame centred in whatever area the
 * window offers. open() goes from the video driver to the window, then the SDL renderer, then the
 * engine renderer, with fitToDisplay() and updateFrameSize() last because they need all of these.
 * updateFrameSize() stores the letterbox in box_, which windowToDesign() later uses to turn mouse
 * positions into design points, so the two must agree on pixels. The static functions hold the
 * geometry and touch no window. The placement from before full screen is kept so that leaving it,
 * or saving meanwhile, uses the window's own place.
 */
#include "engine/backend/SdlWindowView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Shared by all views; open() reads it, so a change has no effect on a window already open.
SurfaceAttributes surfaceAttributes;

// Whether a window placed so would show on one of the displays now attached (at least a strip
// of its title bar).
bool onADisplay(const WindowPlacement& placement) {
    // Only the top 40 rows count, so a window with just its lower part in view is refused. On a
    // display spanning x 0 to 1920, a wide window at x 1880 shares 40 columns and passes, while
    // one at 1900 shares 20 and fails.
    const SDL_Rect window{placement.x, placement.y, placement.width, 40};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        SDL_Rect shared;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &shared) &&
            shared.w >= 40 && shared.h >= 20)
            return true;
    }
    return false;
}
}  // namespace

void SdlWindowView::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    surfaceAttributes = attributes;
}

SdlWindowView* SdlWindowView::create(const std::string& title, int width, int height,
                                     const std::string& placementFile) {
    auto* view = new SdlWindowView();
    // Set before open(), which reads the file to choose the window's place.
    view->placementFile_ = placementFile;
    if (!view->open(title, width, height)) {
        // open() can fail with the window already made; the destructor tests each handle, so a
        // half-opened view can be torn down.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

Size SdlWindowView::fitFrame(Size wanted, Size usable) {
    if (wanted.width <= 0 || wanted.height <= 0)
        return Size(1, 1);
    float scale = 1.0f;
    if (usable.width > 0 && usable.height > 0) {
        // The 1.0f keeps a small frame from being enlarged. Wanted 960 x 640 in usable 1920 x 480
        // gives min(1, 2, 0.75), so 720 x 480. An empty usable area leaves the scale at 1.
        scale = std::min({1.0f, usable.width / wanted.width, usable.height / wanted.height});
    }
    return Size(std::max(1.0f, std::floor(wanted.width * scale)),
                std::max(1.0f, std::floor(wanted.height * scale)));
}

WindowPlacement SdlWindowView::fitWindow(WindowPlacement wanted, WindowPlacement usable,
                                         Borders borders, bool centre) {
    // The place and size handled here are those of the window's inside, so the borders are taken
    // off the usable area first.
    const int roomX = usable.x + borders.left;
    const int roomY = usable.y + borders.top;
    const int roomW = usable.width - borders.left - borders.right;
    const int roomH = usable.height - borders.top - borders.bottom;
    const Size frame = fitFrame(
        Size(static_cast<float>(wanted.width), static_cast<float>(wanted.height)),
        Size(static_cast<float>(std::max(roomW, 1)), static_cast<float>(std::max(roomH, 1))));
    WindowPlacement fitted{wanted.x, wanted.y, static_cast<int>(frame.width),
                           static_cast<int>(frame.height)};
    if (centre) {
        fitted.x = roomX + (roomW - fitted.width) / 2;
        fitted.y = roomY + (roomH - fitted.height) / 2;
    } else {
        // With room from (5, 30) of 1910 x 1010, an 800 x 600 window wanted at (1500, 700) lands
        // at (1115, 440). The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp does not allow; that could happen when the borders leave no room, as
        // the frame is still at least 1 pixel.
        fitted.x = std::clamp(fitted.x, roomX, std::max(roomX, roomX + roomW - fitted.width));
        fitted.y = std::clamp(fitted.y, roomY, std::max(roomY, roomY + roomH - fitted.height));
    }
    return fitted;
}

Vec2 SdlWindowView::windowToDesign(Vec2 windowPoint, Size windowSize, float designHeight,
                                   Vec2 visibleOrigin) {
    if (windowSize.height <= 0 || designHeight <= 0)
        return visibleOrigin;
    // The height alone sets the scale for both axes. With 600 rows showing 300 points, the point
    // (100, 150) becomes (50, 225) before the origin is added, y being counted from the bottom.
    const float pointsPerPixel = designHeight / windowSize.height;
    return Vec2(windowPoint.x * pointsPerPixel + visibleOrigin.x,
                (windowSize.height - windowPoint.y) * pointsPerPixel + visibleOrigin.y);
}

Rect SdlWindowView::letterbox(Size output, Size design) {
    if (output.width <= 0 || output.height <= 0 || design.width <= 0 || design.height <= 0)
        return Rect(0, 0, std::max(output.width, 1.0f), std::max(output.height, 1.0f));
    // The tighter axis decides. A 960 x 640 design in 1920 x 1080 gets min(2, 1.6875), so a box of
    // 1620 x 1080 at (150, 0).
    const float scale = std::min(output.width / design.width, output.height / design.height);
    const float w = std::max(1.0f, std::floor(design.width * scale));
    const float h = std::max(1.0f, std::floor(design.height * scale));
    return Rect(std::floor((output.width - w) / 2), std::floor((output.height - h) / 2), w, h);
}

void SdlWindowView::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen())
        return;
    // Taken before the switch, since afterwards SDL reports the full-screen size.
    if (fullscreen)
        beforeFullscreen_ = windowPlacement();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("WINDOW: cannot %s full screen: %s", fullscreen ? "go" : "leave", SDL_GetError());
        return;
    }
    // Reached only once SDL has switched, so a failure above leaves the base class's state as it
    // was.
    View::setFullscreen(fullscreen);
    if (!fullscreen) {
        // Back to the window it was, also where no window manager restores it.
        SDL_SetWindowSize(window_, beforeFullscreen_.width, beforeFullscreen_.height);
        SDL_SetWindowPosition(window_, beforeFullscreen_.x, beforeFullscreen_.y);
    }
    updateFrameSize();
}

bool SdlWindowView::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log("WINDOW: cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

WindowPlacement SdlWindowView::windowPlacement() const {
    WindowPlacement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    return placement;
}

WindowPlacement SdlWindowView::getPlacement() const {
    return isFullscreen() ? beforeFullscreen_ : windowPlacement();
}

void SdlWindowView::savePlacement() const {
    if (!placementFile_.empty() && window_ != nullptr)
        getPlacement().write(placementFile_);
}

bool SdlWindowView::open(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WINDOW: no video: %s", SDL_GetError());
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; a window nobody can see is
    // only wanted when asked for by name (tests use the dummy driver).
    const char* driver = SDL_GetCurrentVideoDriver();
    // The hint also covers the environment variable of the same name. It must equal the driver's
    // name as a whole, ignoring case.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        log("WINDOW: no display to open a window on");
        return false;
    }
    // SDL applies GL attributes when a window is created, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surfaceAttributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surfaceAttributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surfaceAttributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surfaceAttributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surfaceAttributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surfaceAttributes.stencilBits);

    WindowPlacement place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    bool centre = true;
    if (!placementFile_.empty()) {
        const std::optional<WindowPlacement> kept = WindowPlacement::read(placementFile_);
        if (kept && onADisplay(*kept)) {
            place = *kept;
            centre = false;
        } else if (kept) {
            log("WINDOW: the window's last place is on no display now; it opens in the middle");
        }
    }
    SDL_Rect bounds;
    // A first fit without borders, which are not known until the window exists; fitToDisplay()
    // repeats it with them. A kept placement skips this step and is corrected only there.
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && centre) {
        place = fitWindow(place, {bounds.x, bounds.y, bounds.w, bounds.h}, {}, true);
    }
    // Smooth scaling when the window is not at scale 1.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log("WINDOW: cannot open a window: %s", SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_) {
        log("WINDOW: no accelerated renderer (%s), drawing in software", SDL_GetError());
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        log("WINDOW: cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, SDL_GetWindowPixelFormat(window_));
    // The design keeps the requested size even if the window was shrunk. It must be set before
    // updateFrameSize(), which takes the letterbox's aspect from it.
    setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                            ResolutionPolicy::FIXED_HEIGHT);
    fitToDisplay(centre);
    updateFrameSize();
    return true;
}

void SdlWindowView::fitToDisplay(bool centre) {
    // SDL gives a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0)
        return;
    // Known once the window is shown and framed; none (zero) where nothing frames it.
    Borders borders;
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0) {
        borders = {};
    }
    const WindowPlacement now = windowPlacement();
    const WindowPlacement fitted =
        fitWindow(now, {bounds.x, bounds.y, bounds.w, bounds.h}, borders, centre);
    if (fitted == now)
        return;
    SDL_SetWindowSize(window_, fitted.width, fitted.height);
    SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

SdlWindowView::~SdlWindowView() {
    // The engine renderer was built on sdlRenderer_, so it goes first; left to member destruction,
    // it would outlive the SDL renderer. The window goes last, as the SDL renderer draws into it.
    renderer_.reset();
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindowView::getWindowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void SdlWindowView::updateFrameSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_GetWindowSize(window_, &w, &h);
    }
    // With no area to draw in, the last box and frame size stay in force.
    if (w <= 0 || h <= 0)
        return;
    const Size output(static_cast<float>(w), static_cast<float>(h));
    box_ = letterbox(output, getDesignResolutionSize());
    const SDL_Rect viewport{static_cast<int>(box_.origin.x), static_cast<int>(box_.origin.y),
                            static_cast<int>(box_.size.width), static_cast<int>(box_.size.height)};
    // SDL counts drawing coordinates from the viewport's corner, so sizeChanged() hands the
    // renderer the frame's size without the box's offset.
    SDL_RenderSetViewport(sdlRenderer_, &viewport);
    setFrameSize(box_.size.width, box_.size.height);
    // The same frame size in another place is drawn anew as well.
    Director::getInstance()->setNeedsDrawing();
}

void SdlWindowView::sizeChanged() {
    // Without an engine renderer there is no output to set, as before open() has made one.
    if (!renderer_)
        return;
    const Size frame = getFrameSize();
    renderer_->setOutput(static_cast<int>(frame.width), static_cast<int>(frame.height),
                         getVisibleOrigin(), getDesignResolutionSize().height);
}

Vec2 SdlWindowView::windowToDesign(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int pw = 0, ph = 0;
    // Falls back to the window size just as updateFrameSize() does, so the scale matches the
    // pixels box_ was measured in.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    // The box in window coordinates (a high-density screen has more pixels than coordinates).
    const float sx = w > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(h) / static_cast<float>(ph) : 1.0f;
    // Take an 800 x 600 window with 1600 x 1200 pixels and an 800 x 400 design: the box is 1600 x
    // 800 at (0, 200) and both factors are 0.5. A click at (400, 300) is (400, 200) in the box,
    // the middle of the design. Clicks on the black bars are not clamped: y 50 gives -50 here and
    // 450 points up, above the design's top.
    const Vec2 inBox(static_cast<float>(x) - box_.origin.x * sx,
                     static_cast<float>(y) - box_.origin.y * sy);
    return windowToDesign(inBox, Size(box_.size.width * sx, box_.size.height * sy),
                          getDesignResolutionSize().height, getVisibleOrigin());
}

}  // namespace engine
