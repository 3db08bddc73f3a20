#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameConstants.h"
#include "data/BuyBostterListener.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/AimRules.h"
#include "play/BoardMatrix.h"
#include "play/BubbleBoard.h"

class BBubble;
class LevelConfig;

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Timeline;
class Touch;
namespace ui {
class Button;
class LoadingBar;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace engine

// The play layer of one attempt at one level: the board, the shooter bubbles, the counters of
// the shot in flight, the score and the play state. The two board modes derive from it and
// supply the twelve operations of their own. The member definitions are split by concern:
// LayerBubbleBase.cpp (build, entry, states, the completion rule), ...Aim.cpp (touches and
// shooting), ...Keys.cpp (the keyboard), ...Landing.cpp (settling, matching, clearing),
// ...Score.cpp, ...Supply.cpp,
// ...Boosters.cpp, ...LevelEnd.cpp and ...Screen.cpp (the game screen and the mascot).
class LayerBubbleBase : public engine::Layer, public BuyBostterListener {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The keys of the board, heard while no dialog covers it: left/right (and A/D) turn the aim
    // while held, up or space shoots along it, tab exchanges, Esc opens the menu, P pauses,
    // down puts the focus on the button bar. Aim, shot and exchange only act where a touch
    // would (the ready state).
    bool onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);
    // The bar under the board walked by the keys and the pads: Down or the pad's Y puts the
    // focus on it (the menu button and the three boosters, on the rainbow first), the arrows
    // walk it, Enter, Space or A press the focused button as a tap does. Esc, B, Y, Up or Down
    // off the bar, or the mouse, put the keys back on the aim, the focus hidden.
    void openButtonBar();
    void closeButtonBar();
    // The bar's focus while the keys are on it, else null.
    engine::Node* getButtonBar() const { return buttonBar_.get(); }

    // The board modes' operations, in slot order.
    virtual engine::Vec2 getMarixBubblePosition(Pos cell) = 0;
    virtual void drawSegment(engine::Vec2 start, float angle) = 0;
    virtual Pos checkPosBySegment(engine::Vec2 from, engine::Vec2 to) = 0;
    virtual void moveBubble(float dt) = 0;
    virtual void beforeBubbleWaiting() = 0;
    virtual void doSomethingAfterShoot() = 0;
    virtual std::vector<BBubble*> getUnstableBubble() = 0;
    virtual float getLeftBorder() = 0;
    virtual float getRightBorder() = 0;
    virtual float getTopBorder() = 0;
    virtual float getBottomBorder() = 0;
    virtual bool isNeedVirbate() = 0;
    virtual bool isTopColl();
    void buyBostterSuccess(_BUY_ITEM_TYPE type) override;
    void buyBostterFailed(_BUY_ITEM_TYPE type) override;

    // State.
    void setGameStatus(_GAME_STATUS status);
    _GAME_STATUS getGameStatus() const { return gameStatus; }
    void addBubbleToBubbleArray(BBubble* bubble);
    void refreshBubble();

    // Aiming and shooting.
    bool isExchange(engine::Vec2 worldPoint);
    void drawLines(engine::Vec2 point);
    void lineSegmentMoving(float dt);
    bool isOutOfAngle(float angle);
    void shootBuuble();
    // Turns the aim by the held turn keys for `dt` seconds, within the aim's limits, while the
    // board hears keys and the stick does not point the aim.
    void turnAim(float dt);
    // The left stick pushed past half way points the aim its way, within the aim's limits (one
    // pointing below the horizon at the nearer limit), while the board hears keys.
    void aimByStick();
    // Shoots along the cannon's direction, as a touch released there would.
    void shootAlongAim();

    // Landing, matching, clearing.
    bool isBubbleCollision();
    void adjustBubble();
    void adJustOver();
    void stopShoot();
    std::vector<Pos> getAllNeighborBubbleMatrix(Pos cell);
    std::vector<Pos> getAllNeighborBubbleNotNull(Pos cell);
    void setStable(Pos cell);
    void checkIceNeighbor(BBubble* bubble);
    void dropBubble(BBubble* bubble);
    void downDropBubble(BBubble* bubble);
    void vibrateBubbleOver();
    void dropBubbleOver();
    void dropBubbleAMOver();
    void playEffectLighting(engine::Vec2 point);
    void playEffectBomb(engine::Vec2 point);

    // Scoring.
    void clearBubble(BBubble* bubble);
    void addScore(int points, engine::Vec2 position);

    // Supply.
    void initBubble();
    void bubbleWaiting();
    void exchangeBubble();
    void addAdditionalBubble(engine::ui::TextBMFont* label, int from, int to);

