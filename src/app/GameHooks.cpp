/*
 * Implements the two interfaces through which the play layer and the screens ask for things built
 * elsewhere, and registers them. Requests for play dialogs, hints and slides go to the layer
 * classes, and most scene changes go to SceneManager. The adapters hold no data of their own: each
 * call looks up the singleton or creates the layer at that moment. The hooks have to be installed
 * before play code or a screen calls through them.
 */
#include "app/GameHooks.h"

#include <memory>

#include "app/LayerStart.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "play/PlayScreens.h"
#include "screens/DialogLayout.h"
#include "screens/FocusScope.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerBubbleQuitLevel.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "screens/LayerPause.h"
#include "screens/Refusal.h"
#include "screens/ScreenNavigation.h"
#include "screens/Tools.h"
#include "tutorial/LayerTech.h"

namespace {

class GameScreens : public PlayScreens {
public:
    void stopLoading() override { SceneManager::getInstance()->stopLoading(); }
    engine::Node* createLevelWin() override { return LayerLevelWin::create(); }
    engine::Node* createLevelLost() override { return LayerLevelLost::create(); }
    // The cast is unchecked, so `lost` must be a node that createLevelLost returned.
    void showLostMascot(engine::Node* lost) override {
        static_cast<LayerLevelLost*>(lost)->showDogiAM();
    }
    engine::Node* createMenu(engine::Vec2 startPos) override {
        LayerBubbleMenu* menu = LayerBubbleMenu::create();
        // A failed create is passed on to the caller as null, without a start position being set.
        if (menu != nullptr)
            menu->setStartPos(startPos);
        return menu;
    }
    // Both the menu and the quit-level dialog count as a menu here; a null node gives false.
    bool isMenu(engine::Node* node) override {
        return dynamic_cast<LayerBubbleMenu*>(node) || dynamic_cast<LayerBubbleQuitLevel*>(node);
    }
    engine::Node* createPause(engine::Node* host) override { return LayerPause::create(host); }
    engine::Node* createTutorial() override { return LayerTech::create(); }
    // As with the lost dialog, the cast is unchecked: `hint` must come from createTutorial.
    void showTutorial(engine::Node* hint, int step) override {
        static_cast<LayerTech*>(hint)->showTech(step);
    }
    void refuse(engine::Node* pressed, const std::string& key, const std::string& value) override {
        Refusal::refuse(pressed, key, value);
    }
    engine::FiniteTimeAction* slideIn(engine::Vec2 target) override {
        return Tools::leftInAction2(target);
    }
    engine::FiniteTimeAction* slideOut() override { return Tools::rightOutAction(); }
    // Escape and the pad's B button share one handler.
    void dialogKeys(engine::Node* panelRoot, engine::Node* preferred,
                    std::function<void()> onEscape) override {
        DialogLayout::onKeys(panelRoot, {engine::KeyCode::Escape, engine::KeyCode::PadB},
                             std::move(onEscape));
        DialogLayout::focus(panelRoot, preferred);
    }
    engine::Node* openFocusBar(engine::Node* owner, engine::Node* itemsRoot,
                               FocusBar bar) override {
        FocusScope* scope = FocusScope::attach(owner, itemsRoot);
        if (scope == nullptr)
            return nullptr;
        // The list is copied into the closure because `bar` ends with this call. Items are rebuilt
        // on each call, so a button that has stopped being interactive drops out: of three buttons
        // with the second disabled, the first and third remain, in order. The buttons must still
        // exist whenever this runs.
        scope->items = [buttons = bar.buttons] {
            std::vector<FocusScope::Item> items;
            for (engine::ui::Button* button : buttons) {
                if (button->isInteractive())
                    items.push_back({button, [button] { button->press(); }});
            }
            return items;
        };
        scope->preferred = [preferred = bar.preferred] { return preferred; };
        scope->onEdge = std::move(bar.onEdge);
        scope->onKey = std::move(bar.onKey);
        scope->onMouse = std::move(bar.onMouse);
        // Comes last, when the items, the preferred button and the handlers are all in place.
        scope->reveal();
        return scope;
    }
};

class GameNavigation : public ScreenNavigation {
public:
    void showLevel() override { SceneManager::getInstance()->showLevel(); }
    void showSelectWin() override { SceneManager::getInstance()->showSelectWin(); }
    void showQuitSelect() override { SceneManager::getInstance()->showQuitSelect(); }
    // Unlike the other changes, the title is built here and handed straight to the director.
    void showTitle() override {
        engine::Director::getInstance()->replaceScene(LayerStart::createScene());
    }
    void stopLoading() override { SceneManager::getInstance()->stopLoading(); }
};

}  // namespace

void installGameHooks() {
    // Captures nothing, so SceneManager is fetched only when the shop is opened.
    DataCenter::getInstance()->setShopOpener([](BuyBostterListener* listener, _BUY_ITEM_TYPE item) {
        SceneManager::getInstance()->showBostter(listener, item);
    });
    PlayScreens::install(std::make_unique<GameScreens>());
    ScreenNavigation::install(std::make_unique<GameNavigation>());
}
