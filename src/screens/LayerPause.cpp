/*
 * Freezes a play layer's whole tree and lays a modal plate over it until a key or a tap lets play
 * go on. The host is stopped in create, init ties the plate and the keys to playOn, and playOn
 * takes the layer away and wakes the same tree.
 */
#include "screens/LayerPause.h"

#include "engine/action/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/schedule/Scheduler.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "text/BubbleLanguage.h"

namespace {

// Pauses or resumes the actions and callbacks of `node` and of everything below it.
void setTreePaused(engine::Node* node, bool paused) {
    engine::Director* director = engine::Director::getInstance();
    if (paused) {
        director->getScheduler()->pauseTarget(node);
        director->getActionManager()->pauseTarget(node);
    } else {
        director->getScheduler()->resumeTarget(node);
        director->getActionManager()->resumeTarget(node);
    }
    for (engine::Node* child : node->getChildren()) setTreePaused(child, paused);
}

}  // namespace

LayerPause* LayerPause::create(engine::Node* host) {
    // Done before the pause is built and added to the host, so the walk through the children does
    // not stop the pause itself.
    setTreePaused(host, true);
    return engine::initAndAutorelease(new LayerPause(host));
}

bool LayerPause::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const DialogLayout layout = DialogLayout::load(this, kLayout);
    auto* plate = DialogLayout::child<engine::ui::Widget>(layout.popup, "Panel_paused", kLayout);
    DialogLayout::setText(plate, "Text_paused", kTextKey, kLayout);
    DialogLayout::setText(plate, "Text_resume", kResumeTextKey, kLayout);
    DialogLayout::onTap(plate, [this] { playOn(); });
    DialogLayout::onKeys(layout.panelRoot,
                         {engine::KeyCode::P, engine::KeyCode::Escape, engine::KeyCode::PadStart,
                          engine::KeyCode::PadB},
                         [this] { playOn(); });
    return true;
}

void LayerPause::playOn() {
    // Copied out first, since host_ may be gone with this layer.
    engine::Node* host = host_;
    // Removing may delete this pause: nothing of it is touched afterwards.
    removeFromParent();
    // Uses the local copy only, as no member may be read here.
    setTreePaused(host, false);
}