    // Boosters.
    void initBostter();
    void useColorfullBubble(engine::Ref* sender, TouchEventType type);
    // True, with the refusal shown, when the level comes before the booster's first one.
    bool refuseLockedBooster(int booster);
    // The bones collected of the level's count, or on a level to clear the bubbles left.
    void refreshTargetCounter();
    void useAddBubbleCallback(engine::Ref* sender, TouchEventType type);
    void useExchange3Callback(engine::Ref* sender, TouchEventType type);
    void useRainbowBall();
    void useAddBubble();
    void use3Exchange();

    // Level end.
    void checkWin();
    void checkWinReal();
    void showWin();
    void winAndDropLast();
    void showFail();
    void saveLevelAgree(engine::Ref* sender, TouchEventType type);
    void saveLevelReject(engine::Ref* sender, TouchEventType type);
    void saveLife();
    void failQuitGame();

    // The game screen.
    bool initLayout();
    void playReadyGo();
    void showDogi(_DOGI_AM figure);
    void dogIdle(float dt);
    void rotateCannon(float degrees);
    void menuButtonCallback(engine::Ref* sender, TouchEventType type);
    void showTech();
    void hideTech();
    static void setSpriteImage(engine::Sprite* sprite, const std::string& frameName);

    // Read access for the screens above the layer and for tests.
    BBubble* bubbleAt(Pos cell) const { return board.at(cell); }
    const std::vector<BBubble*>& getBubbleList() const { return bubbleList; }
    const std::vector<engine::Sprite*>& getDotList() const { return dotList; }
    BBubble* getShotBubble() const { return shotBubble; }
    BBubble* getNextBubble() const { return nextBubble; }
    BBubble* getThirdBubble() const { return thirdBubble; }
    Pos getLandingCell() const { return landingCell; }
    LevelConfig* getLevelConfig() const { return levelConfig; }
    engine::Node* getBoardPanel() const { return boardPanel; }
    float getRadius() const { return radius; }
    int getShotsLeft() const { return shotsLeft; }
    int getShotsFired() const { return shotsFired; }
    std::uint32_t getScore() const { return score; }
    int getStars() const { return stars; }
    int getBonesCollected() const { return bonesCollected; }
    int getSaveCount() const { return saveCount; }
    engine::Node* getSaveLayer() const { return saveLayer; }
    // The cannon slot's position in the board panel, where the shot bubble waits.
    engine::Vec2 cannonSlotPosition() const;

    // The scheduler keys of the layer's callbacks.
    static constexpr const char* kFlightKey = "flight";
    static constexpr const char* kDotPulseKey = "dotPulse";
    static constexpr const char* kIdleKey = "dogIdle";
    static constexpr const char* kKeyTurnKey = "keyTurn";
    static constexpr const char* kStickAimKey = "stickAim";
    // How fast a held turn key turns the aim, in degrees a second.
    static constexpr float kKeyTurnSpeed = 75.0f;
    // With Shift held, for a fine aim.
    static constexpr float kFineTurnSpeed = kKeyTurnSpeed / 5;
    // The save-a-life offer's layout, its price and its shots.
    static constexpr const char* kSaveLayout = "BubbleSaveLayer.csb";
    static constexpr int kSavePrice = 5;
    static constexpr int kSaveShots = 5;
    static constexpr int kBonusShotScore = 20;
    // Shooter bubbles draw above the cannon (11) and the waiting boards (10) whatever the
    // order they were added in; the third slot's lock (12) only shows while no bubble waits
    // under it.
    static constexpr int kShooterZ = 12;
    // Dialogs over the board.
    static constexpr int kDialogZ = 100;
    // The tutorial hint: over the board, under every dialog, whichever of them came first.
    static constexpr int kTutorialZ = kDialogZ - 1;

protected:
    LayerBubbleBase();
    ~LayerBubbleBase() override;

