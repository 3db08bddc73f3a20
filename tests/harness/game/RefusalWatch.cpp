#include "RefusalWatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineHarness.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "screens/Refusal.h"

RefusalWatch::RefusalWatch(engine::Node* widget, engine::RecordingAudioEngine& audio)
    : widget_(widget), audio_(audio), soundsBefore_(audio.effectsPlayed().size()) {
    if (widget_ != nullptr)
        home_ = widget_->getPosition();
}

void RefusalWatch::expectRefused(const std::string& text,
                                 const std::function<void(float)>& stepSeconds) {
    ASSERT_NE(widget_, nullptr);
    const std::vector<std::string> played = audio_.effectsPlayed();
    EXPECT_EQ(std::count(played.begin() + static_cast<long>(soundsBefore_), played.end(),
                         "music/Refuse.mp3"),
              1);
    EXPECT_EQ(Refusal::shownText(), text);
    // The text leaves the widget it speaks for in sight.
    const engine::Node* said =
        engine::Director::getInstance()->getRunningScene()->getChildByName(Refusal::kTextName);
    ASSERT_NE(said, nullptr);
    EXPECT_FALSE(harness::worldBox(said).intersectsRect(harness::worldBox(widget_)))
        << "the text covers the refused widget";
    stepSeconds(Refusal::kShakeSeconds / 3);
    EXPECT_NE(widget_->getPosition(), home_) << "the refused widget does not shake";
    stepSeconds(Refusal::kShakeSeconds);
    EXPECT_NEAR(widget_->getPosition().x, home_.x, 0.01f) << "the shake ends off its place";
    EXPECT_NEAR(widget_->getPosition().y, home_.y, 0.01f);
    // The text goes again.
    stepSeconds(Refusal::kTextSeconds);
    EXPECT_EQ(Refusal::shownText(), "");
}
