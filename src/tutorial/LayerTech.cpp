/*
 * Builds the hint layer from its layout and plays one of eight looping demonstrations on it.
 * showTech picks the demonstration; seven of them open Panel1 through openPanel1 and then hide,
 * move or animate the nodes it found, while the wheel one uses Panel2 and rebuilds a small board
 * there every few seconds. The loops are engine actions that either repeat or start each other
 * from callbacks, so nothing has to be driven from outside once a hint is shown. init comes first,
 * because the hints depend on the popup node and the visible size it stores.
 */
#include "tutorial/LayerTech.h"

#include <algorithm>

#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "play/BBubble.h"
#include "screens/DialogLayout.h"
#include "text/BubbleLanguage.h"

namespace {

// The square root of three. Rows of touching circles of radius r, each row shifted by half a
// circle, have their centres r times this apart: about 50.2 for radius 29.
constexpr float kRowHeight = 1.7320508f;
// The number of cells in a full row. A row of another length is laid out half a bubble further
// right, and cells past this count are not drawn.
constexpr int kRowCells = 11;
// Added to both the matrix row and the matrix column before setPos, so matrix cell (0, 0) becomes
// (10, 10).
constexpr int kBoardOffset = 10;

}  // namespace

LayerTech* LayerTech::create() {
    return engine::initAndAutorelease(new LayerTech());
}

bool LayerTech::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Kept for tech4MoveBubble, which starts its shot at half this width.
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    const DialogLayout layout = DialogLayout::load(this, kLayoutFile);
    m_root = layout.root;
    if (layout.panelRoot != nullptr) {
        // Touches go through to the board: the player aims while the hint shows.
        layout.panelRoot->setTouchEnabled(false);
        layout.panelRoot->setEnabled(false);
    }
    m_popup = layout.popup;
    return true;
}

engine::Node* LayerTech::child(engine::Node* parent, const char* name) {
    return DialogLayout::child<engine::Node>(parent, name, kLayoutFile);
}

// The label lies two levels down, at Image_tech/Label1. The cast gives null for a missing node as
// well as for one that is not a text, and then the layout's own text stays.
void LayerTech::setText(engine::Node* panel, const char* textKey) {
    auto* label = dynamic_cast<engine::ui::Text*>(child(child(panel, "Image_tech"), "Label1"));
    if (label != nullptr) {
        BubbleLanguage::changeLanguage(label, textKey);
    }
}

// Use a fresh layer for each hint. The hints shift nodes relative to where they stand and stop no
// running actions, so a second call on the same layer would add its offsets and animations to
// those of the first.
void LayerTech::showTech(int number) {
    switch (number) {
        case 1:
            showTechShoot();
            break;
        case 2:
            showTechHold();
            break;
        case 3:
            showTechAim();
            break;
        case 4:
            showTechExchange();
            break;
        case 5:
            showTechRound();
            break;
        case 6:
            showTechRainbow();
            break;
        case 7:
            showTech3Exchange();
            break;
        case 8:
            showTechAddBubble();
            break;
        default:
            break;
    }
}

// When the panel is missing, the returned members are all null, so a caller's check of the nodes
// it needs covers that case too.
LayerTech::HintPanel LayerTech::openPanel1(const char* textKey) {
    HintPanel hint;
    hint.panel = child(m_popup, "Panel1");
    if (hint.panel == nullptr) {
        return hint;
    }
    hint.panel->setVisible(true);
    hint.circle = child(hint.panel, "ImageCircle");
    hint.hand = child(hint.panel, "ImageHand");
    hint.line = child(hint.panel, "ImageLine");
    hint.line2 = child(hint.panel, "ImageLine2");
    setText(hint.panel, textKey);
    return hint;
}

// First half of the tap loop: the hand shrinks from 1.5 to 1, then the callback starts
// tech1CircleScale. The null check for both nodes is made here, and the other half relies on it.
void LayerTech::tech1HandScale(engine::Node* hand, engine::Node* circle) {
    if (hand == nullptr || circle == nullptr) {
        return;
    }
    // Both scales are reset on each lap. Without the circle's reset, its second growth would run
    // from 1 to 1 and show nothing.
    hand->setScale(1.5f);
    circle->setScale(0.0f);
    hand->runAction(engine::Sequence::create(
        engine::ScaleTo::create(1.0f, 1.0f),
        engine::CallFunc::create([this, hand, circle] { tech1CircleScale(hand, circle); })));
}

// Second half of the loop: the circle grows from 0 to 1, then the hand starts again, which makes a
// lap of 1.5 seconds.
void LayerTech::tech1CircleScale(engine::Node* hand, engine::Node* circle) {
    circle->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.0f),
        engine::CallFunc::create([this, hand, circle] { tech1HandScale(hand, circle); })));
}

// Accepts null, so showTechExchange can pass its line without a check.
void LayerTech::runPulse(engine::Node* guide) {
    if (guide == nullptr) {
        return;
    }
    guide->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::TintBy::create(1.0f, 20, 30, 30), engine::TintBy::create(1.0f, 255, 255, 255))));
}