    // Fields, in the order the play layer has always kept them.
    _GAME_STATUS gameStatus = GAME_STATUS_READY;
    float rowHeight = 0.0f;
    float radius = 0.0f;
    Pos traceCell = NULL_POS;
    Pos landingCell = NULL_POS;
    float lastTraceAngle = 0.0f;
    int tracedSteps = 0;
    LevelConfig* levelConfig = nullptr;
    engine::Vec2 touchPoint;
    int pendingTurns = 0;
    int pendingShakes = 0;
    engine::ui::Widget* boardPanel = nullptr;
    engine::Node* cannonSlot = nullptr;
    engine::Sprite* cannon = nullptr;
    BBubble* shotBubble = nullptr;
    std::vector<engine::Sprite*> dotList;
    std::vector<BBubble*> bubbleList;
    BubbleBoard board;
    BoardMatrix<int> stableMarks;
    engine::Vec2 shotDirection;
    int pendingDrops = 0;
    engine::Node* sceneRoot = nullptr;
    engine::Node* gamePanel = nullptr;
    BBubble* nextBubble = nullptr;
    BBubble* thirdBubble = nullptr;
    engine::Size visibleSize;
    int saveCount = 0;
    int addBubbleUses = 0;
    int exchangeUses = 0;
    engine::Node* cannonBase = nullptr;
    engine::Node* nextBoard = nullptr;
    engine::Node* thirdBoard = nullptr;
    engine::Node* boneIcon = nullptr;
    engine::ui::TextBMFont* scoreLabel = nullptr;
    engine::ui::LoadingBar* scoreBar = nullptr;
    engine::ui::TextBMFont* boneLabel = nullptr;
    engine::ui::TextBMFont* shotsLeftLabel = nullptr;
    engine::Node* exchangeArea = nullptr;
    engine::Node* saveLayer = nullptr;
    engine::ui::Button* menuButton = nullptr;
    engine::Node* bottomPanel = nullptr;
    std::vector<BBubble*> iceList;
    long lastShotTime = 0;
    int bonesCollected = 0;
    int shotsLeft = 0;
    int shotsFired = 0;
    int stars = 0;
    std::uint32_t score = 0;
    int pendingScores = 0;
    bool thirdUnlocked = false;
    int shotScore = 0;
    int praiseCount = 0;
    engine::Node* mascotPanel = nullptr;
    // In _DOGI_AM order: ready, idle, win, lost, shoot.
    std::array<engine::Node*, 5> mascotFigures{};
    engine::Timeline* mascotTimeline = nullptr;
    engine::Timeline* effectTimeline = nullptr;
    engine::Node* lightningSprite = nullptr;
    engine::Node* bombSprite = nullptr;
    int pendingSettle = 0;
    // Rainbow, extra bubbles, third slot.
    std::array<engine::ui::Widget*, 3> boosterPanels{};
    std::array<engine::ui::Text*, 3> boosterCounts{};
    std::array<engine::ui::Button*, 3> boosterButtons{};
    engine::Node* tutorial = nullptr;
    int shotHandled = 0;
    float closestDistance = 0.0f;

    // A dot of the aim line showing a bubble of `type`, reused from earlier aim lines when
    // one is free; the caller adds it to the board panel and to dotList.
    engine::Sprite* takeDot(int type);
    // The traced dots as sprites of the shot bubble's type on the board panel, at `zOrder`,
    // each appended to dotList.
    void addAimDots(const std::vector<AimDot>& dots, int zOrder);

private:
    // The dot sprites of the current aim line go back to the pool.
    void clearDots();
    // A new aim line from the cannon through the board point `point` (no line when out of
    // range), with the landing cell it traces.
    void aimAt(engine::Vec2 point);
    // Fires the shot bubble towards the board point `point` when the aim allows it and its
    // traced landing cell is free; otherwise the cannon turns back up.
    void fireAt(engine::Vec2 point);
    // The board point 300 units from the cannon in the cannon's direction.
    engine::Vec2 cannonAimPoint() const;
    // The board's keyboard listener comes and goes with the touch listener.
    void listenToKeys();
    void stopListeningToKeys();
    // Whether the keys and the stick may aim now: the board ready for a shot, hearing keys, the
    // button bar not holding them.
    bool isAimHeard() const;
    // Turns the cannon to `degrees` (counter-clockwise from +x, within the aim's limits) and
    // traces its line.
    void aimAlong(float degrees);
    // A new shooter bubble from the level, on the board panel at `position`, z-order 11.
    BBubble* addShooterBubble(engine::Vec2 position);
    void refreshBoosterCount(int booster, int stock);
    engine::Vec2 worldToBoard(engine::Vec2 world) const;
    engine::Vec2 boardToWorld(engine::Vec2 point) const;
    void removeFromBubbleList(BBubble* bubble);
    void burstSound(int type, float delay);
    void shake(BBubble* bubble);
    // Shows an effect sprite at a point and restarts the effects' timeline; hidden again after
    // `seconds`.
    void showEffect(engine::Node* sprite, engine::Vec2 point, float seconds);
    void showSaveOffer();
    // A bone is in: counted, and the counter's icon wiggles and sparkles.
    void boneReachedCounter();
    // A bubble for an empty cannon, while the board waits for a shot (one could not be made
    // when the last shot ended); whether the cannon holds one now.
    bool refillCannon();
    // Won or lost: the play's result is in the save, and nothing may record another.
    bool isResultDecided() const;
    // The in-game menu and the quit confirmation leave once the result is decided, so that
    // neither can record a loss for the play.
    void closeQuitDialogs();

    // Dots off the board, kept for the next aim line (the aim is traced on every move).
    std::vector<engine::RefPtr<BBubble>> dotPool_;
    // The board's touch listener while the layer is in the running scene.
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    // The board's keyboard listener, alongside the touch listener.
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    engine::RefPtr<engine::Node> buttonBar_;
    // The turn keys held: +1 for each turning left, -1 for each turning right.
    int keyTurn_ = 0;
    // The frame in which a turn key went down and turned the aim its first step.
    std::uint64_t keyTurnFrame_ = 0;
    // The finale ends once, however its last steps arrive.
    bool finaleOver_ = false;
};
