/*
 * Builds the opening picture once in init() and then leaves it to endlessly repeating actions; no
 * update code runs here. The sprite sheets are loaded first, then each add function places its
 * part by the scene's content size and adds it with a name and a depth, from the background at -10
 * to the loaded bubble at 5. Every bubble comes from makeBubble(), and the ceiling and the
 * showcase bubbles move through bob().
 */
#include "app/SplashScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/GameConstants.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "text/BubbleLanguage.h"

namespace {

// The board's bubble: 11 bubbles across the 640-point design width.
constexpr float kRadius = 640.0f / 22.0f;
// Rows nest into each other: a row is shifted sideways by one radius and down by the square root
// of 3 radii, about 50.4 points, which puts touching neighbours exactly two radii apart.
constexpr float kRowHeight = kRadius * 1.7320508f;

// The order matters twice: the numbers in kCeiling index it, and the showcase arc shows it from
// left to right.
constexpr std::array<_BUBBLE_TYPE, 6> kColours{BUBBLE_BLUE, BUBBLE_GREEN,  BUBBLE_PURPLE,
                                               BUBBLE_RED,  BUBBLE_ORANGE, BUBBLE_YELLOW};
constexpr std::array<_BUBBLE_TYPE, 8> kSpecials{BUBBLE_BOMB,      BUBBLE_STONE,   BUBBLE_THORN,
                                                BUBBLE_BONE,      BUBBLE_THUNDER, BUBBLE_RAINBOW,
                                                BUBBLE_POWERBALL, BUBBLE_STEERING};

// Three rows of the ceiling, 11 and 10 across, in small same-colour groups as a level starts.
// Values index kColours.
constexpr std::array<std::array<int, 11>, 3> kCeiling{{
    {0, 0, 3, 3, 5, 1, 1, 2, 4, 4, 0},
    {0, 3, 5, 5, 1, 2, 2, 4, 0, 0, -1},
    {2, 2, 5, 1, 1, 3, 4, 4, 0, 5, -1},
}};

// Up and down by `height` points, `period` seconds a cycle, starting after `delay`, so that
// neighbours do not move in step.
void bob(engine::Node* node, float height, float period, float delay) {
    // The wait stands outside the repeated part, so it happens once and not in every cycle.
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([node, height, period] {
            // The two moves are relative and cancel out, so the node returns to where it was
            // placed. With height 14 and period 2.4 it rises for 1.2 seconds and sinks for 1.2; a
            // negative height starts downwards.
            node->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::EaseInOut::create(engine::MoveBy::create(period / 2, {0, height}), 2.0f),
                engine::EaseInOut::create(engine::MoveBy::create(period / 2, {0, -height}),
                                          2.0f))));
        })));
}

engine::Node* makeBubble(_BUBBLE_TYPE type) {
    engine::Node* bubble = BBubble::createBubble(type, false);
    if (!bubble)
        bubble = engine::Node::create();  // missing art draws nothing
    const Bubble_IMG& row = findBubbleImg(type);
    bubble->setName(type == BUBBLE_POWERBALL ? BBubble::POWERBALL_IMG : row.image);
    return bubble;
}

}  // namespace

SplashScene* SplashScene::create() {
    return engine::initAndAutorelease(new SplashScene());
}

bool SplashScene::init() {
    if (!Scene::init())
        return false;
    // The cannon is created by frame name, so its sheet has to be in the cache before addCannon()
    // runs.
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kBubbleSheet);
    frames.addSpriteFramesWithFile(kCannonSheet);
    addBackground();
    addCeiling();
    addTitle();
    addShowcase();
    addCannon();
    return true;
}

void SplashScene::addBackground() {
    auto* background = engine::Sprite::create(kBackground);
    const engine::Size visible = getContentSize();
    const engine::Size picture = background->getContentSize();
    // A picture without a size would mean dividing by zero, so it keeps its scale. Otherwise the
    // larger ratio wins: a 320 x 320 picture in a 640 x 960 view gives 2 and 3, and at 3 it fills
    // the height and runs over the sides.
    if (picture.width > 0 && picture.height > 0) {
        // Covers the whole visible area whatever the window's aspect.
        background->setScale(
            std::max(visible.width / picture.width, visible.height / picture.height));
    }
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, -10, "Background");
}

void SplashScene::addCeiling() {
    const engine::Size visible = getContentSize();
    // The node's origin is the board's left edge at the height of the top row's centres, which
    // leaves 6 points between that row and the top of the view.
    auto* ceiling = engine::Node::create();
    // The board is 640 points wide, centred in whatever the window shows.
    ceiling->setPosition((visible.width - 640.0f) / 2, visible.height - kRadius - 6.0f);
    for (std::size_t r = 0; r < kCeiling.size(); ++r) {
        const float indent = r % 2 == 0 ? 0.0f : kRadius;
        for (std::size_t c = 0; c < kCeiling[r].size(); ++c) {
            // Short rows hold 10 bubbles and are padded with -1 to the array's width of 11.
            if (kCeiling[r][c] < 0)
                continue;
            engine::Node* bubble = makeBubble(kColours[kCeiling[r][c]]);
            bubble->setName("Bubble_" + std::to_string(r) + "_" + std::to_string(c));
            // In row 0 the centres run from 29.1 to 610.9, so the bubbles fill the 640 points
            // exactly; in row 1 they start at 58.2. Rows go downwards, hence the negative y.
            bubble->setPosition(kRadius + indent + 2 * kRadius * c, -kRowHeight * r);
            ceiling->addChild(bubble);
        }
    }
    addChild(ceiling, 0, "Ceiling");
    // The whole ceiling breathes a little, as the board does when it settles.
    bob(ceiling, -5.0f, 3.2f, 0.0f);
}

