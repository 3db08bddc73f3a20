/*
 * Drives the title screen from launch to the first level or the map, by touches, keys and stepped
 * frames. Each test launches the game, finds nodes by path in the running layer, acts, steps, and
 * then reads the nodes, the play level in DataCenter or the recorded audio calls. Anything the
 * launch depends on, such as the language or a save record, is put in place before launch(); a
 * test that changes the language also resets DataCenter in between.
 */
#include "app/LayerStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/GameHarness.h"
#include "screens/LayerHelp.h"
#include "screens/LayerSelectLevel.h"
#include "text/BubbleLanguage.h"

namespace {

class LayerStartTest : public GameTest {
protected:
    // The language override is set through a static call and would carry over into later tests, so
    // it is cleared here even for tests that never set one.
    void TearDown() override {
        engine::Device::clearLanguageOverride();
        GameTest::TearDown();
    }
    // Goes from the running scene to its first child, the layer, then to that layer's first child,
    // the layout root, and looks the path up from there. A missing scene, layer or layout gives
    // null, which callers assert on.
    engine::Node* layoutNode(const std::string& path) {
        engine::Scene* scene = runningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        engine::Node* layer = scene->getChildren().front();
        return layer->getChildren().empty() ? nullptr
                                            : findNode(layer->getChildren().front(), path);
    }
    // The loading panel, the layer's second child.
    engine::Node* loading() {
        // Takes the running scene and its layer for granted, so call it only after launch().
        engine::Node* layer = runningScene()->getChildren().front();
        return layer->getChildrenCount() > 1 ? layer->getChildren()[1] : nullptr;
    }
    // A failed ASSERT ends only this helper and the calling test runs on. The tap goes to the
    // button's anchor point in world space, so it follows the button wherever the layout puts it.
    void pressPlay() {
        engine::Node* play = layoutNode("Button_play");
        ASSERT_NE(play, nullptr);
        tap(play->convertToWorldSpace(play->getAnchorPointInPoints()));
    }
    std::size_t effectsPlayed() { return audio().effectsPlayed().size(); }
};

struct TitleCase {
    const char* tag;
    // What DataCenter::getLan() must give for the tag; it also picks the expected title text and
    // font.
    int language;
    const char* picture;
};

// A language of its own shows its picture; any other keeps the layout's English one.
const TitleCase kTitles[] = {
    {"en", BubbleLanguage::LANGUAGE_ENGLISH, "imgs/title_en.png"},
    {"zh", BubbleLanguage::LANGUAGE_CHINESE, "imgs/title_cn.png"},
    {"zh-Hant", BubbleLanguage::LANGUAGE_CHINESE_TW, "imgs/title_cn_tw.png"},
    {"ja", BubbleLanguage::LANGUAGE_JAPANESE, "imgs/title_jp.png"},
    {"ko", BubbleLanguage::LANGUAGE_KOREAN, "imgs/title_kr.png"},
    {"fr", 2, "imgs/title_en.png"},
};

// The game is launched anew for each language within one test, so every round sets the override
// and resets DataCenter before its launch.
TEST_F(LayerStartTest, TheTitlePictureFollowsTheLanguageAndTheTextStaysHidden) {
    for (const TitleCase& c : kTitles) {
        engine::Device::setLanguageOverride(c.tag);
        DataCenter::resetForTests();
        launch();
        ASSERT_EQ(DataCenter::getInstance()->getLan(), c.language) << c.tag;
        auto* picture = dynamic_cast<engine::ui::ImageView*>(layoutNode("Image_title"));
        ASSERT_NE(picture, nullptr) << c.tag;
        EXPECT_EQ(picture->getTextureName(), c.picture) << c.tag;
        EXPECT_TRUE(picture->isVisible()) << c.tag;
        // Scale and size are the same for every language, so swapping the picture must not change
        // the space the title takes.
        EXPECT_EQ(picture->getScale(), 1.0f) << c.tag;
        EXPECT_EQ(picture->getContentSize(), engine::Size(600, 340)) << c.tag;
        auto* text = dynamic_cast<engine::ui::Text*>(layoutNode("Text_title"));
        ASSERT_NE(text, nullptr) << c.tag;
        // The text is hidden but still filled in, with the string and font of the language.
        EXPECT_FALSE(text->isVisible()) << c.tag;
        EXPECT_EQ(text->getString(), BubbleLanguage::textFor("TEXT_GAME_NAME", c.language))
            << c.tag;
        EXPECT_EQ(text->getFontName(), BubbleLanguage::fontFileFor(c.language)) << c.tag;
    }
}

TEST_F(LayerStartTest, ThePlayButtonPulsesWideThenTallThenRests) {
    launch();
    auto* play = layoutNode("Button_play");
    ASSERT_NE(play, nullptr);
    // The peaks are taken relative to the scale the button starts with, so the test holds even if
    // the layout's own scale is not 1.
    const float s = play->getScaleX();
    struct Moment {
        float seconds;
        float sx;
        float sy;
    };
    // Measured from the frame the pulse began in; one cycle lasts 3.8 s.
    const Moment moments[] = {{0.2f, 1.1f, 1.0f}, {0.4f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.1f},
                              {0.8f, 1.0f, 1.0f}, {3.8f, 1.0f, 1.0f}, {4.0f, 1.1f, 1.0f}};
    // The first step is therefore shorter than its moment: 0.2 s less one frame, about 0.183 s.
    float elapsed = 1.0f / 60.0f;  // the launch frame
    // Times are absolute and only the difference is stepped, e.g. 0.2 s from the second moment to
    // the third. The last moment, 4.0 s, lies 0.2 s into the second cycle and must match the
    // first.
    for (const Moment& m : moments) {
        stepSeconds(m.seconds - elapsed);
        elapsed = m.seconds;
        EXPECT_NEAR(play->getScaleX(), m.sx * s, 0.02f) << m.seconds << " s";
        EXPECT_NEAR(play->getScaleY(), m.sy * s, 0.02f) << m.seconds << " s";
    }
}

TEST_F(LayerStartTest, TheBackgroundAnimationLoops) {
    launch();
    engine::Node* cannon = layoutNode("Sprite_cannon");
    ASSERT_NE(cannon, nullptr);
    stepSeconds(1.0f);
    const float swung = cannon->getRotation();
    // Without this check a cannon that never moves would pass the comparison one loop later.
    EXPECT_GT(swung, 10.0f);
    stepSeconds(4.0f);  // one loop later
    EXPECT_NEAR(cannon->getRotation(), swung, 1.0f);
}

// Play is held for five frames first; the play level must still be 0 then, so touching down alone
// starts nothing.
TEST_F(LayerStartTest, OnlyTheReleaseOfPlayCountsAndTheFirstClickIsSilent) {
    launch();
    auto* play = dynamic_cast<engine::ui::Button*>(layoutNode("Button_play"));
    ASSERT_NE(play, nullptr);
    const engine::Vec2 at = play->convertToWorldSpace(play->getAnchorPointInPoints());
    touchBegan(at);
    step(5);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 0);
    // Cleared just before the release, so the effects and preloads counted below come from the
    // release and the frames after it.
    audio().clear();
    touchEnded(at);
    step(3);
    // Before the preload there is nothing to play: the click is silent.
    EXPECT_EQ(effectsPlayed(), 0u);
    EXPECT_TRUE(std::any_of(audio().calls().begin(), audio().calls().end(),
                            [](const engine::AudioCall& call) {
                                return call.op == engine::AudioCall::Op::PreloadEffect;
                            }));
    // A fresh install goes straight into level 1.
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 1);
    // The level number is already set after three frames; the level itself is looked for one frame
    // later.
    step(1);
    EXPECT_TRUE(playingLineLevel());
}

