#include "screens/Refusal.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "text/BubbleLanguage.h"

namespace {

constexpr int kShakeTag = 0x5eef;
constexpr int kTextZ = 100000;
constexpr float kFontSize = 30.0f;
constexpr float kMargin = 12.0f;

// Left and right a few points, settling where it started.
void shake(engine::Node* widget) {
    if (widget->getActionByTag(kShakeTag) != nullptr)
        return;
    const float step = Refusal::kShakeSeconds / 5;
    auto* action = engine::Sequence::create(
        engine::MoveBy::create(step, {9, 0}), engine::MoveBy::create(step, {-16, 0}),
        engine::MoveBy::create(step, {12, 0}), engine::MoveBy::create(step, {-8, 0}),
        engine::MoveBy::create(step, {3, 0}));
    action->setTag(kShakeTag);
    widget->runAction(action);
}

engine::Scene* scene() {
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

std::string Refusal::text(const std::string& key, const std::string& value) {
    std::string said = BubbleLanguage::getLanguageText(key);
    const std::size_t at = said.find("{}");
    if (at != std::string::npos)
        said.replace(at, 2, value);
    return said;
}

std::string Refusal::shownText() {
    engine::Scene* running = scene();
    auto* shown =
        running ? dynamic_cast<engine::ui::Text*>(running->getChildByName(kTextName)) : nullptr;
    return shown ? shown->getString() : std::string();
}

void Refusal::refuse(engine::Node* widget, const std::string& key, const std::string& value) {
    AudioManager::getInstance()->playEffectRefuse();
    if (widget != nullptr)
        shake(widget);
    say(widget, text(key, value));
}

void Refusal::say(engine::Node* widget, const std::string& said) {
    engine::Scene* running = scene();
    if (running == nullptr)
        return;
    running->removeChildByName(kTextName);
    auto* label = engine::ui::Text::create(said, BubbleLanguage::getLanguageFontFile(), kFontSize);
    label->setName(kTextName);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({96, 52, 22, 255}, 3);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float halfW = label->getContentSize().width / 2;
    const float halfH = label->getContentSize().height / 2;
    engine::Vec2 at(visible.width / 2, visible.height / 2);
    if (widget != nullptr) {
        const engine::Size size = widget->getContentSize();
        const engine::Vec2 top = widget->convertToWorldSpace({size.width / 2, size.height});
        at = top + engine::Vec2(0, 8 + halfH);
        // A widget at the top of the screen (the map's life display) has it said below.
        if (at.y + halfH > visible.height - kMargin)
            at = widget->convertToWorldSpace({size.width / 2, 0}) - engine::Vec2(0, 8 + halfH);
    }
    // Wholly on screen, wherever the widget is.
    at.x = std::clamp(at.x, std::min(kMargin + halfW, visible.width / 2),
                      std::max(visible.width - kMargin - halfW, visible.width / 2));
    at.y = std::clamp(at.y, kMargin + halfH, visible.height - kMargin - halfH);
    label->setPosition(at);
    running->addChild(label, kTextZ);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kTextSeconds - 0.4f),
                                              engine::FadeOut::create(0.4f),
                                              engine::RemoveSelf::create()));
}
