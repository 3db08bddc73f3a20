/*
 * Runs BubbleLanguage against the DataCenter singleton, with the device language faked for each
 * case. A case calls startOnDevice, then reads back the code, the font file and texts looked up by
 * key; some cases first move the language on with changeLan or hand a text widget to
 * changeLanguage. The expected values come mostly from one table of devices, which three of the
 * tests share. Override, store and DataCenter are global state, so a case must set them up before
 * its first lookup.
 */
#include "text/BubbleLanguage.h"

#include <gtest/gtest.h>

#include <string>

#include "data/DataCenter.h"
#include "engine/EngineHarness.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace {

// The language is chosen from the device when DataCenter is made, so each case sets the
// device language and starts DataCenter afresh.
// EngineTest drains the autorelease pool that the widgets of the last case go to.
class BubbleLanguageTest : public EngineTest {
protected:
    void startOnDevice(const std::string& language) {
        // The override has to be in place before DataCenter is made again, or the old device
        // language would be picked up.
        engine::Device::setLanguageOverride(language);
        engine::KeyValueStore::getInstance().openInMemory();
        DataCenter::resetForTests();
    }
    void TearDown() override {
        // The override outlives the fixture, so it is cleared here; dropping DataCenter as well
        // keeps the last case's language from reaching a later test.
        engine::Device::clearLanguageOverride();
        DataCenter::resetForTests();
        EngineTest::TearDown();
    }
};

struct DeviceCase {
    const char* device;
    int code;
    const char* font;
    const char* play;
    const char* ge;
};

// The widget test picks rows out of this table by index, so add new rows at the end or adjust the
// indices there.
constexpr DeviceCase kDevices[] = {
    {"en", 0, "common/font/Cloudy With a Chance of Love.ttf", "Play", ""},
    // A language without a column of its own keeps its code but reads English.
    {"fr", 2, "common/font/Cloudy With a Chance of Love.ttf", "Play", ""},
    {"fr_FR.UTF-8", 2, "common/font/Cloudy With a Chance of Love.ttf", "Play", ""},
    {"de", 4, "common/font/Cloudy With a Chance of Love.ttf", "Play", ""},
    {"zh", 1, "common/font/1.ttf", "开始", "个"},
    {"zh_CN.UTF-8", 1, "common/font/1.ttf", "开始", "个"},
    {"zh-Hant", 19, "common/font/2.ttf", "開始", "個"},
    {"zh_TW.UTF-8", 19, "common/font/2.ttf", "開始", "個"},
    {"ko", 8, "common/font/4.ttf", "플레이", ""},
    {"ja", 9, "common/font/3.ttf", "プレイ", ""},
};

TEST_F(BubbleLanguageTest, DeviceLanguageChoosesCodeFontAndColumn) {
    for (const DeviceCase& c : kDevices) {
        SCOPED_TRACE(c.device);
        startOnDevice(c.device);
        EXPECT_EQ(BubbleLanguage::getLanguage(), c.code);
        EXPECT_EQ(BubbleLanguage::getLanguageFontFile(), c.font);
        EXPECT_EQ(BubbleLanguage::getLanguageText("TEXT_PLAY"), c.play);
        EXPECT_EQ(BubbleLanguage::getLanguageText("TEXT_GE"), c.ge);
    }
}

TEST_F(BubbleLanguageTest, UnknownKeyGivesEmptyTextInEveryLanguage) {
    for (const DeviceCase& c : kDevices) {
        SCOPED_TRACE(c.device);
        startOnDevice(c.device);
        // Two of these are near misses of the real key TEXT_PLAY, in lower case and with a
        // trailing line break, so a lookup that trims or ignores case fails here.
        for (const char* key : {"TEXT_NOPE", "text_play", "", "TEXT_PLAY\n"}) {
            EXPECT_EQ(BubbleLanguage::getLanguageText(key), "") << '"' << key << '"';
        }
    }
}

TEST_F(BubbleLanguageTest, ChangeLanCyclesThroughTheFiveLanguagesBackToEnglish) {
    startOnDevice("en");
    DataCenter* data = DataCenter::getInstance();
    // Codes expected after each call, starting from 0: the first call gives 1, the fifth is back
    // at 0. The names below run in step with them.
    const int cycle[] = {1, 19, 8, 9, 0};
    const char* names[] = {"泡泡\n凯沃拉", "泡泡\n凱沃拉", "버블\n켈보라", "バブル\nケルヴォラ",
                           "BUBBLE\nKELVORA"};
    for (int i = 0; i < 5; ++i) {
        data->changeLan();
        EXPECT_EQ(BubbleLanguage::getLanguage(), cycle[i]) << "after call " << i + 1;
        EXPECT_EQ(BubbleLanguage::getLanguageText("TEXT_GAME_NAME"), names[i]);
    }
    EXPECT_EQ(BubbleLanguage::getLanguageFontFile(),
              "common/font/Cloudy With a Chance of Love.ttf");
}

TEST_F(BubbleLanguageTest, ChangeLanLeavesALanguageOutsideTheCycleAlone) {
    startOnDevice("fr");
    DataCenter::getInstance()->changeLan();
    EXPECT_EQ(BubbleLanguage::getLanguage(), 2);
    EXPECT_EQ(BubbleLanguage::getLanguageText("TEXT_MENU"), "Menu");
}

TEST_F(BubbleLanguageTest, ChangeLanguageGivesAWidgetTheFontAndTextOfTheLanguage) {
    // Rows 1, 6 and 9 are fr, zh-Hant and ja. None of them expects the font or text the widget is
    // created with, so a match proves both were replaced.
    const DeviceCase* cases[] = {&kDevices[1], &kDevices[6], &kDevices[9]};
    for (const DeviceCase* c : cases) {
        SCOPED_TRACE(c->device);
        startOnDevice(c->device);
        auto* text = engine::ui::Text::create("old", "common/font/1.ttf", 24);
        BubbleLanguage::changeLanguage(text, "TEXT_PLAY");
        EXPECT_EQ(text->getFontName(), c->font);
        EXPECT_EQ(text->getString(), c->play);
        // The widget still holds the play text here, so an empty string shows that an unknown key
        // overwrites the old text.
        BubbleLanguage::changeLanguage(text, "TEXT_MISSING");
        EXPECT_EQ(text->getString(), "");
    }
    BubbleLanguage::changeLanguage(nullptr, "TEXT_PLAY");  // logged, no crash
}

}  // namespace
