/*
 * Builds the title screen and reacts to its two buttons. The scene holds one layer, whose init
 * loads the layout, wires the buttons, picks the title picture, starts the animations and adds a
 * hidden loading panel. That panel's visibility is also the screen's state: once play has shown
 * it, both button handlers ignore further presses. Play then leads to the level selection through
 * SceneManager, while help opens as a child of this layer.
 */
#include "app/LayerStart.h"

#include "app/SceneManager.h"
#include "audio/AudioManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/FocusScope.h"
#include "screens/LayerHelp.h"
#include "screens/LoadingOverlay.h"
#include "text/BubbleLanguage.h"

engine::Scene* LayerStart::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (LayerStart* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

LayerStart* LayerStart::create() {
    return engine::initAndAutorelease(new LayerStart());
}

bool LayerStart::init() {
    if (!Layer::init()) {
        return false;
    }
    initLayout();
    return true;
}

// The fallback is an empty string and not null because initLayout builds a std::string from the
// result.
const char* LayerStart::titlePicture(int language) {
    switch (language) {
        case BubbleLanguage::LANGUAGE_ENGLISH:
            return "imgs/title_en.png";
        case BubbleLanguage::LANGUAGE_CHINESE:
            return "imgs/title_cn.png";
        case BubbleLanguage::LANGUAGE_CHINESE_TW:
            return "imgs/title_cn_tw.png";
        case BubbleLanguage::LANGUAGE_JAPANESE:
            return "imgs/title_jp.png";
        case BubbleLanguage::LANGUAGE_KOREAN:
            return "imgs/title_kr.png";
        default:
            return "";
    }
}

void LayerStart::initLayout() {
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(m_visibleSize.width / 2, m_visibleSize.height / 2);

    m_root = engine::LayoutReader::createNode(LAYOUT_FILE);
    // Anchored at its middle and placed at the middle of the view: in a view of 800 by 600 the
    // root sits at (400, 300).
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(centre);
    addChild(m_root);

    // Each named child is used only if the lookup finds it, so a layout lacking one still gives a
    // screen without that part.
    if (auto* play = DialogLayout::child<engine::ui::Button>(m_root, "Button_play", LAYOUT_FILE)) {
        play->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                playButtoncallback(sender, type);
            });
        pulse(play);
    }
    DialogLayout::wire(DialogLayout::child<engine::ui::Button>(m_root, "Button_help", LAYOUT_FILE),
                       this, &LayerStart::helpButtonCallback);
    auto* titleText = DialogLayout::child<engine::ui::Text>(m_root, "Text_title", LAYOUT_FILE);
    if (titleText) {
        // The text is translated even though the picture normally replaces it: it stays as the
        // title when the layout has no Image_title.
        BubbleLanguage::changeLanguage(titleText, "TEXT_GAME_NAME");
    }
    if (auto* title =
            DialogLayout::child<engine::ui::ImageView>(m_root, "Image_title", LAYOUT_FILE)) {
        const std::string picture = titlePicture(BubbleLanguage::getLanguage());
        // A language without its own picture keeps the one the layout gave the node. The text is
        // hidden below in that case too.
        if (!picture.empty()) {
            title->loadTexture(picture, engine::ui::TextureResType::LOCAL);
        }
        title->setScale(1.0f);
        title->ignoreContentAdaptWithSize(true);
        title->setVisible(true);
        if (titleText) {
            titleText->setVisible(false);
        }
    }

    if (engine::Timeline* timeline = engine::Timeline::create(LAYOUT_FILE, 0)) {
        m_root->runAction(timeline);
        timeline->gotoFrameAndPlay(1, true);
    }

    if (FocusScope* focus = FocusScope::attach(m_root, m_root)) {
        // The button is looked up by name at each call instead of being kept as a pointer.
        focus->preferred = [this] { return m_root->getChildByName("Button_play"); };
    }

    m_loading = LoadingOverlay::create();
    // Order 1 puts the panel above the root and the help layer, which are added without an order.
    addChild(m_loading, 1);
    m_loading->setVisible(false);
}

// Stretches the width by a tenth and back, then the height, then rests. ScaleTo aims at absolute
// scales, so the button's own are read first: from 0.8 the width goes to 0.88 and returns to 0.8.
// One round takes four times 0.2 s plus 3 s, 3.8 s in all.
void LayerStart::pulse(engine::Node* button) {
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.1f * sx, sy), engine::ScaleTo::create(0.2f, sx, sy),
        engine::ScaleTo::create(0.2f, sx, 1.1f * sy), engine::ScaleTo::create(0.2f, sx, sy),
        engine::DelayTime::create(3.0f))));
}

void LayerStart::helpButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // Acts on release only, and not once play has been pressed.
    if (!DialogLayout::touchEnded(type) || m_loading->isVisible()) {
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    // Below the loading panel (z 1), above the title.
    if (LayerHelp* help = LayerHelp::create()) {
        addChild(help);
    }
}

void LayerStart::playButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The loading panel is up from the first press on: a second press must not start the
    // journey twice.
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_loading->isVisible()) {
        return;
    }
    m_loading->setVisible(true);
    AudioManager::getInstance()->playEffectClick();
    // The scene change runs from an action a moment later, not inside the touch callback, when the
    // panel is already set visible.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.01f),
        engine::CallFunc::create([] { SceneManager::getInstance()->showSelect(); })));
}
