/*
 * Runs the game from the browser's animation callbacks. WebRunner::start() launches the
 * application, which has to leave a window view with the director, then builds a loop on the heap
 * and registers it. Each callback drains the SDL events, then ends the run, idles, skips a call
 * that came too early or steps one frame. Commits to the key-value store are noticed by comparing
 * a counter and told to the page through the JavaScript hooks. The exported C functions at the end
 * let the page look at the same global loop and director between callbacks.
 */
#include "engine/backend/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/backend/FrameClock.h"
#include "engine/backend/SceneDump.h"
#include "engine/backend/ScriptPlayer.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/SdlWindowView.h"
#include "engine/core/Log.h"
#include "engine/resource/FontCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"

// What the page hears of the game (its Module object may define either).
EM_JS(void, tellPageSaved, (), {
    if (Module.onSaved)
        Module.onSaved();
});
EM_JS(void, tellPageEnded, (int exitCode), {
    if (Module.onEnded)
        Module.onEnded(exitCode);
});
EM_JS(void, tellPageFontMissing, (), {
    if (Module.onFontMissing)
        Module.onFontMissing();
});

namespace engine {

namespace {

// One browser page runs one game: the loop lives from start() to the page's end.
class WebLoop {
public:
    // player_ is given the loop's own copy of the script, so script_ must stay declared before it:
    // members are initialized in the order of declaration.
    WebLoop(std::unique_ptr<Application> application, SdlWindowView& view,
            const RunScript& script)
        : application_(std::move(application)),
          view_(&view),
          director_(Director::getInstance()),
          input_(view),
          script_(script),
          player_(script_),
          clock_(seconds()),
          nextFrame_(seconds()),
          savedWrites_(KeyValueStore::getInstance().getCommittedWrites()) {}

    void frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        // ended_ is set after the last frame was stepped, so the run is wound up on the callback
        // after it.
        if (director_->isEnding() || ended_) {
            end();
            return;
        }
        if (background_.active() || !director_->isAnimating()) {
            // Both times follow the present while nothing is stepped, so the first frame back is
            // due at once and isn't taken for a late one.
            clock_.restart(seconds());
            nextFrame_ = seconds();
            return;
        }
        const double interval = std::max(director_->getAnimationInterval(), 0.001);
        const double now = seconds();
        // A display faster than the game's frame rate: skip the animation frames that come
        // before the game's next frame is due.
        if (now + interval / 2 < nextFrame_)
            return;
        // The due time advances by whole intervals to keep the average pace. With 40 ms frames and
        // one due at 100, a callback at 79 is skipped, one at 81 runs, and the next is due at 140,
        // not 121. Over five intervals late, say at 301, pacing starts afresh with 341 instead of
        // catching up.
        nextFrame_ = now - nextFrame_ > 5 * interval ? now + interval : nextFrame_ + interval;
        ++frame_;
        player_.queueInputFor(frame_);
        director_->step(clock_.step(now, interval));
        player_.afterFrame(frame_);
        tellPageOfSaves();
        if (player_.isLastFrame(frame_))
            ended_ = true;
    }

    // view_ doubles as the running flag: end() clears it, while the loop object itself stays
    // allocated.
    bool isRunning() const { return view_ != nullptr; }

private:
    // Two separate reasons, since a tab can be hidden and unfocused at once; the game returns when
    // both are gone.
    struct Background {
        bool hidden = false;
        bool unfocused = false;
        bool active() const { return hidden || unfocused; }
    };

    static double seconds() { return emscripten_get_now() / 1000.0; }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                handleWindow(event.window.event);
                break;
            default:
                input_.handle(event, background_.active());
                break;
        }
    }

    void handleWindow(Uint8 what) {
        // Compared with the state afterwards, so the application hears of changes only: losing
        // focus and then being hidden sends it to the background once.
        const Background before = background_;
        switch (what) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                view_->updateFrameSize();
                director_->setNeedsDrawing();
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                background_.hidden = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                background_.hidden = false;
                director_->setNeedsDrawing();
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
            application_->applicationDidEnterBackground();
            // Told here because frame() returns early in the background and would not report what
            // the application saved just now.
            tellPageOfSaves();
        } else if (before.active() && !background_.active()) {
            application_->applicationWillEnterForeground();
        }
    }

    // The page copies the save folder into the browser's storage after each commit.
    void tellPageOfSaves() {
        // Several commits since the last look make one call to the page.
        const unsigned long writes = KeyValueStore::getInstance().getCommittedWrites();
        if (writes == savedWrites_)
            return;
        savedWrites_ = writes;
        tellPageSaved();
    }

    void end() {
        emscripten_cancel_main_loop();
        director_->setRenderer(nullptr);
        const int exitCode = player_.finish();
        log("WEB: the game ended after %ld frames (exit code %d)", frame_, exitCode);
        // Saves made up to here are reported before the end, so the page hears of them first.
        tellPageOfSaves();
        tellPageEnded(exitCode);
        view_ = nullptr;
    }

    std::unique_ptr<Application> application_;
    SdlWindowView* view_;
    Director* director_;
    SdlInput input_;
    const RunScript script_;
    ScriptPlayer player_;
    FrameClock clock_;
    double nextFrame_;
    long frame_ = 0;
    bool ended_ = false;
    Background background_;
    unsigned long savedWrites_;
};

// Null until start() has found a view; it still points to the loop after the run has ended.
WebLoop* running = nullptr;

void runFrame(void* loop) {
    static_cast<WebLoop*>(loop)->frame();
}

}  // namespace

int WebRunner::start(std::unique_ptr<Application> application, const RunScript& script) {
    Director* director = Director::getInstance();
    SdlWindowView::setSurfaceAttributes(application->getSurfaceAttributes());
    application->applicationDidFinishLaunching();
    // Looked up only after the launch, which is what creates the view.
    auto* view = dynamic_cast<SdlWindowView*>(director->getView());
    if (!view) {
        log("WEB: the application has no canvas to run in");
        return 1;
    }
    director->setRenderer(&view->getRenderer());
    FontCache::getInstance().setMissingFileListener(
        [](const std::string&) { tellPageFontMissing(); });
    // Kept for the page's life: the browser calls it after main() has returned.
    running = new WebLoop(std::move(application), *view, script);
    // The first 0 leaves the pace to the browser's animation frames; the second makes this call
    // return instead of simulating an endless loop.
    emscripten_set_main_loop_arg(runFrame, running, 0, 0);
    return 0;
}

}  // namespace engine

// For the page's script: the running scene's tree as --dump writes it, whether the
// game got as far as running (when not, what it wrote is the page's message), and a font file
// the page wrote after the start (the texts that waited for it show).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* engine_dump_scene() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    // Without a running scene it is empty.
    static std::string json;
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    json = scene ? engine::SceneDump::toJson(*scene) : std::string();
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int engine_is_running() {
    return engine::running != nullptr && engine::running->isRunning() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void engine_font_arrived() {
    // Comes before the rendering below, so that the waiting texts can ask for their font again.
    // Either root may be null.
    engine::FontCache::getInstance().forgetFailures();
    const engine::Director* director = engine::Director::getInstance();
    for (engine::Node* root : {static_cast<engine::Node*>(director->getRunningScene()),
                               director->getNotificationNode()}) {
        if (root)
            engine::ui::Text::renderTextsWithoutGlyphs(*root);
    }
}

}
