/*
 * Checks the loading overlay once for each of three device languages. Each run overrides the
 * device language, remakes the player data, launches with a host and then inspects the node that
 * show() returns: its slot in the director, the font and string of its label, and its placement.
 */
#include "screens/LoadingOverlay.h"

#include <gtest/gtest.h>

#include "DialogTest.h"
#include "data/DataCenter.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "text/BubbleLanguage.h"

namespace {

struct LanguageCase {
    const char* device;
    const char* font;
};

class LoadingOverlayTest : public DialogTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void TearDown() override {
        // The override outlives the test body, so it is cleared here, where it happens even after
        // an ASSERT has ended the body early.
        engine::Device::clearLanguageOverride();
        DialogTest::TearDown();
    }
};

// The panel reads "Loading" in the player's language and font, in the overlay slot above the
// scene, centred on the screen.
TEST_P(LoadingOverlayTest, ShowsTheLanguageTextAboveTheScene) {
    // The language is chosen when the player data is made.
    engine::Device::setLanguageOverride(GetParam().device);
    DataCenter::resetForTests();
    launchWithHost();
    engine::Node* overlay = LoadingOverlay::show();
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), overlay);
    auto* text =
        nodeAs<engine::ui::Text>(overlay, "Panel_root/Panel_popup/Panel_loading/Text_loading");
    // The checks below dereference the label, so a wrong path or node type has to end the test
    // here.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontName(), GetParam().font);
    EXPECT_EQ(text->getString(), BubbleLanguage::getLanguageText("TEXT_GAME_LOADING"));
    EXPECT_FALSE(text->getString().empty());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(320, 568));
}

// The device tag doubles as the test name suffix, so each tag must be unique and made of
// characters gtest accepts in a name.
INSTANTIATE_TEST_SUITE_P(
    Languages, LoadingOverlayTest,
    ::testing::Values(LanguageCase{"en", "common/font/Cloudy With a Chance of Love.ttf"},
                      LanguageCase{"ko", "common/font/4.ttf"},
                      LanguageCase{"ja", "common/font/3.ttf"}),
    [](const auto& info) { return std::string(info.param.device); });

}  // namespace
