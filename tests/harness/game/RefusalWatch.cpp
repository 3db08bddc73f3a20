/*
 * Checks that a refused press is heard, explained in readable text and shaken out, then leaves the
 * widget as it was. The constructor takes a snapshot before the press, and expectRefused()
 * compares the game with it while moving virtual time forward in three steps. The check of where
 * the text lies must come before those steps, while the text is still up.
 */
#include "RefusalWatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineHarness.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/Refusal.h"

namespace {

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return !a.intersection(b).isEmpty();
}

// A node's own flag is not enough: one hidden ancestor hides the whole branch, so the walk goes up
// to the root.
bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// Every button, plate and text shown in `node`'s tree that the said text lies on, leaving out
// `widget`'s own tree and what `widget` stands on (a board or picture holding its whole box).
void expectNoneCovered(const engine::Node* node, const engine::Node* widget,
                       const engine::Rect& said) {
    // Returning here skips the widget's whole subtree, because expectSaidInSight() judges the
    // widget's own parts by other rules.
    if (node == widget)
        return;
    const engine::Rect box = harness::worldBox(node);
    const bool drawn = dynamic_cast<const engine::ui::Button*>(node) != nullptr ||
                       dynamic_cast<const engine::ui::ImageView*>(node) != nullptr ||
                       dynamic_cast<const engine::ui::Text*>(node) != nullptr;
    const engine::Rect own = harness::worldBox(widget);
    // The intersection equals `own` only when `box` holds the widget completely. A 400x300 board
    // around a 100x40 button is therefore exempt, while a neighbour that merely overlaps the
    // button is still checked.
    if (drawn && shown(node) && box.intersection(own) != own) {
        EXPECT_FALSE(overlaps(said, box)) << "the text covers " << node->getName();
    }
    for (const engine::Node* child : node->getChildren()) expectNoneCovered(child, widget, said);
}

}  // namespace

void expectSaidInSight(const engine::Node* widget) {
    const engine::Node* said =
        engine::Director::getInstance()->getRunningScene()->getChildByName(Refusal::kTextName);
    // A failed ASSERT leaves this function only; expectRefused() carries on with its later checks.
    ASSERT_NE(said, nullptr);
    const engine::Rect box = harness::worldBox(said);
    const engine::Rect own = harness::worldBox(widget);
    if (overlaps(box, own)) {
        // Said over the widget itself: in place of its labels, the widget's ends in sight, and
        // on none of its pictures that still show (a coin, a divider).
        EXPECT_LT(box.size.width, own.size.width) << "the text hides the widget it speaks for";
        for (const engine::Node* child : widget->getChildren()) {
            const bool label = dynamic_cast<const engine::ui::Text*>(child) != nullptr;
            if (label) {
                EXPECT_FALSE(child->isVisible()) << "the text lies on " << child->getName();
            } else if (dynamic_cast<const engine::ui::ImageView*>(child) != nullptr &&
                       child->isVisible()) {
                EXPECT_FALSE(overlaps(box, harness::worldBox(child)))
                    << "the text lies on " << child->getName();
            }
        }
    }
    ASSERT_NE(widget->getParent(), nullptr);
    // Starting at the parent takes in the widget's siblings and their subtrees, but nothing higher
    // up in the scene.
    expectNoneCovered(widget->getParent(), widget, box);
}

RefusalWatch::RefusalWatch(engine::Node* widget, engine::RecordingAudioEngine& audio)
    : widget_(widget), audio_(audio), soundsBefore_(audio.effectsPlayed().size()) {
    // A null widget is tolerated here, since expectRefused() reports it as a test failure.
    if (widget_ == nullptr)
        return;
    home_ = widget_->getPosition();
    // Parts hidden before the press are left out, so they are not expected to appear afterwards.
    // The pointers are not owned: the children must outlive this watch.
    for (engine::Node* child : widget_->getChildren())
        if (child->isVisible())
            shownParts_.push_back(child);
}

void RefusalWatch::expectRefused(const std::string& text,
                                 const std::function<void(float)>& stepSeconds) {
    ASSERT_NE(widget_, nullptr);
    const std::vector<std::string> played = audio_.effectsPlayed();
    // Counting starts after the sounds noted at construction, so the recorded list must not be
    // cleared in between.
    EXPECT_EQ(std::count(played.begin() + static_cast<long>(soundsBefore_), played.end(),
                         "music/Refuse.mp3"),
              1);
    EXPECT_EQ(Refusal::shownText(), text);
    expectSaidInSight(widget_);
    stepSeconds(Refusal::kShakeSeconds / 3);
    EXPECT_NE(widget_->getPosition(), home_) << "the refused widget does not shake";
    // With the third already stepped, this makes 4/3 of the shake time, safely past its end.
    stepSeconds(Refusal::kShakeSeconds);
    EXPECT_NEAR(widget_->getPosition().x, home_.x, 0.01f) << "the shake ends off its place";
    EXPECT_NEAR(widget_->getPosition().y, home_.y, 0.01f);
    // The text goes again, and what it stood in for comes back.
    stepSeconds(Refusal::kTextSeconds);
    EXPECT_EQ(Refusal::shownText(), "");
    for (const engine::Node* part : shownParts_)
        EXPECT_TRUE(part->isVisible()) << part->getName() << " stays hidden";
}
