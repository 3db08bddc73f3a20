#pragma once

#include "data/GameConstants.h"
#include "engine/scene/Sprite.h"

// One bubble: a sprite that knows its type, whether it is iced, its points and its board cell.
// What a type does in play is the play layer's business; a bubble only draws.
class BBubble : public engine::Sprite {
public:
    // Frames of the children a bubble may carry.
    static constexpr const char* POWERBALL_IMG = "G2_powerball_01.png";
    static constexpr const char* MARK_FONT = "common/font/battlestepcount.fnt";

    // A negative type makes an iced bubble of type -type; showMark puts the editor's "?" mark
    // on an iced bubble instead of the ice. The bubble is autoreleased: it lives only while a
    // parent holds it. Null when the sprite cannot be set up.
    static BBubble* createBubble(_BUBBLE_TYPE type, bool showMark);

    virtual _BUBBLE_TYPE getBubbleType() const { return bubbleType; }
    // Stores the type only; changeBubble also shows its frame.
    virtual void setBubbleType(_BUBBLE_TYPE type) { bubbleType = type; }
    virtual int getWinScore() const { return winScore; }
    virtual void setWinScore(int score) { winScore = score; }
    virtual bool getICE() const { return ice; }
    // Stores the flag only; the overlay is unICE()'s business.
    virtual void setICE(bool iced) { ice = iced; }
    virtual Pos getPos() const { return pos; }
    virtual void setPos(Pos cell) { pos = cell; }

    // Shows another type's frame in place; children, ice and score stay as they are.
    void changeBubble(_BUBBLE_TYPE type);
    // Takes every child off an iced bubble (a bone shell or power ball too) and clears the ice.
    void unICE();
    int getPosX() const { return pos.x; }
    int getPosY() const { return pos.y; }

protected:
    BBubble() = default;

    _BUBBLE_TYPE bubbleType = BUBBLE_NONE;
    int winScore = 10;
    bool ice = false;
    Pos pos;

public:
    // 1 once a shot has cut the bubble loose from its support; set by the play layer.
    int falling = 0;
    // Set by the play layer for a shot that came to rest below the allowed line.
    bool discarded = false;

private:
    void showImageOf(_BUBBLE_TYPE type);
    // Adds a child at the centre of the bubble as it was when created.
    void addCentred(engine::Node* child, engine::Vec2 centre);
};
