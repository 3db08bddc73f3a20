/*
 * Builds bubbles from signed type values and changes their look afterwards. The sign says whether
 * a bubble is iced and the magnitude picks its frame, while the power ball, the bone shell and the
 * ice or its mark are child nodes laid over the centre. Later calls swap the frame or strip those
 * children.
 */
#include "play/BBubble.h"

#include "data/LevelConfig.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/scene/BitmapLabel.h"

BBubble* BBubble::createBubble(_BUBBLE_TYPE type, bool showMark) {
    auto* bubble = new BBubble();
    bubble->discarded = false;
    // On failure, release gives up the reference that new created.
    if (!bubble->init()) {
        bubble->release();
        return nullptr;
    }
    // The sign must be read before it is dropped: -3 becomes an iced bubble of type 3.
    bubble->ice = type < 0;
    if (bubble->ice) {
        // Widened so that a corrupt level holding INT_MIN cannot overflow.
        type = static_cast<_BUBBLE_TYPE>(-static_cast<long long>(type));
    }
    bubble->setBubbleType(type);
    bubble->showImageOf(type);

    engine::Size size = bubble->getBoundingBox().size;
    engine::Vec2 centre(size.width / 2, size.height / 2);
    if (type == BUBBLE_POWERBALL) {
        auto* ball = engine::Sprite::createWithSpriteFrameName(POWERBALL_IMG);
        // Only runAction needs this guard, as addCentred ignores a null child.
        if (ball != nullptr) {
            ball->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, -360.0f)));
        }
        bubble->addCentred(ball, centre);
    } else if (type == BUBBLE_BONE) {
        bubble->addCentred(engine::Sprite::createWithSpriteFrameName(BUBBLE_BONE_SHELL_IMG),
                           centre);
        bubble->setWinScore(0);
    }
    if (bubble->ice) {
        if (showMark) {
            bubble->addCentred(engine::BitmapLabel::create("?", MARK_FONT), centre);
        } else {
            bubble->addCentred(engine::Sprite::createWithSpriteFrameName(BUBBLE_ICE_IMG), centre);
        }
    }
    // The caller holds no reference of its own and must add the bubble to a parent or retain it to
    // keep it.
    bubble->autorelease();
    return bubble;
}

void BBubble::addCentred(engine::Node* child, engine::Vec2 centre) {
    if (child == nullptr) {
        return;
    }
    child->setPosition(centre);
    addChild(child);
}

void BBubble::changeBubble(_BUBBLE_TYPE type) {
    if (type == bubbleType) {
        return;
    }
    setBubbleType(type);
    showImageOf(type);
}

void BBubble::showImageOf(_BUBBLE_TYPE type) {
    const char* image = findBubbleImg(type).image;
    // A type without a row (the power ball) gets row 0's empty frame: its child draws it.
    if (*image == '\0') {
        // The cast picks the overload taking a frame rather than an image name.
        setSpriteFrame(static_cast<engine::SpriteFrame*>(nullptr));
    } else {
        setSpriteFrame(image);
    }
}

void BBubble::unICE() {
    // Without this return, a bone bubble that was never iced would lose its shell, since every
    // child is removed below.
    if (!ice) {
        return;
    }
    removeAllChildren();
    ice = false;
}

// The level draws the type; the entity it becomes is the play layer's, so it is made here.
BBubble* LevelConfig::createRandomBubble() {
    return BBubble::createBubble(static_cast<_BUBBLE_TYPE>(drawBubbleType()), false);
}
