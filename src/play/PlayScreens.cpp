/*
 * Keeps one replaceable screens object, built on first use, and supplies zero-length default
 * slides.
 */
#include "play/PlayScreens.h"

#include "engine/action/DelayTime.h"

namespace {

std::unique_ptr<PlayScreens>& installed() {
    static std::unique_ptr<PlayScreens> screens = std::make_unique<PlayScreens>();
    return screens;
}

}  // namespace

PlayScreens& PlayScreens::get() {
    return *installed();
}

void PlayScreens::install(std::unique_ptr<PlayScreens> screens) {
    // Null restores the base, so get() can dereference unchecked; replacing destroys the old
    // object and leaves references to it dangling.
    installed() = screens ? std::move(screens) : std::make_unique<PlayScreens>();
}

engine::FiniteTimeAction* PlayScreens::slideIn(engine::Vec2) {
    // A zero delay, not null, can still be placed in a sequence.
    return engine::DelayTime::create(0.0f);
}

engine::FiniteTimeAction* PlayScreens::slideOut() {
    return engine::DelayTime::create(0.0f);
}
