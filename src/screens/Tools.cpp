/*
 * Puts numbers on labels and builds the stock dialog and button animations, while the clock, time
 * text, angle, list and language questions go straight to plain_maths. Both label classes share
 * one template for showing a number and one for counting up; the public overloads only pick the
 * type. The animation functions return an action without starting it, so the caller has to run it
 * on a node. The count-up is different: it runs its own action on the label.
 */
#include "screens/Tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "audio/AudioManager.h"
#include "data/PlainMaths.h"
#include "engine/action/Actions.h"
#include "engine/device/Device.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextBMFont.h"

namespace {

float visibleWidth() {
    return engine::Director::getInstance()->getVisibleSize().width;
}

// A scale step of the wobble; every easing of the dialog animations has rate 1.
engine::FiniteTimeAction* scaleOut(float duration, float sx, float sy) {
    return engine::EaseOut::create(engine::ScaleTo::create(duration, sx, sy), 1.0f);
}
engine::FiniteTimeAction* scaleIn(float duration, float sx, float sy) {
    return engine::EaseIn::create(engine::ScaleTo::create(duration, sx, sy), 1.0f);
}

// The first move takes no time and is relative: it shifts the node one screen width left of
// wherever it stands, so it starts off screen only if it was placed at about its final position.
// The second move is absolute and overshoots `target` slightly before settling.
engine::FiniteTimeAction* slideIn(engine::Vec2 target, float duration) {
    AudioManager::getInstance()->playEffectMenuPass();
    return engine::Sequence::create(
        engine::MoveBy::create(0.0f, engine::Vec2(-visibleWidth(), 0.0f)),
        engine::EaseBackOut::create(engine::MoveTo::create(duration, target)));
}

template <typename Label>
void showNumber(Label* label, unsigned long n) {
    if (label != nullptr) {
        label->setString(Tools::numberFormat(n));
    }
}

template <typename Label>
void countUp(Label* label, unsigned long from, unsigned long to, float duration) {
    if (label == nullptr) {
        return;
    }
    // Only rising values are animated; an equal or lower `to` shows at once. Past this point d is
    // at least 1, so the unsigned subtraction cannot wrap and the division by d below is never by
    // zero.
    if (to <= from) {
        showNumber(label, to);
        return;
    }
    unsigned long d = to - from;
    // A duration under 0.1 s would leave no step at all; count in one step then.
    auto steps = static_cast<unsigned long>(duration * 10.0f);
    if (steps < 1) {
        steps = 1;
    }
    unsigned long step = d / steps;
    float pause = 0.1f;
    // Fewer units than tenths of a second: count one unit at a time and stretch the pause instead.
    // From 0 to 4 in 1 s gives 10 steps and step 0, which become 4 steps of 1 with a pause of 0.25
    // s.
    if (step < 1) {
        step = 1;
        steps = d;
        pause = duration / static_cast<float>(d);
    }
    // The label is the action's target, so it outlives every update.
    std::vector<engine::FiniteTimeAction*> updates;
    // The division drops a remainder, which the two extra updates make up. From 0 to 259 in 1 s
    // the step is 25: the tenth update shows 250, the eleventh is capped from 275 to 259 and the
    // twelfth shows `to` itself. From 0 to 19 the step is 1, so the eleventh shows 11 and the last
    // jumps to 19.
    const unsigned long count = steps + 2;
    for (unsigned long k = 1; k <= count; ++k) {
        unsigned long value = k == count ? to : std::min(from + k * step, to);
        // `value` is captured by copy because the callback runs long after this loop has ended.
        updates.push_back(engine::CallFunc::create([label, value] { showNumber(label, value); }));
        updates.push_back(engine::DelayTime::create(pause));
    }
    label->runAction(engine::Sequence::createWithVector(updates));
}

}  // namespace

std::string Tools::numberFormat(unsigned long n) {
    return plain_maths::numberFormat(n);
}

void Tools::showFontNum(engine::BitmapLabel* label, unsigned long n) {
    showNumber(label, n);
}
void Tools::showFontNum(engine::ui::TextBMFont* label, unsigned long n) {
    showNumber(label, n);
}