// The text is checked while the panel is still hidden: it has to be in place before Play shows it.
TEST_F(LayerStartTest, TheLoadingPanelShowsItsTextInTheLanguageOncePlayIsPressed) {
    engine::Device::setLanguageOverride("ja");
    DataCenter::resetForTests();
    launch();
    engine::Node* panel = loading();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    auto* text = dynamic_cast<engine::ui::Text*>(
        findNode(panel, "Panel_root/Panel_popup/Panel_loading/Text_loading"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(),
              BubbleLanguage::textFor("TEXT_GAME_LOADING", BubbleLanguage::LANGUAGE_JAPANESE));
    EXPECT_EQ(text->getFontName(), BubbleLanguage::fontFileFor(BubbleLanguage::LANGUAGE_JAPANESE));
    pressPlay();
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(LayerStartTest, PressingPlayTwiceStartsTheWayOnce) {
    // A record with earlier plays makes Play lead to the map; without it the title would go
    // straight to level 1. It has to be stored before launch().
    engine::KeyValueStore::getInstance().setStringForKey(
        "BUBBLE_DATA", R"({"currentLevel":3,"playTimes":2,"levels":[]})");
    launch();
    harness::LogCapture log;
    engine::Node* play = layoutNode("Button_play");
    const engine::Vec2 at = play->convertToWorldSpace(play->getAnchorPointInPoints());
    // Two full taps with no step() between them, so the second arrives while the first one's scene
    // change is still pending.
    touchBegan(at);
    touchEnded(at);
    touchBegan(at);
    touchEnded(at);
    step(3);
    // SceneManager logs this text when it drops a second scene change in one frame. A count of 0
    // means the second tap never got as far as asking for one.
    EXPECT_EQ(log.count("already on its way"), 0u) << "the title asked for the map once";
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<LayerSelectLevel*>(runningScene()->getChildren().front()), nullptr);
}

// The help button shows the keys in the player's language over the title, which takes no touch
// meanwhile; its close button or Esc takes it away.
TEST_F(LayerStartTest, HelpShowsTheKeysInTheLanguageAndClosesByButtonOrEscape) {
    engine::Device::setLanguageOverride("ko");
    DataCenter::resetForTests();
    launch();
    engine::Node* panel = loading();
    ASSERT_NE(panel, nullptr);
    // Looks for the help by type among the layer's children, so null also proves it was removed
    // and not merely hidden.
    auto help = [this]() -> LayerHelp* {
        for (engine::Node* child : runningScene()->getChildren().front()->getChildren()) {
            if (auto* found = dynamic_cast<LayerHelp*>(child))
                return found;
        }
        return nullptr;
    };
    auto tapShown = [this](const char* path) {
        engine::Node* node = engine::NodePath::findShown(path);
        ASSERT_NE(node, nullptr) << path;
        tap(node->convertToWorldSpace(node->getAnchorPointInPoints()));
    };
    // Both rounds open the help the same way and close it differently; the second also shows that
    // it can be opened again after a close.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "close button");
        tapShown("Button_help");
        ASSERT_NE(help(), nullptr);
        const std::pair<const char*, const char*> texts[] = {
            {"Image_top/Text_title", "TEXT_HELP_KEYS"}, {"Text_aim", "TEXT_KEY_AIM"},
            {"Text_shoot", "TEXT_KEY_SHOOT"},           {"Text_exchange", "TEXT_KEY_EXCHANGE"},
            {"Text_boosters", "TEXT_KEY_BOOSTERS"},     {"Text_menu", "TEXT_KEY_MENU"},
            {"Text_pause", "TEXT_KEY_PAUSE"},           {"Text_fullscreen", "TEXT_KEY_FULLSCREEN"},
        };
        for (const auto& [path, key] : texts) {
            auto* text = dynamic_cast<engine::ui::Text*>(engine::NodePath::findShown(path));
            ASSERT_NE(text, nullptr) << path;
            EXPECT_EQ(text->getString(), BubbleLanguage::textFor(key, BubbleLanguage::LANGUAGE_KOREAN));
        }
        // The key cap reads the same in Korean: it names keys and is not translated.
        auto* cap = dynamic_cast<engine::ui::Text*>(engine::NodePath::findShown("Text_key_7"));
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->getString(), "F11  Alt+Enter");
        // The rows start just under the title ribbon, with no empty band between.
        engine::Node* ribbon = engine::NodePath::findShown("HelpLayer/Image_top");
        engine::Node* firstKey = engine::NodePath::findShown("HelpLayer/Image_key_1");
        ASSERT_TRUE(ribbon != nullptr && firstKey != nullptr);
        // World y grows upwards: this is the ribbon's bottom edge, its local y 0, minus the top
        // edge of the first key picture, its local y at full height. An overlap comes out
        // negative.
        const float band =
            ribbon->convertToWorldSpace(engine::Vec2()).y -
            firstKey->convertToWorldSpace(engine::Vec2(0, firstKey->getContentSize().height)).y;
        EXPECT_GT(band, 0.0f) << "the first row reaches into the ribbon";
        EXPECT_LT(band, 40.0f) << "an empty band under the title";
        // Play under the help takes no touch.
        pressPlay();
        EXPECT_FALSE(panel->isVisible());
        if (byKey) {
            pressKey(engine::KeyCode::Escape);
        } else {
            tapShown("HelpLayer/Button_close");
        }
        EXPECT_EQ(help(), nullptr);
    }
    // With the help gone the same tap works again, so it was the help that held the earlier ones
    // back.
    pressPlay();
    step(3);
    EXPECT_EQ(DataCenter::getInstance()->getPlayLevelID(), 1);
}

}  // namespace