void LayerTech::showTechShoot() {
    HintPanel hint = openPanel1("TEXT_HELP_TAP");
    if (hint.line != nullptr) {
        hint.line->setVisible(false);
    }
    tech1HandScale(hint.hand, hint.circle);
}

void LayerTech::showTechHold() {
    HintPanel hint = openPanel1("TEXT_HELP_HOLD");
    // The circle and the line are needed only to be hidden, yet without them the hand does not
    // move either; the panel and its text still show.
    if (hint.circle == nullptr || hint.line == nullptr || hint.hand == nullptr) {
        return;
    }
    hint.circle->setVisible(false);
    hint.line->setVisible(false);
    // The hand goes 100 right, back, 100 left and back. The four steps add up to zero, so the
    // two-second lap repeats without drifting.
    hint.hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5f, {100, 0}), engine::MoveBy::create(0.5f, {-100, 0}),
        engine::MoveBy::create(0.5f, {-100, 0}), engine::MoveBy::create(0.5f, {100, 0}))));
}

void LayerTech::showTechAim() {
    HintPanel hint = openPanel1("TEXT_HELP_AIM");
    if (hint.hand == nullptr || hint.circle == nullptr || hint.line == nullptr ||
        hint.line2 == nullptr) {
        return;
    }
    hint.hand->setVisible(false);
    hint.circle->setVisible(false);
    hint.line->setVisible(false);
    hint.line2->setVisible(true);
    hint.line2->setPosition(hint.line2->getPosition() + engine::Vec2(-10, -20));
    runPulse(hint.line2);

    BBubble* bone = BBubble::createBubble(BUBBLE_BONE_FLYING, false);
    if (bone == nullptr) {
        return;
    }
    m_popup->addChild(bone);
    // Measured from the line's shifted position, so this has to come after the move above.
    bone->setPosition(hint.line2->getPosition() - engine::Vec2(70, 0));
    // The turns of -30 and 30 cancel out in pairs, so the bone is back at its starting angle after
    // each 0.6 second lap.
    bone->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.1f, 30),
        engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.1f, 30),
        engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.1f, 30))));
}

void LayerTech::showTechExchange() {
    HintPanel hint = openPanel1("TEXT_HELP_EXCHANGE");
    if (hint.hand == nullptr || hint.circle == nullptr) {
        return;
    }
    // The hand and the circle get the same shift, which keeps the ripple under the finger.
    const engine::Vec2 offset(100, -550);
    hint.hand->setPosition(hint.hand->getPosition() + offset);
    hint.circle->setPosition(hint.circle->getPosition() + offset);
    tech1HandScale(hint.hand, hint.circle);
    runPulse(hint.line);
}

// The wheel demonstration restarts every 5 seconds: 0.01 before the run and 4.99 after it. A run
// takes about 3 seconds, one for the shot and two for the turn, so it has ended well before the
// next one clears the stage.
void LayerTech::showTechRound() {
    engine::Node* panel = child(m_popup, "Panel2");
    engine::Node* stage = child(panel, "Panel_turn");
    // A stage found under the panel means the panel exists as well, so the panel needs no check of
    // its own.
    if (stage == nullptr) {
        return;
    }
    stage->removeAllChildren();
    panel->setVisible(true);
    setText(panel, "TEXT_HELP_ROTATE");
    // An action, not a timer, so that it stands still with every other animation.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kWheelFirstDelay),
        engine::CallFunc::create([this] { tech4MoveBubble(); }),
        engine::DelayTime::create(kWheelInterval - kWheelFirstDelay))));
}

void LayerTech::pointAtBooster(const char* textKey, engine::Vec2 offset, engine::Node* picture,
                               engine::Vec2 pictureOffset) {
    HintPanel hint = openPanel1(textKey);
    if (hint.hand == nullptr || hint.circle == nullptr || hint.line == nullptr) {
        return;
    }
    hint.line->setVisible(false);
    hint.hand->setPosition(hint.hand->getPosition() + offset);
    hint.circle->setPosition(hint.circle->getPosition() + offset);
    // The picture is added without an order of its own; these two orders lift the circle above it
    // and the hand above both.
    hint.circle->setLocalZOrder(1);
    hint.hand->setLocalZOrder(2);
    if (picture != nullptr) {
        hint.panel->addChild(picture);
        // The offset counts from the hand's new place. For the rainbow, (-120, -680) and (-50, 45)
        // put the picture at (-170, -635) from where the layout had the hand.
        picture->setPosition(hint.hand->getPosition() + pictureOffset);
    }
    tech1HandScale(hint.hand, hint.circle);
}

// The three booster hints point at one height, 100 apart: x offsets of -120 here, -20 for
// TEXT_HELP_ADDBUBBLE and 80 for TEXT_HELP_3EXCHANGE.
void LayerTech::showTechRainbow() {
    pointAtBooster("TEXT_HELP_RAINBOW", {-120, -680}, BBubble::createBubble(BUBBLE_RAINBOW, false),
                   {-50, 45});
}

