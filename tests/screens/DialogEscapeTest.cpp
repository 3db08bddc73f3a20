// Esc closes the top dialog as its close (or back, or only) button would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogTest.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "screens/LayerBubbleMenu.h"
#include "screens/LayerBubbleQuitLevel.h"
#include "screens/LayerBuyBostter.h"
#include "screens/LayerLevelLost.h"
#include "screens/LayerLevelWin.h"
#include "screens/LayerMapMenu.h"

namespace {

using engine::KeyCode;

class DialogEscapeTest : public DialogTest {
protected:
    // The dialog `create` makes, over the host, let in for a second.
    engine::Layer* open(const std::function<engine::Layer*()>& create) {
        engine::Layer* dialog = create();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr)
            host_->addChild(dialog);
        stepSeconds(1);
        return dialog;
    }
    bool hosts(engine::Node* dialog) const {
        for (engine::Node* child : host_->getChildren()) {
            if (child == dialog)
                return true;
        }
        return false;
    }
    void levelOnePlayed() {
        DataCenter* data = DataCenter::getInstance();
        data->setPlayLevelID(1);
        ASSERT_TRUE(data->playLevel(1));
    }

    engine::Layer* host_ = nullptr;
};

struct EscapeCase {
    const char* name;
    std::function<engine::Layer*()> create;
    // Whether Esc leaves for the level map (the dialog's way out) rather than only closing it.
    bool toMap;
};

TEST_F(DialogEscapeTest, EscapeClosesEachDialogAsItsButtonWould) {
    const EscapeCase cases[] = {
        {"in-game menu", [] { return LayerBubbleMenu::create(); }, false},
        {"quit confirmation", [] { return LayerBubbleQuitLevel::create(); }, false},
        {"map menu", [] { return LayerMapMenu::create(); }, false},
        {"level failed", [] { return LayerLevelLost::create(); }, true},
        {"level completed", [] { return LayerLevelWin::create(); }, true},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = launchWithHost();
        levelOnePlayed();
        engine::Layer* dialog = open(c.create);
        ASSERT_TRUE(hosts(dialog));
        // Keys the dialog does not use leave it as it is (Space and Enter press its focus).
        pressKey(KeyCode::D);
        pressKey(KeyCode::P);
        stepSeconds(1);
        ASSERT_TRUE(hosts(dialog));
        ASSERT_EQ(runningMap(), nullptr);

        pressKey(KeyCode::Escape);
        stepSeconds(1);
        if (c.toMap) {
            EXPECT_NE(runningMap(), nullptr) << "Esc did not leave for the map";
        } else {
            EXPECT_FALSE(hosts(dialog)) << "Esc left the dialog open";
            EXPECT_EQ(runningMap(), nullptr);
        }
        EXPECT_EQ(repeatedRequests(), 0u);
    }
}

TEST_F(DialogEscapeTest, EscapeClosesOnlyTheTopDialog) {
    host_ = launchWithHost();
    levelOnePlayed();
    engine::Layer* lost = open([] { return LayerLevelLost::create(); });
    // The shop over the failed dialog, as Retry with no life left opens it.
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_LIFE);
    stepSeconds(1);
    auto shop = [this] { return runningScene()->getChildByTag(LayerBuyBostter::kTag); };
    ASSERT_NE(shop(), nullptr);
    pressKey(KeyCode::Escape);
    stepSeconds(1);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_TRUE(hosts(lost));
    EXPECT_EQ(runningMap(), nullptr);
    // The next Esc is the failed dialog's.
    pressKey(KeyCode::Escape);
    stepSeconds(1);
    EXPECT_NE(runningMap(), nullptr);
}

}  // namespace
