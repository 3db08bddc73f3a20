/*
 * Runs a board that hangs from the ceiling. drawSegment traces the aim and stores the landing
 * cell, moveBubble flies the shot until it collides or passes that cell, and getUnstableBubble
 * gathers the bubbles that lost their hold. Cell positions come from geometry_, whose scroll count
 * has to match scrolledLines, so the two are set together. A scroll started by moveBg ends in
 * moveBgComplete once the last bubble has arrived.
 */
#include "play/LayerBubbleLine.h"

#include <algorithm>
#include <cmath>

#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/LineAimTrace.h"

namespace {
// Scroll speed, in units a second.
constexpr float kScrollSpeed = 200.0f;
// The aim line's dots draw above the board's bubbles.
constexpr int kDotZ = 10;
}  // namespace

LayerBubbleLine* LayerBubbleLine::create() {
    return engine::initAndAutorelease(new LayerBubbleLine());
}

bool LayerBubbleLine::init() {
    if (!LayerBubbleBase::init())
        return false;
    const engine::Size panel = boardPanel->getBoundingBox().size;
    // The cell and border methods read geometry_, so they may be called only after this point.
    geometry_.emplace(*levelConfig, radius, panel.width, panel.height);
    return true;
}

void LayerBubbleLine::onEnter() {
    // Both counts return to zero before the base class enters, so a cell position asked for there
    // is an unscrolled one.
    scrolledLines = 0;
    geometry_->setScrolledLines(0);
    LayerBubbleBase::onEnter();
    // Set before moveBg, which clears it at once when the level needs no scroll. A level of 14
    // rows scrolls 4 lines.
    entering = true;
    moveBg(getLineDiffNum(static_cast<int>(levelConfig->bubbleMatrix().size())));
}

engine::Vec2 LayerBubbleLine::getMarixBubblePosition(Pos cell) {
    return geometry_->cellCentre(cell);
}

void LayerBubbleLine::drawSegment(engine::Vec2 start, float angle) {
    const LineAimTrace trace =
        LineAimTrace::trace(board, *levelConfig, *geometry_, getBottomBorder(), start, angle);
    traceCell = trace.traceCell;
    landingCell = trace.landingCell;
    tracedSteps = trace.steps;
    addAimDots(trace.dots, kDotZ);
}

Pos LayerBubbleLine::checkPosBySegment(engine::Vec2 from, engine::Vec2 to) {
    return geometry_->cellAt((from + to) / 2.0f);
}

void LayerBubbleLine::moveBubble(float) {
    const engine::Vec2 s = shotBubble->getPosition();
    if (s.x < getLeftBorder() || s.x > getRightBorder())
        shotDirection.x = -shotDirection.x;
    shotBubble->setPosition(s + shotDirection * kShotStep);
    const engine::Vec2 target = getMarixBubblePosition(landingCell);
    // s is the position before this frame's step. The height test ends a flight that went past its
    // cell without touching a bubble.
    if (isBubbleCollision() || s.y > target.y) {
        unschedule(kFlightKey);
        adjustBubble();
    }
}

void LayerBubbleLine::beforeBubbleWaiting() {
    checkBubbleLine();
}

void LayerBubbleLine::doSomethingAfterShoot() {
    pendingTurns = 0;
}

std::vector<BBubble*> LayerBubbleLine::getUnstableBubble() {
    std::vector<BBubble*> loose;
    for (Pos cell : board_rules::cellsCutFromCeiling(board, *levelConfig, stableMarks))
        loose.push_back(board.at(cell));
    return loose;
}

float LayerBubbleLine::getLeftBorder() {
    return geometry_->leftBorder();
}

float LayerBubbleLine::getRightBorder() {
    return geometry_->rightBorder();
}

float LayerBubbleLine::getTopBorder() {
    return geometry_->topBorder();
}

float LayerBubbleLine::getBottomBorder() {
    return cannon->getPositionY();
}

bool LayerBubbleLine::isNeedVirbate() {
    return true;
}

bool LayerBubbleLine::isTopColl() {
    return false;
}

int LayerBubbleLine::getLineDiffNum(int rows) {
    return LineGeometry::linesBeyondView(rows);
}

void LayerBubbleLine::checkBubbleLine() {
    int lowest = 0;
    // getPosX is the board row. A lowest row of 23 gives 23 - 9 = 14 rows and a scroll of 4 lines;
    // an empty list gives 0.
    for (BBubble* b : bubbleList) lowest = std::max(lowest, b->getPosX());
    moveBg(LineGeometry::scrollForLowestRow(lowest));
}

void LayerBubbleLine::moveBg(int lines) {
    // The opening scroll (or its absence) never runs the win check: nothing has been shot.
    if (lines == scrolledLines || bubbleList.empty()) {
        if (entering)
            entering = false;
        else
            checkWinReal();
        return;
    }
    // Negative when the board comes back down: from 4 lines to 2 it is minus two row heights,
    // hence fabs for the duration.
    const float dy = rowHeight * static_cast<float>(lines - scrolledLines);
    const float duration = std::fabs(dy) / kScrollSpeed;
    savedStatus = gameStatus;
    gameStatus = GAME_STATUS_BOARD_MOVING;
    // One completion is expected for each bubble. The list can't be empty here, or the count would
    // never be brought to zero.
    pendingScrollMoves = static_cast<int>(bubbleList.size());
    for (BBubble* b : bubbleList) {
        b->runAction(
            engine::Sequence::create(engine::MoveBy::create(duration, engine::Vec2(0, dy)),
                                     engine::CallFunc::create([this] { moveBgComplete(); })));
    }
    // The new scroll counts at once, so cell positions are already the final ones while the
    // bubbles still glide.
    scrolledLines = lines;
    geometry_->setScrolledLines(lines);
}

void LayerBubbleLine::moveBgComplete() {
    --pendingScrollMoves;
    if (pendingScrollMoves != 0)
        return;
    // Restored before the win check, so that check sees the status from before the scroll.
    gameStatus = savedStatus;
    if (entering)
        entering = false;
    else
        checkWinReal();
}
