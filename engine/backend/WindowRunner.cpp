#include "engine/backend/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/FrameClock.h"
#include "engine/backend/FrontDoor.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/backend/SessionDriver.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Why the application is in the background; it comes back when neither holds.
struct Background {
    bool minimized = false;
    bool unfocused = false;
    bool active() const { return minimized || unfocused; }
};

// In a replay the window only shows: the recording gives the input, the frame size and the
// trips to the background, so the mouse, the keys, resizing and focus change nothing.
class Loop {
public:
    Loop(Application& application, SdlWindowView& view, SessionDriver& session)
        : application_(application),
          view_(view),
          director_(Director::getInstance()),
          session_(session) {}

    // False when the window asks to close.
    bool handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID != view_.getWindowId())
            return true;
        if (session_.isReplaying())
            return handleInReplay(event);
        switch (event.type) {
            case SDL_WINDOWEVENT:
                return handleWindow(event.window.event);
            default:
                input_.handle(event, background_.active());
                return true;
        }
    }

    bool inBackground() const { return background_.active(); }

private:
    bool handleInReplay(const SDL_Event& event) {
        if (event.type != SDL_WINDOWEVENT)
            return true;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            director_->setNeedsDrawing();
        }
        return true;
    }

    bool handleWindow(Uint8 what) {
        Background before = background_;
        switch (what) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                view_.updateFrameSize();
                break;
            // The window lost what it showed (uncovered, shown again): draw it anew.
            case SDL_WINDOWEVENT_EXPOSED:
                director_->setNeedsDrawing();
                break;
            // Shown and hidden are left out: creating the renderer hides and shows the window
            // once, and a minimised window says so anyway.
            case SDL_WINDOWEVENT_MINIMIZED:
                background_.minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                background_.minimized = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                background_.unfocused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                background_.unfocused = false;
                break;
            default:
                break;
        }
        if (!before.active() && background_.active()) {
            input_.cancel();
            session_.noteEvent(SessionRecording::Event::Background);
            application_.applicationDidEnterBackground();
        } else if (before.active() && !background_.active()) {
            session_.noteEvent(SessionRecording::Event::Foreground);
            application_.applicationWillEnterForeground();
        }
        return true;
    }

    Application& application_;
    SdlWindowView& view_;
    Director* director_;
    SessionDriver& session_;
    Background background_;
    SdlInput input_{view_};
};

}  // namespace

int WindowRunner::run(Application& application, const RunScript& script) {
    Director* director = Director::getInstance();
    SdlWindowView::setSurfaceAttributes(application.getSurfaceAttributes());
    application.applicationDidFinishLaunching();
    auto* view = dynamic_cast<SdlWindowView*>(director->getView());
    if (!view) {
        log("WINDOW: the application has no window to run in");
        // No frame runs to let go of what the launch made and handed to the pool.
        AutoreleasePool::getInstance().clear();
        return 1;
    }
    RefPtr<SdlWindowView> keep(view);
    director->setRenderer(&view->getRenderer());
    if (script.replay) {
        const Size size = script.replay->size;
        SDL_SetWindowSize(view->getWindow(), static_cast<int>(size.width),
                          static_cast<int>(size.height));
        view->setFrameSize(size.width, size.height);
    }

    SessionDriver session(script, application);
    Loop loop(application, *view, session);
    ScriptPlayer player(script);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [frequency] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    };
    double nextFrame = seconds();
    const double started = nextFrame;
    FrameClock clock(started);
    double nextReport = started + 1.0;
    bool open = true;
    long frame = 0;
    // A second copy of the game asking for this one's window gets it restored and in front.
    const auto raise = [view] {
        SDL_RestoreWindow(view->getWindow());
        SDL_RaiseWindow(view->getWindow());
        return true;
    };
    while (open && !director->isEnding()) {
        FrontDoor::getInstance().serve(raise);
        SDL_Event event;
        while (open && SDL_PollEvent(&event)) open = loop.handle(event);
        if (!open || director->isEnding())
            break;
        // A replay runs on through a stopped loop, as it was recorded.
        if (loop.inBackground() || (!director->isAnimating() && !session.isReplaying())) {
            // Nothing is stepped or drawn; wait for the window to come back.
            if (SDL_WaitEventTimeout(&event, 100))
                open = loop.handle(event);
            nextFrame = seconds();
            clock.restart(nextFrame);
            continue;
        }
        const double interval = std::max(director->getAnimationInterval(), 0.001);
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
        if (now < nextFrame) {
            // Asleep until the frame is due (never a busy wait), awake at once for input.
            const int ms = std::max(1, static_cast<int>(std::ceil((nextFrame - now) * 1000.0)));
            if (SDL_WaitEventTimeout(&event, ms))
                open = loop.handle(event);
            continue;
        }
        ++frame;
        player.queueInputFor(frame);
        const float step = session.beforeFrame(frame, clock.step(now, interval));
        if (session.isReplaying()) {
            // At the recorded pace: each frame as long after the one before as it took then.
            nextFrame += step;
        } else {
            // After a long stall start pacing afresh instead of racing to catch up.
            nextFrame = now - nextFrame > 5 * interval ? now + interval : nextFrame + interval;
        }
        if (director->isAnimating())
            director->step(step);
        player.afterFrame(frame);
        if (script.frameStats && now >= nextReport) {
            // Totals since the start, so that a reader can take any window of them.
            log("FRAMES: %.3f s, %ld stepped, %llu drawn", now - started, frame,
                static_cast<unsigned long long>(director->getDrawnFrames()));
            nextReport += 1.0;
        }
        if (player.isLastFrame(frame))
            break;
    }
    view->savePlacement();
    director->setRenderer(nullptr);
    return session.finish(frame, player.finish());
}

}  // namespace engine
