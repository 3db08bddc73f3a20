/*
 * Checks that JSON layouts become the right tree of scene nodes, and that bad input still yields a
 * root node plus a log line. Layouts arrive in three ways: the bundled Example.csb, a file written
 * to a temporary folder, and text handed straight to createNodeFromString. A test then looks nodes
 * up by slash path, casts them to the expected class and compares their getters. The fixture
 * gathers engine log lines in a vector, which tests search for messages or require to be empty.
 * Frames, textures and fonts live in shared singletons, so TearDown drops them before the base
 * class finishes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/FontCache.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

using engine::LayoutReader;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

class LayoutReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Lets tests name resources relative to the built res folder, such as Example.csb or
        // common/font/1.ttf.
        engine::FileUtils::getInstance().addSearchPath(BUBBLE_BINARY_DIR "/res");
        // The sink captures this fixture, so it must be replaced before the fixture dies; a later
        // log line would otherwise be pushed into a destroyed vector.
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // Comes first, so that nothing logged by the cleanup below reaches the captured lines.
        engine::setLogSink({});
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAll();
        engine::FontCache::getInstance().removeAll();
        engine::FileUtils::getInstance().resetForTests();
        EngineTest::TearDown();
    }

    // Writes a layout into the test's temporary folder and returns its full path.
    std::string writeLayout(const std::string& text) {
        // The name is fixed, so a second call within one test overwrites the earlier layout.
        const auto path = std::filesystem::path(tempDir.path()) / "Test.csb";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path) << text;
        return path.string();
    }

    // Matches a substring of any captured line, so tests can pin the telling part of a message
    // without its full wording.
    bool logged(const std::string& part) const {
        for (const auto& line : logs) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> logs;
    harness::TempFolder tempDir;
};

// The expected names, sizes and colours mirror Example.csb, so an edit to that layout has to be
// matched here.
TEST_F(LayoutReaderTest, ExampleTreeIsFoundLevelByLevel) {
    Node* root = LayoutReader::createNode("Example.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Example");
    EXPECT_EQ(root->getContentSize(), engine::Size(640, 1136));

    // dynamic_cast gives null both for a missing node and for one of another class, so the
    // assertion below covers both and stops the test before the pointer is used.
    auto* rootPanel = dynamic_cast<ui::Panel*>(findNode(root, "Panel_root"));
    ASSERT_NE(rootPanel, nullptr);
    EXPECT_EQ(rootPanel->getBackGroundColorType(), ui::Panel::BackGroundColorType::SOLID);
    // The extra parentheses are required: the preprocessor would otherwise split the braced colour
    // at its commas into several macro arguments.
    EXPECT_EQ(rootPanel->getBackGroundColor(), (engine::Color3B{20, 40, 80}));
    EXPECT_EQ(rootPanel->getBackGroundColorOpacity(), 200);

    auto* popup = dynamic_cast<ui::Panel*>(findNode(root, "Panel_root/Panel_popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition(), Vec2(120, 368));
    EXPECT_EQ(popup->getAnchorPoint(), Vec2(0, 0));
    EXPECT_TRUE(popup->isClippingEnabled());
    // Lookup is one level at a time: a grandchild is not a child.
    EXPECT_EQ(root->getChildByName("Panel_popup"), nullptr);

    Node* spin = findNode(root, "Panel_root/Panel_popup/Node_spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getLocalZOrder(), 2);
    EXPECT_EQ(popup->getChildren().back(), spin);  // drawn last: highest z

    auto* button = dynamic_cast<ui::Panel*>(findNode(root, "Panel_root/Panel_popup/Panel_button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isTouchEnabled());

    auto* off = dynamic_cast<ui::Panel*>(findNode(root, "Panel_off"));
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());

    Node* hidden = findNode(root, "Node_hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getTag(), 7);
    EXPECT_EQ(hidden->getOpacity(), 128);
    // The example must load without a single complaint; if it doesn't, the failure prints the
    // captured lines.
    EXPECT_TRUE(logs.empty()) << ::testing::PrintToString(logs);
}

TEST_F(LayoutReaderTest, ExampleWidgetsTakeTouchesUnlessTheirPanelIsDisabled) {
    auto* scene = engine::Scene::create();
    Node* root = LayoutReader::createNode("Example.csb");
    scene->addChild(root);
    runScene(scene);
    int buttonEnds = 0;
    int innerEvents = 0;
    auto* button = static_cast<ui::Widget*>(findNode(root, "Panel_root/Panel_popup/Panel_button"));
    auto* inner = static_cast<ui::Widget*>(findNode(root, "Panel_off/Panel_inner"));
    // The comparison adds 1 only for ENDED, so other events belonging to the same tap don't raise
    // the count.
    button->addTouchEventListener([&](engine::Ref*, ui::Widget::TouchEventType type) {
        buttonEnds += type == ui::Widget::TouchEventType::ENDED;
    });
    // Counts events of every type, so a final 0 means the child of the disabled panel didn't even
    // see a touch begin.
    inner->addTouchEventListener([&](engine::Ref*, ui::Widget::TouchEventType) { ++innerEvents; });
    tap({320, 468});  // the button's centre: (120 + 200, 368 + 100)
    tap({50, 50});    // inside the disabled panel's child
    EXPECT_EQ(buttonEnds, 1);
    EXPECT_EQ(innerEvents, 0);
}

TEST_F(LayoutReaderTest, EveryTypeIsBuiltWithItsProperties) {
    // The frame is a 32 x 16 piece of a 64 x 64 sheet, so a size check can tell the frame from its
    // whole texture. It must be registered before the layout is read, because several nodes refer
    // to bar.png by name.
    engine::Texture* sheet = registerTestTexture("sheet.png", 64, 64);
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 32, 16)), "bar.png");
    registerTestTexture("normal.png", 100, 40);
    // In a raw string the \n of Text_a stays a backslash and an n, so the JSON parser is what
    // turns it into a line break.
    const std::string path = writeLayout(R"({
      "version": 1,
      "root": {"type": "Node", "name": "Root", "children": [
        {"type": "Sprite", "name": "Sprite_a", "frame": "bar.png", "position": [5, 6],
         "scale": [2, 3], "rotation": 45, "color": [1, 2, 3]},
        {"type": "Image", "name": "Image_a", "image": "bar.png", "size": [64, 8]},
        {"type": "Image", "name": "Image_b", "image": "normal.png", "resType": "local"},
        {"type": "Text", "name": "Text_a", "font": "common/font/1.ttf", "fontSize": 30,
         "text": "Hi\nthere", "textColor": [9, 8, 7, 6], "align": "center",
         "outlineSize": 3, "outlineColor": [20, 30, 40]},
        {"type": "TextBMFont", "name": "Label_a", "fnt": "common/font/battlestepcount.fnt",
         "text": "12/30"},
        {"type": "Button", "name": "Button_a", "normal": "normal.png", "resType": "local",
         "title": "OK", "titleFont": "common/font/1.ttf", "titleFontSize": 18,
         "titleColor": [10, 20, 30], "enabled": false},
        {"type": "Button", "name": "Button_b", "normal": "normal.png", "resType": "local",
         "touchEnabled": false, "scale": 0.5},
        {"type": "LoadingBar", "name": "Bar_a", "image": "bar.png", "percent": 130,
         "direction": "right"},
        {"type": "Panel", "name": "Panel_a", "size": [10, 20], "bgImage": "bar.png",
         "anchor": [0.5, 1], "modal": true},
        {"type": "Particle", "name": "Particle_a", "particle": {"total": 12, "rate": 30,
         "life": 0.5, "lifeVar": 0.1, "speed": 80, "angle": 45, "gravity": [0, -10],
         "startColor": [255, 0, 0, 255], "duration": 0.2, "autoRemove": true, "frame": "bar.png",
         "autoStart": false}}
      ]}
    })");
    Node* root = LayoutReader::createNode(path);
    // All ten entries must be present, including those whose values need correcting, like the bar
    // with 130 percent.
    EXPECT_EQ(root->getChildrenCount(), 10u);

    auto* sprite = dynamic_cast<engine::Sprite*>(findNode(root, "Sprite_a"));
    ASSERT_NE(sprite, nullptr);
    // The scale of [2, 3] leaves the content size at the frame's own 32 x 16.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 16));
    // The layout gives no anchor for this node, so this is the sprite's default.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getPosition(), Vec2(5, 6));
    // A two-element scale sets each axis separately, while the single 0.5 of Button_b below
    // applies to both.
    EXPECT_EQ(sprite->getScaleX(), 2);
    EXPECT_EQ(sprite->getScaleY(), 3);
    EXPECT_EQ(sprite->getRotation(), 45);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{1, 2, 3}));

    auto* stretched = dynamic_cast<ui::ImageView*>(findNode(root, "Image_a"));
    ASSERT_NE(stretched, nullptr);
    // The explicit size replaces the frame's 32 x 16. Image_b gives no size and so takes the 100 x
    // 40 of its picture.
    EXPECT_EQ(stretched->getContentSize(), engine::Size(64, 8));
    EXPECT_FALSE(stretched->isIgnoreContentAdaptWithSize());
    auto* local = dynamic_cast<ui::ImageView*>(findNode(root, "Image_b"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->getContentSize(), engine::Size(100, 40));

    auto* text = dynamic_cast<ui::Text*>(findNode(root, "Text_a"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hi\nthere");
    EXPECT_EQ(text->getFontSize(), 30);
    // A fourth colour component is kept as alpha, here 6. The outline colour below has only three,
    // so its alpha becomes 255.
    EXPECT_EQ(text->getTextColor(), (engine::Color4B{9, 8, 7, 6}));
    EXPECT_EQ(text->getTextHorizontalAlignment(), ui::TextHAlignment::CENTER);
    EXPECT_EQ(text->getOutlineSize(), 3);
    EXPECT_EQ(text->getOutlineColor(), (engine::Color4B{20, 30, 40, 255}));
    // The exact height depends on the font's metrics, so the test only asks that the text was
    // measured at all.
    EXPECT_GT(text->getContentSize().height, 0);

    auto* label = dynamic_cast<ui::TextBMFont*>(findNode(root, "Label_a"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "12/30");
    EXPECT_EQ(label->getFntFile(), "common/font/battlestepcount.fnt");

    auto* button = dynamic_cast<ui::Button*>(findNode(root, "Button_a"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 40));
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_EQ(button->getTitleFontSize(), 18);
    EXPECT_EQ(button->getTitleColor(), (engine::Color3B{10, 20, 30}));
    // The enabled and touch flags are independent: Button_a clears only the first and Button_b
    // only the second, and neither may drag the other along.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isTouchEnabled());
    auto* quiet = dynamic_cast<ui::Button*>(findNode(root, "Button_b"));
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->isTouchEnabled());
    EXPECT_EQ(quiet->getScaleX(), 0.5f);
    EXPECT_EQ(quiet->getScaleY(), 0.5f);

    auto* bar = dynamic_cast<ui::LoadingBar*>(findNode(root, "Bar_a"));
    ASSERT_NE(bar, nullptr);
    // The layout asks for 130, which is clamped to 100.
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);

    auto* panel = dynamic_cast<ui::Panel*>(findNode(root, "Panel_a"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(10, 20));
    EXPECT_EQ(panel->getBackGroundImageName(), "bar.png");
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_TRUE(panel->isModal());
    // Button_a doesn't mention modal, so it shows the default next to the panel that sets it.
    EXPECT_FALSE(button->isModal());

    auto* particles = dynamic_cast<engine::ParticleSystem*>(findNode(root, "Particle_a"));
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), 12u);
    EXPECT_EQ(particles->getEmissionRate(), 30);
    // 0.1 and 0.2 have no exact binary form, so the fractional settings are compared with a
    // rounding tolerance and the whole numbers exactly.
    EXPECT_FLOAT_EQ(particles->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(particles->getLifeVar(), 0.1f);
    EXPECT_EQ(particles->getSpeed(), 80);
    EXPECT_EQ(particles->getAngle(), 45);
    EXPECT_EQ(particles->getGravity(), Vec2(0, -10));
    EXPECT_EQ(particles->getStartColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(particles->getDuration(), 0.2f);
    EXPECT_TRUE(particles->isAutoRemoveOnFinish());
    // With autoStart off the system must be fully configured yet not emitting, hence the check of
    // isActive as well.
    EXPECT_FALSE(particles->isAutoStart());
    EXPECT_FALSE(particles->isActive());
    EXPECT_NE(particles->getSpriteFrame(), nullptr);
}

// Covers text that isn't JSON, JSON of the wrong shape and a wrong or absent version. All of them
// must end in the same result: a plain, nameless, childless node.
TEST_F(LayoutReaderTest, BrokenFilesGiveAnEmptyNodeAndALogLine) {
    // So many open brackets could exhaust the stack of a parser that recurses once per bracket
    // without a limit.
    const std::string deep(100000, '[');
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not json", "<layout/>"},
        {"truncated", R"({"version":1,"root":{"type":"Node","children":[{"type":"Pan)"},
        {"deeply nested", deep},
        {"array", "[1, 2]"},
        {"null", "null"},
        {"wrong version", R"({"version":2,"root":{"type":"Node","name":"R"}})"},
        {"no version", R"({"root":{"type":"Node","name":"R"}})"},
        {"no root", R"({"version":1})"},
        {"root not an object", R"({"version":1,"root":[{"type":"Node"}]})"},
        {"sheets not a list", R"({"version":1,"spriteSheets":"imgs/a.plist"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check for the current
        // one.
        logs.clear();
        Node* node = LayoutReader::createNodeFromString(c.text, "Broken.csb");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getChildrenCount(), 0u);
        // Both version cases carry an otherwise valid root named "R", so an empty name shows that
        // the refused tree wasn't built after all.
        EXPECT_EQ(node->getName(), "");
        // typeid compares the exact class, so a Sprite or Panel fails here although it would pass
        // a cast to Node.
        EXPECT_EQ(typeid(*node), typeid(Node));
        // The second argument of createNodeFromString is the name that log lines quote; no such
        // file needs to exist.
        EXPECT_TRUE(logged("LAYOUT: \"Broken.csb\"")) << ::testing::PrintToString(logs);
    }
}

TEST_F(LayoutReaderTest, EveryTruncationOfTheExampleIsSurvived) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile("Example.csb");
    // Guards against a vacuous pass: with an empty text the loop below would run no check at all.
    ASSERT_GT(text.size(), 100u);
    // Cuts at 0, 7, 14 and so on, always short of the full length, so the breaks fall at many
    // different places in the syntax.
    for (std::size_t length = 0; length < text.size(); length += 7) {
        logs.clear();
        Node* node = LayoutReader::createNodeFromString(text.substr(0, length), "Cut.csb");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getChildrenCount(), 0u) << "cut at " << length;
        EXPECT_FALSE(logs.empty()) << "cut at " << length;
    }
}

// A file that can't be found is treated like a broken one: the caller gets an empty node, not
// null, and the log names the file.
TEST_F(LayoutReaderTest, MissingFileGivesAnEmptyNode) {
    Node* node = LayoutReader::createNode("NoSuchLayout.csb");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("NoSuchLayout.csb"));
}

// One bad entry or property must cost only itself. Its siblings, its own children and its
// remaining properties are still read.
TEST_F(LayoutReaderTest, BadNodesFallBackOneByOne) {
    Node* root = LayoutReader::createNodeFromString(R"({
      "version": 1,
      "root": {"type": "Node", "name": "R", "children": [
        {"type": "Gizmo", "name": "Odd", "position": [1, 2],
         "children": [{"type": "Node", "name": "Kept"}]},
        42,
        {"type": "Node", "name": "Typed", "position": "left", "opacity": 300, "visible": 1,
         "tag": 3},
        {"type": "Sprite", "name": "Ghost", "frame": "not_loaded.png"}
      ]}
    })",
                                                    "Bad.csb");
    // Even the number 42 leaves a child behind, so four entries give four children.
    EXPECT_EQ(root->getChildrenCount(), 4u);

    Node* odd = findNode(root, "Odd");
    ASSERT_NE(odd, nullptr);
    // An unknown type falls back to a plain Node that keeps its name, position and children.
    EXPECT_EQ(typeid(*odd), typeid(Node));
    EXPECT_EQ(odd->getPosition(), Vec2(1, 2));
    EXPECT_NE(findNode(root, "Odd/Kept"), nullptr);
    EXPECT_TRUE(logged("node \"R/Odd\" has unknown type \"Gizmo\""));
    // An entry without a name is identified by its index counted from zero: 42 is the second
    // child, hence #1.
    EXPECT_TRUE(logged("node \"R/#1\" is not an object"));

    Node* typed = findNode(root, "Typed");
    ASSERT_NE(typed, nullptr);
    // Each rejected value leaves the default: "left" is no coordinate pair, 300 exceeds 255 and 1
    // is not a boolean. The valid tag beside them is still applied.
    EXPECT_EQ(typed->getPosition(), Vec2());
    EXPECT_EQ(typed->getOpacity(), 255);
    EXPECT_TRUE(typed->isVisible());
    EXPECT_EQ(typed->getTag(), 3);
    for (const char* property : {"position", "opacity", "visible"}) {
        EXPECT_TRUE(logged(std::string("node \"R/Typed\": property \"") + property + "\""))
            << property;
    }

    // A frame that isn't loaded still gives a Sprite, just without a picture, so code that casts
    // the node keeps working.
    auto* ghost = dynamic_cast<engine::Sprite*>(findNode(root, "Ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getSpriteFrame(), nullptr);
}

TEST_F(LayoutReaderTest, NodesDeeperThanTheLimitAreDropped) {
    const int levels = 100;
    std::string text = R"({"version":1,"root":)";
    // Each pass opens one object and its children list, and the next loop closes them in reverse,
    // which yields a single chain of 100 nodes.
    for (int i = 0; i < levels; ++i) text += R"({"type":"Node","name":"N","children":[)";
    for (int i = 0; i < levels; ++i) text += "]}";
    text += "}";
    Node* root = LayoutReader::createNodeFromString(text, "Deep.csb");
    int depth = 1;
    // Follows first children downwards. The count starts at 1 for the root, so 64 means the root
    // is level one and the 36 innermost nodes are gone.
    for (Node* node = root; !node->getChildren().empty(); node = node->getChildren().front()) {
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    EXPECT_TRUE(logged("deeper than 64 levels"));
}

}  // namespace
