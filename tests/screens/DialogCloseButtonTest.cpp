// Every dialog with a close button carries it in one place: on its board's top right corner,
// over the tail of the title ribbon.
#include <gtest/gtest.h>

#include <string>

#include "DialogTest.h"
#include "engine/scene/Node.h"
#include "screens/DialogLayout.h"

namespace {

struct CloseCase {
    const char* layout;
    const char* ribbon;
    const char* close;
};

class DialogCloseButtonTest : public DialogTest {};

TEST_F(DialogCloseButtonTest, SitsOnTheBoardsTopRightCornerOverTheRibbon) {
    const CloseCase cases[] = {
        {"HelpLayer.csb", "Image_top", "Button_close"},
        {"BubbleLevelLayer.csb", "Image_board_top", "Button_close"},
        {"MapMenuLayer.csb", "Image_top", "Button_close"},
        {"BubbleMenuLayer.csb", "Image_top", "Button_close"},
        {"BuyItemLayer.csb", "Image_top", "Button_close"},
        {"BubbleFailLevel.csb", "Image_board_top", "Button_close"},
        {"BubbleSaveLayer.csb", "Image_top", "Button_no"},
    };
    engine::Layer* host = launchWithHost();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.layout);
        const DialogLayout layout = DialogLayout::load(host, c.layout);
        ASSERT_NE(layout.popup, nullptr);
        engine::Node* ribbon = layout.popup->getChildByName(c.ribbon);
        engine::Node* close = layout.popup->getChildByName(c.close);
        ASSERT_TRUE(ribbon != nullptr && close != nullptr);
        const engine::Rect board = harness::worldBox(layout.popup);
        const engine::Vec2 centre = worldCentre(close);
        // Its centre a little inside the corner, as far in from the side as down from the top.
        EXPECT_GT(centre.x, board.getMaxX() - 48);
        EXPECT_LT(centre.x, board.getMaxX());
        EXPECT_GT(centre.y, board.getMaxY() - 48);
        EXPECT_LT(centre.y, board.getMaxY());
        EXPECT_TRUE(harness::worldBox(close).intersectsRect(harness::worldBox(ribbon)))
            << "the close button does not reach the ribbon";
        layout.root->removeFromParent();
    }
}

}  // namespace
