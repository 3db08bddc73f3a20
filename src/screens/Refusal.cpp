#include "screens/Refusal.h"

#include <algorithm>
#include <vector>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/Tools.h"
#include "text/BubbleLanguage.h"

namespace {

constexpr int kShakeTag = 0x5eef;
constexpr int kLabelsBackTag = 0x5ef0;
constexpr int kTextZ = 100000;
constexpr float kFontSize = 30.0f;
constexpr float kMargin = 12.0f;
constexpr float kGap = 8.0f;
// How far a text said over its widget rises while it shows.
constexpr float kRise = 24.0f;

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

// Whether `box` covers a button, plate or text shown beside `widget`, or crosses the edge of
// what they stand on (a dialog's board).
bool coversNeighbour(const engine::Rect& box, const engine::Node* widget) {
    const engine::Node* parent = widget->getParent();
    if (parent == nullptr)
        return false;
    const engine::Rect board = DialogLayout::screenBox(parent);
    if (!box.intersection(board).isEmpty() && box.intersection(board) != box)
        return true;
    for (const engine::Node* other : parent->getChildren()) {
        const bool drawn = dynamic_cast<const engine::ui::Button*>(other) != nullptr ||
                           dynamic_cast<const engine::ui::ImageView*>(other) != nullptr ||
                           dynamic_cast<const engine::ui::Text*>(other) != nullptr;
        if (other != widget && drawn && other->isVisible() &&
            !box.intersection(DialogLayout::screenBox(other)).isEmpty())
            return true;
    }
    return false;
}

// A text said over `widget` takes the place of its labels (its Text children) and of the
// pictures drawn between them (a divider): they hide while it shows and come back after. The
// pictures beside them (a coin) stay; the text's room is the widget's box between those.
engine::Rect standInForLabels(engine::Node* widget) {
    const engine::Rect own = DialogLayout::screenBox(widget);
    // The labels' span, which holds the widget's middle even where it has no labels.
    float first = own.getMidX();
    float last = own.getMidX();
    for (const engine::Node* child : widget->getChildren())
        if (dynamic_cast<const engine::ui::Text*>(child) != nullptr) {
            first = std::min(first, DialogLayout::screenBox(child).getMinX());
            last = std::max(last, DialogLayout::screenBox(child).getMaxX());
        }
    std::vector<engine::Node*> covered;
    float left = own.getMinX();
    float right = own.getMaxX();
    for (engine::Node* child : widget->getChildren()) {
        const bool label = dynamic_cast<const engine::ui::Text*>(child) != nullptr;
        if (!label && dynamic_cast<const engine::ui::ImageView*>(child) == nullptr)
            continue;
        const engine::Rect box = DialogLayout::screenBox(child);
        if (label || (box.getMidX() >= first && box.getMidX() <= last))
            covered.push_back(child);
        else if (box.getMidX() < first)
            left = std::max(left, box.getMaxX());
        else
            right = std::min(right, box.getMinX());
    }
    const auto show = [covered](bool shown) {
        for (engine::Node* child : covered) child->setVisible(shown);
    };
    show(false);
    widget->stopActionByTag(kLabelsBackTag);
    auto* back = engine::Sequence::create(engine::DelayTime::create(Refusal::kTextSeconds),
                                          engine::CallFunc::create([=] { show(true); }));
    back->setTag(kLabelsBackTag);
    widget->runAction(back);
    return {left, own.getMinY(), right - left, own.size.height};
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

void Refusal::refuseWithoutLife(engine::Node* widget) {
    DataCenter* data = DataCenter::getInstance();
    if (data->getLifeNum() < 1)
        refuse(widget, "TEXT_NEXT_LIFE_IN", Tools::getTimeStr(data->getRecoverTime()));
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
    const engine::Size size = label->getContentSize();
    // Its box centred on `at`, moved wholly on screen.
    const auto placed = [&](engine::Vec2 at) {
        at.x = std::clamp(at.x, std::min(kMargin + size.width / 2, visible.width / 2),
                          std::max(visible.width - kMargin - size.width / 2, visible.width / 2));
        at.y =
            std::clamp(at.y, kMargin + size.height / 2, visible.height - kMargin - size.height / 2);
        return engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    };
    const auto placeAt = [label](const engine::Rect& box) {
        label->setPosition({box.getMidX(), box.getMidY()});
    };
    placeAt(placed({visible.width / 2, visible.height / 2}));
    if (widget != nullptr) {
        // Above the widget, else below it, where it covers neither the widget nor anything
        // beside it; where both would, over the widget itself in place of its labels, rising.
        const engine::Rect own = DialogLayout::screenBox(widget);
        const engine::Rect beside[] = {
            placed({own.getMidX(), own.getMaxY() + kGap + size.height / 2}),
            placed({own.getMidX(), own.getMinY() - kGap - size.height / 2})};
        const auto free =
            std::find_if(std::begin(beside), std::end(beside), [&](const engine::Rect& b) {
                return b.intersection(own).isEmpty() && !coversNeighbour(b, widget);
            });
        if (free != std::end(beside)) {
            placeAt(*free);
        } else {
            const engine::Rect room = standInForLabels(widget);
            placeAt(room);
            DialogLayout::fitWidth(label, room.size.width * DialogLayout::kTitleRoom);
            label->runAction(engine::MoveBy::create(kTextSeconds, {0, kRise}));
        }
    }
    running->addChild(label, kTextZ);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kTextSeconds - 0.4f),
                                              engine::FadeOut::create(0.4f),
                                              engine::RemoveSelf::create()));
}
