#pragma once

#include <memory>
#include <string>

#include "engine/backend/Application.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/core/Rect.h"
#include "engine/scene/View.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

// A resizable desktop window that shows the director's scenes. In a window as in full screen
// the frame is the largest box of the design's aspect in the middle of the drawable area, black
// beside it, so every window shape shows the whole design. Mouse positions are converted to
// design points here.
class SdlWindowView : public View {
public:
    // Used for the windows created after this call (the application reports them first).
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);

    // Opens the window with a frame of width x height at scale 1, shrunk (aspect kept) when
    // the screen's usable area (panels and the window's title bar left out) is smaller. Null,
    // logged, when there is no display or SDL fails. With a `placementFile` the window opens
    // where that file says it was (WindowPlacement) when that place still lies on a display,
    // and savePlacement() writes it there again.
    static SdlWindowView* create(const std::string& title, int width, int height,
                                 const std::string& placementFile = {});

    // The largest size of the same aspect as `wanted` that fits `usable`, never larger than
    // `wanted` (whole pixels, at least 1 x 1).
    static Size fitFrame(Size wanted, Size usable);
    // The decorations a window manager puts round a window, in pixels.
    struct Borders {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };
    // `wanted` (the window's inside) shrunk, aspect kept, and moved so that it and its
    // `borders` lie in `usable`; in the middle of it when `centre`, else as near its own place
    // as it fits.
    static WindowPlacement fitWindow(WindowPlacement wanted, WindowPlacement usable,
                                     Borders borders, bool centre);
    // A point in window coordinates (origin top left, y down) of a window of `windowSize`
    // whose height shows `designHeight` points, as design points (origin lower left, y up).
    static Vec2 windowToDesign(Vec2 windowPoint, Size windowSize, float designHeight,
                               Vec2 visibleOrigin = {});
    // The largest box of the aspect of `design` centred in `output` (whole pixels, origin top
    // left as the window counts).
    static Rect letterbox(Size output, Size design);

    void setFullscreen(bool fullscreen) override;
    bool openUrl(const std::string& url) override;
    // The window's place and size now; full screen, the window's it goes back to.
    WindowPlacement getPlacement() const;
    // Into the placement file, when the window has one.
    void savePlacement() const;

    bool isHeadless() const override { return false; }

    SDL_Window* getWindow() const { return window_; }
    std::uint32_t getWindowId() const;
    // Reads the drawable size again (after a resize) into the frame size and the renderer's
    // output.
    void updateFrameSize();
    Vec2 windowToDesign(int x, int y) const;

    // Draws into the window: each frame the director draws is cleared first and shown after.
    SdlRenderer& getRenderer() { return *renderer_; }

protected:
    void sizeChanged() override;

private:
    SdlWindowView() = default;
    ~SdlWindowView() override;
    bool open(const std::string& title, int width, int height);
    // Once the window manager has framed the window, smaller and moved when its frame reaches
    // out of the usable area of the display it is on.
    void fitToDisplay(bool centre);
    WindowPlacement windowPlacement() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    // Where the frame sits in the drawable area, in pixels.
    Rect box_;
    std::string placementFile_;
    // The window's placement as it was when it went full screen.
    WindowPlacement beforeFullscreen_;
};

}  // namespace engine