void SplashScene::addTitle() {
    const engine::Size visible = getContentSize();
    const engine::Vec2 centre(visible.width / 2, 760.0f);
    // Shadow and title come from the same steps, so text, size and alignment agree; only colour,
    // place and depth differ.
    auto make = [&](const char* name, engine::Color4B colour, engine::Vec2 at, int z) {
        auto* text = engine::ui::Text::create();
        text->setFontSize(104);
        text->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
        text->setTextColor(colour);
        BubbleLanguage::changeLanguage(text, kTitleKey);
        text->setPosition(at);
        addChild(text, z, name);
        return text;
    };
    auto* shadow = make("TitleShadow", {40, 18, 90, 255}, centre + engine::Vec2(5, -7), 1);
    shadow->setOpacity(170);
    auto* title = make("Title", {255, 250, 235, 255}, centre, 2);
    // A slow swell, so that the name looks alive without drawing the eye away from the bubbles.
    for (engine::Node* node :
         {static_cast<engine::Node*>(shadow), static_cast<engine::Node*>(title)}) {
        // Both nodes get the same timing, so the shadow keeps in step with the title. The scales
        // are absolute, so repeating the 3.2-second cycle never lets the size drift.
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseInOut::create(engine::ScaleTo::create(1.6f, 1.04f), 2.0f),
            engine::EaseInOut::create(engine::ScaleTo::create(1.6f, 1.0f), 2.0f))));
    }
}

void SplashScene::addShowcase() {
    const engine::Size visible = getContentSize();
    auto* colours = engine::Node::create();
    colours->setPosition(visible.width / 2, 500.0f);
    addChild(colours, 3, "Colours");
    // A shallow arc of the six colours, large.
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        engine::Node* bubble = makeBubble(kColours[i]);
        // Counts from the middle of six, -2.5 to 2.5. That gives x from -240 to 240 in steps of
        // 96, while the square lowers the ends by 43.75 points and the middle pair by only 1.75.
        const float offset = static_cast<float>(i) - 2.5f;
        bubble->setScale(1.5f);
        bubble->setPosition(offset * 96.0f, -offset * offset * 7.0f);
        colours->addChild(bubble);
        bob(bubble, 14.0f, 2.4f, 0.2f * static_cast<float>(i));
    }
    auto* specials = engine::Node::create();
    specials->setPosition(visible.width / 2, 330.0f);
    addChild(specials, 3, "Specials");
    for (std::size_t i = 0; i < kSpecials.size(); ++i) {
        engine::Node* bubble = makeBubble(kSpecials[i]);
        const float offset = static_cast<float>(i) - 3.5f;
        bubble->setScale(1.1f);
        // Eight places from -252 to 252, every second one 30 points lower, which makes a zigzag.
        bubble->setPosition(offset * 72.0f, i % 2 == 0 ? 0.0f : -30.0f);
        specials->addChild(bubble);
        // The delays run from 0.9 to 1.95 seconds, so the movement passes along the row from left
        // to right.
        bob(bubble, 10.0f, 2.0f, 0.9f + 0.15f * static_cast<float>(i));
    }
    // The wheel's hub turns, as it does in a steer level.
    if (engine::Node* hub = specials->getChildByName(findBubbleImg(BUBBLE_STEERING).image)) {
        // Turning changes the rotation and bob() the position, so both can run on the same node.
        hub->runAction(engine::RepeatForever::create(engine::RotateBy::create(6.0f, 360.0f)));
    }
}

void SplashScene::addCannon() {
    const engine::Size visible = getContentSize();
    auto* cannon = engine::Sprite::createWithSpriteFrameName("Cannon_0.png");
    cannon->setPosition(visible.width / 2, 130.0f);
    addChild(cannon, 4, "Cannon");
    // A loaded bubble sits in the cannon's mouth.
    engine::Node* loaded = makeBubble(BUBBLE_RED);
    loaded->setName("Loaded");
    loaded->setPosition(visible.width / 2, 130.0f);
    // A child of the scene and not of the cannon, so it stays still while the cannon swings behind
    // it.
    addChild(loaded, 5, "Loaded");
    // The turns of 18, -36 and 18 degrees add up to zero, so the swing stays within 18 degrees
    // either side of the start. The middle turn covers twice the angle in twice the time, which
    // keeps the pace even over the 10-second cycle.
    cannon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseInOut::create(engine::RotateBy::create(2.5f, 18.0f), 2.0f),
        engine::EaseInOut::create(engine::RotateBy::create(5.0f, -36.0f), 2.0f),
        engine::EaseInOut::create(engine::RotateBy::create(2.5f, 18.0f), 2.0f))));
}
