/*
 * Builds the play layer, turns a level's numbers into bubbles on the board and closes a shot once
 * its counted effects have ended. init loads the sprite sheets, the level and the layout, and
 * onEnter then fills the board and attaches the input that onExit takes away. A placed bubble is
 * recorded in its board cell, in its own position and in bubbleList, and these must agree. Board
 * and list hold plain pointers, so the panel's child link is what keeps a bubble alive.
 */
#include "play/LayerBubbleBase.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "play/BBubble.h"
#include "play/BoardRules.h"
#include "play/PlayScreens.h"

namespace {
constexpr const char* kBubbleSheet = "imgs/Bubble.plist";
constexpr const char* kCannonSheet = "imgs/am/Bubble_Cannon.plist";
constexpr float kRowFactor = 1.7320508f;
}  // namespace

LayerBubbleBase::LayerBubbleBase() = default;

LayerBubbleBase::~LayerBubbleBase() = default;

bool LayerBubbleBase::init() {
    if (!Layer::init())
        return false;
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kBubbleSheet);
    frames.addSpriteFramesWithFile(kCannonSheet);

    DataCenter* data = DataCenter::getInstance();
    // Never null: a level without a definition gets the default one (and a log line).
    levelConfig = data->getLevelConfig();
    if (!initLayout())
        return false;
    data->playLevel(levelConfig->getLevelID());
    return true;
}

void LayerBubbleBase::onEnter() {
    Layer::onEnter();
    PlayScreens::get().stopLoading();
    refreshBubble();
    refreshTargetCounter();
    initBubble();
    initBostter();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    touchListener_ = listener;
    listener->setSwallowTouches(true);
    // The handlers are virtual, so a board mode's override receives the touch. The lambdas hold a
    // bare this, which is why onExit must remove the listener.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, boardPanel);
    listenToKeys();

    gameStatus = GAME_STATUS_READY;
    rowHeight = radius * kRowFactor;
    showDogi(DOGI_AM_READY);
    PlayScreens::get().stopLoading();
    AudioManager::getInstance()->playBubbleBG();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { playReadyGo(); })));
    showTech();
}

void LayerBubbleBase::onExit() {
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            touchListener_.get());
        touchListener_.reset();
    }
    stopListeningToKeys();
    Layer::onExit();
    AudioManager::getInstance()->stopBgMusic();
}

bool LayerBubbleBase::isTopColl() {
    return true;
}

// Going back to ready also clears shotHandled, which lets dropBubbleAMOver close the next shot.
void LayerBubbleBase::setGameStatus(_GAME_STATUS status) {
    gameStatus = status;
    if (status == GAME_STATUS_READY)
        shotHandled = 0;
}

void LayerBubbleBase::addBubbleToBubbleArray(BBubble* bubble) {
    bubbleList.push_back(bubble);
}

void LayerBubbleBase::refreshBubble() {
    board.fill(nullptr);
    bubbleList.clear();
    const float hp = boardPanel->getBoundingBox().size.height;
    const LevelConfig::Matrix& matrix = levelConfig->bubbleMatrix();
    // 399 - 10 + 1 = 390 rows; level rows beyond that are not placed.
    constexpr int kLevelRows = board_rules::kLastRow - board_rules::kFirstRow + 1;
    for (std::size_t r = 0; r < matrix.size() && r < kLevelRows; ++r) {
        const std::vector<int>& row = matrix[r];
        // Longer rows are cut to the board's 11 columns, and then laid out as full rows.
        const std::size_t width = std::min<std::size_t>(row.size(), LevelConfig::LINE_MOST_WIDTH);
        for (std::size_t c = 0; c < width; ++c) {
            const int v = row[c];
            if (v == 0)
                continue;
            BBubble* b = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(v), false);
            if (b == nullptr)
                continue;
            boardPanel->addChild(b, 5);
            // In a full row column 0 is centred at 1 radius and column 10 at 21; in a shorter row
            // column 0 is at 2 radii. The width decides here but isFullRow decides neighbours, so
            // both must agree on a row.
            const double x = width == LevelConfig::LINE_MOST_WIDTH
                                 ? (static_cast<double>(c) + 0.5) * radius * 2
                                 : (static_cast<double>(c) + 1) * radius * 2;
            // Row 0 is centred one radius below the panel's top, row 2 about 4.46 radii below it.
            const float y = hp - static_cast<float>(r) * radius * kRowFactor - radius;
            b->setPosition(static_cast<float>(x), y);
            const Pos cell = board_rules::fromLevelCell(static_cast<int>(r), static_cast<int>(c));
            board.set(cell, b);
            b->setPos(cell);
            addBubbleToBubbleArray(b);
        }
    }
}

// Returns while scores or turns are pending, so the last one to finish gets through. It then runs
// checkWin once per shot, as shotHandled blocks repeats until the state is ready again; a won game
// passes every time.
void LayerBubbleBase::dropBubbleAMOver() {
    if (pendingScores != 0 || pendingTurns != 0)
        return;
    if (shotHandled != 0 && gameStatus != GAME_STATUS_WON)
        return;
    shotBubble = nullptr;
    checkWin();
    shotHandled = 1;
}

engine::Vec2 LayerBubbleBase::worldToBoard(engine::Vec2 world) const {
    return boardPanel->convertToNodeSpace(world);
}

engine::Vec2 LayerBubbleBase::boardToWorld(engine::Vec2 point) const {
    return boardPanel->convertToWorldSpace(point);
}

// The slot's position is in the cannon's space, so going through world space makes it follow the
// cannon's rotation.
engine::Vec2 LayerBubbleBase::cannonSlotPosition() const {
    return worldToBoard(cannon->convertToWorldSpace(cannonSlot->getPosition()));
}

// Leaves the board cell and the panel's child untouched; a bubble not in the list changes nothing.
void LayerBubbleBase::removeFromBubbleList(BBubble* bubble) {
    std::erase(bubbleList, bubble);
}
