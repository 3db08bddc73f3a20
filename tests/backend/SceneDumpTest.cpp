/*
 * Puts a small tree with known places, sizes and z orders on screen, dumps it with
 * SceneDump::toJson and parses the text back. The checks then walk the JSON from the root down and
 * compare it with numbers worked out by hand. They cover drawing order, world geometry, inherited
 * visibility, and the members that are there for some kinds of node and absent for others.
 */
#include "engine/backend/SceneDump.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/EngineHarness.h"
#include "engine/resource/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

class SceneDumpTest : public EngineTest {};

TEST_F(SceneDumpTest, EachNodeSaysWhereAndWhatItIs) {
    auto* scene = engine::Scene::create();
    auto* group = engine::Node::create();
    group->setPosition(100, 100);
    group->setScale(2);
    scene->addChild(group, 2, "Group");
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 10, 20, 32, SDL_PIXELFORMAT_RGBA32);
    auto* ball =
        engine::Sprite::createWithTexture(engine::Texture::createFromSurface(pixels, "ball.png"));
    // A place in the group's own space: the group stands at 100 and doubles, so the world centre
    // is 100 + 2 * 5 = 110 on both axes.
    ball->setPosition(5, 5);
    ball->setRotation(90);
    group->addChild(ball, 0, "Ball");
    auto* off = engine::Node::create();
    off->setVisible(false);
    scene->addChild(off, -1, "Off");
    auto* label = engine::ui::Text::create("hello", "", 20);
    label->setOpacity(128);
    off->addChild(label, 3, "Label");
    auto* bar = engine::ui::LoadingBar::create();
    bar->setPercent(40);
    scene->addChild(bar, 0, "Bar");
    runScene(scene);

    rapidjson::Document doc;
    doc.Parse(engine::SceneDump::toJson(*scene).c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["kind"].GetString(), "Scene");
    // The place given is the centre, half of 640 by 1136.
    EXPECT_EQ(doc["x"].GetDouble(), 320);
    EXPECT_EQ(doc["y"].GetDouble(), 568);
    EXPECT_EQ(doc["width"].GetDouble(), 640);
    EXPECT_EQ(doc["height"].GetDouble(), 1136);

    const auto& children = doc["children"];
    ASSERT_EQ(children.Size(), 3u);
    // Sorted by z (-1, 0, 2), although they were added as Group, Off, Bar.
    EXPECT_STREQ(children[0]["name"].GetString(), "Off") << "in drawing order";
    EXPECT_STREQ(children[1]["name"].GetString(), "Bar");
    EXPECT_STREQ(children[2]["name"].GetString(), "Group");

    const auto& hidden = children[0];
    EXPECT_FALSE(hidden["visible"].GetBool());
    EXPECT_FALSE(hidden["shown"].GetBool());
    EXPECT_EQ(hidden["z"].GetInt(), -1);
    const auto& text = hidden["children"][0];
    EXPECT_STREQ(text["kind"].GetString(), "Text");
    EXPECT_STREQ(text["text"].GetString(), "hello");
    EXPECT_TRUE(text["visible"].GetBool());
    EXPECT_FALSE(text["shown"].GetBool()) << "its parent is hidden";
    EXPECT_EQ(text["opacity"].GetInt(), 128);
    EXPECT_EQ(text["z"].GetInt(), 3);
    EXPECT_TRUE(text["enabled"].GetBool());
    // Asked with HasMember because rapidjson's operator[] asserts on a member that is absent.
    EXPECT_FALSE(text.HasMember("frame"));

    EXPECT_STREQ(children[1]["kind"].GetString(), "LoadingBar");
    EXPECT_EQ(children[1]["percent"].GetDouble(), 40);

    const auto& sprite = children[2]["children"][0];
    EXPECT_STREQ(sprite["kind"].GetString(), "Sprite");
    EXPECT_STREQ(sprite["frame"].GetString(), "ball.png");
    EXPECT_EQ(sprite["x"].GetDouble(), 110) << "the world centre";
    EXPECT_EQ(sprite["y"].GetDouble(), 110);
    // The 10 x 20 picture doubled is 20 x 40, and the quarter turn swaps its sides to 40 x 20.
    EXPECT_EQ(sprite["width"].GetDouble(), 40) << "turned a quarter and doubled";
    EXPECT_EQ(sprite["height"].GetDouble(), 20);
    EXPECT_EQ(sprite["rotation"].GetDouble(), 90);
    EXPECT_TRUE(sprite["shown"].GetBool());
    EXPECT_FALSE(sprite.HasMember("text"));
    EXPECT_FALSE(sprite.HasMember("enabled")) << "not a widget";
    EXPECT_EQ(sprite["children"].Size(), 0u);
}

}  // namespace