void Tools::addFontNum(engine::BitmapLabel* label, unsigned long from, unsigned long to,
                       float duration) {
    countUp(label, from, to, duration);
}
void Tools::addFontNum(engine::ui::TextBMFont* label, unsigned long from, unsigned long to,
                       float duration) {
    countUp(label, from, to, duration);
}

long Tools::getcurrTime() {
    return plain_maths::getcurrTime();
}

std::string Tools::getTimeStr(long seconds) {
    return plain_maths::getTimeStr(seconds);
}

float Tools::getAngle(engine::Vec2 from, engine::Vec2 to) {
    return plain_maths::getAngle(from, to);
}

float Tools::getAngleDu(engine::Vec2 from, engine::Vec2 to) {
    return plain_maths::getAngleDu(from, to);
}

engine::FiniteTimeAction* Tools::wobbleAction(float sx, float sy) {
    return engine::Sequence::create(
        scaleOut(0.1f, 0.8f * sx, 1.1f * sy), scaleIn(0.2f, 1.1f * sx, 0.9f * sy),
        scaleOut(0.1f, 0.9f * sx, 1.05f * sy), scaleIn(0.1f, 1.05f * sx, 0.95f * sy),
        scaleOut(0.1f, 0.95f * sx, 1.05f * sy), scaleIn(0.1f, sx, sy));
}

// One round is 0.3 s of rest, the 0.7 s wobble and 1.7 s of rest, 2.7 s in all. It settles on
// scale 1, whatever scale the node had before.
engine::RepeatForever* Tools::createButtonAction(float, float) {
    return engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                                  wobbleAction(1.0f, 1.0f),
                                                                  engine::DelayTime::create(1.7f)));
}

engine::FiniteTimeAction* Tools::leftInAction(engine::Vec2 target) {
    return slideIn(target, 0.48f);
}

engine::FiniteTimeAction* Tools::leftInAction2(engine::Vec2 target) {
    return slideIn(target, 0.24f);
}

// Moves relative to where the node stands, so it needs no target; the easing draws back a little
// to the left before it leaves.
engine::FiniteTimeAction* Tools::rightOutAction() {
    AudioManager::getInstance()->playEffectMenuPass();
    return engine::EaseBackIn::create(
        engine::MoveBy::create(0.48f, engine::Vec2(1.5f * visibleWidth(), 0.0f)));
}

// Grows from the scale the node has when the action starts, so the caller shrinks it first if it
// is to pop up. Eight short steps of 0.04 s then make it quiver, the last one ending on exactly 1.
engine::FiniteTimeAction* Tools::menuJumpIn(engine::Vec2 target) {
    AudioManager::getInstance()->playEffectMenuPopup();
    return engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f),
                              engine::MoveTo::create(0.2f, target)),
        engine::ScaleTo::create(0.04f, 1.06f, 0.98f), engine::ScaleTo::create(0.04f, 1.09f, 0.97f),
        engine::ScaleTo::create(0.04f, 1.13f, 0.97f), engine::ScaleTo::create(0.04f, 1.08f, 0.99f),
        engine::ScaleTo::create(0.04f, 1.03f, 1.02f), engine::ScaleTo::create(0.04f, 0.98f, 1.04f),
        engine::ScaleTo::create(0.04f, 1.01f, 1.02f), engine::ScaleTo::create(0.04f, 1.0f, 1.0f));
}

// The instant scale to 1 makes the shrinking start at full size even if a jump-in was cut short.
// The node ends at scale 0 but stays in the scene; removing it is up to the caller.
engine::FiniteTimeAction* Tools::menuJumpOut(engine::Vec2 target) {
    AudioManager::getInstance()->playEffectMenuPopout();
    return engine::Sequence::create(
        engine::ScaleTo::create(0.0f, 1.0f),
        engine::EaseQuinticActionIn::create(engine::Spawn::create(
            engine::MoveTo::create(0.4f, target), engine::ScaleTo::create(0.4f, 0.0f))));
}

bool Tools::isContainsBubble(const std::vector<BBubble*>& list, const BBubble* bubble) {
    return plain_maths::contains(list, bubble);
}

bool Tools::isTWChinese() {
    return plain_maths::isTWChinese();
}
