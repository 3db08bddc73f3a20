/*
 * Registers one keyboard listener that flips the view's full-screen state and reports whether it
 * used the key.
 */
#include "app/FullscreenKeys.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

void FullscreenKeys::install() {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [director, events](engine::KeyCode key, engine::Event*) {
        const bool toggles =
            key == engine::KeyCode::F11 ||
            (key == engine::KeyCode::Enter && events->isKeyPressed(engine::KeyCode::Alt));
        // The view is looked up at each press, not at install, so install needs no view; without
        // one the press is reported as not handled.
        engine::View* view = director->getView();
        if (!toggles || view == nullptr)
            return false;
        view->setFullscreen(!view->isFullscreen());
        return true;
    };
    events->addEventListenerWithFixedPriority(listener, kPriority);
}