void LayerTech::showTech3Exchange() {
    pointAtBooster("TEXT_HELP_3EXCHANGE", {80, -680},
                   engine::Sprite::createWithSpriteFrameName("Exchange_3.png"), {-50, 40});
}

void LayerTech::showTechAddBubble() {
    pointAtBooster("TEXT_HELP_ADDBUBBLE", {-20, -680},
                   engine::Sprite::createWithSpriteFrameName("Treasure_Chest.png"), {-50, 40});
}

// Lays out the level's matrix from the top of the stage downwards, collecting the bubbles so that
// tech4Rotate can turn them together once the shot has landed.
void LayerTech::tech4MoveBubble() {
    engine::Node* stage = child(child(m_popup, "Panel2"), "Panel_turn");
    if (stage == nullptr) {
        return;
    }
    // One miniature at a time: each run starts on an empty stage.
    stage->removeAllChildren();
    const float height = stage->getBoundingBox().size.height;
    const float r = kMiniatureRadius;
    const LevelConfig* config = DataCenter::getInstance()->getLevelConfig(kWheelLevel);

    std::vector<BBubble*> bubbles;
    // Stays null when the matrix holds no BUBBLE_STEERING cell, which tech4Rotate checks for. With
    // several such cells, the last one read becomes the hub.
    BBubble* centre = nullptr;
    const LevelConfig::Matrix& matrix = config->bubbleMatrix();
    for (size_t i = 0; i < matrix.size(); ++i) {
        const std::vector<int>& row = matrix[i];
        const size_t cells = std::min(row.size(), static_cast<size_t>(kRowCells));
        for (size_t j = 0; j < cells; ++j) {
            if (row[j] == BUBBLE_NONE) {
                continue;
            }
            BBubble* bubble = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(row[j]), false);
            if (bubble == nullptr) {
                continue;
            }
            stage->addChild(bubble, 5);
            const float column = static_cast<float>(j);
            // With radius 29, a full row has its centres at 29, 87, 145 and so on; another row
            // starts at 58, in the gaps of its neighbours.
            const float x =
                row.size() == kRowCells ? 2 * r * (column + 0.5f) : 2 * r * (column + 1);
            // The y axis points up, so rows are subtracted from the height: row 0 lies 29 below
            // the top edge and row 1 about 50.2 below that.
            bubble->setPosition(x, height - static_cast<float>(i) * r * kRowHeight - r);
            bubble->setPos(
                {static_cast<int>(i) + kBoardOffset, static_cast<int>(j) + kBoardOffset});
            bubbles.push_back(bubble);
            if (row[j] == BUBBLE_STEERING) {
                centre = bubble;
            }
        }
    }

    BBubble* shot = BBubble::createBubble(BUBBLE_RED, false);
    if (shot == nullptr) {
        return;
    }
    stage->addChild(shot);
    shot->setPosition(m_visibleSize.width / 2, 100);
    // The shot joins the list so that it turns with the wheel after landing.
    bubbles.push_back(shot);
    // Into the cell of row 7, column 9 of a ten-cell row.
    const engine::Vec2 landing(r * 10 * 2, height - r * 7 * kRowHeight - r);
    // The landing x is 29 * 10 * 2 = 580, which the layout formula above also gives for column 9
    // of a short row. The callback holds a copy of the list, since the local one is gone when the
    // shot arrives a second later.
    shot->runAction(
        engine::Sequence::create(engine::MoveTo::create(1.0f, landing),
                                 engine::CallFunc::create([this, stage, bubbles, centre] {
                                     tech4Rotate(stage, bubbles, centre);
                                 })));
}

void LayerTech::tech4Rotate(engine::Node*, const std::vector<BBubble*>& bubbles, BBubble* centre) {
    if (centre == nullptr) {
        engine::log("TECH: level %d has no wheel hub; the miniature does not turn", kWheelLevel);
        return;
    }
    // The hub turns evenly, while the other bubbles start fast and slow down; both take two
    // seconds and end after one full circle.
    centre->runAction(engine::RotateBy::create(2.0f, -360));
    const engine::Vec2 hub = centre->getPosition();
    for (BBubble* bubble : bubbles) {
        if (bubble == centre) {
            continue;
        }
        const engine::Vec2 at = bubble->getPosition();
        const engine::Size size = bubble->getBoundingBox().size;
        // The size is a divisor below, so a bubble without any extent stays where it is.
        if (size.width <= 0 || size.height <= 0) {
            continue;
        }
        // Anchored on the hub, each bubble turns about it while standing where it is.
        bubble->setAnchorPoint(
            {(hub.x - at.x) / size.width + 0.5f, (hub.y - at.y) / size.height + 0.5f});
        // Anchor and position have to change together, or the bubble would jump. One that is 58
        // wide and stands 58 left of the hub gets the anchor x 58 / 58 + 0.5 = 1.5, which is
        // exactly the hub's place.
        bubble->setPosition(hub);
        bubble->runAction(engine::EaseOut::create(engine::RotateBy::create(2.0f, -360), 3.0f));
    }
}
