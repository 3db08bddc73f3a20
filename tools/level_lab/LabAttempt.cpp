/*
 * Plays one level to its end by driving the real play layer with queued touches and stepping the
 * director frame by frame. Each round waits for the player's turn, copies the board, lets the bot
 * choose and carries out the choice as an optional exchange and a shot. The model and the aims are
 * built once, after the first wait, and serve the whole attempt. Along the way the game's own
 * answers are compared with what the bot expected, and differences add up in one counter that ends
 * in the result.
 */
#include "LabAttempt.h"

#include <cmath>
#include <numbers>

#include "LevelKind.h"
#include "LineModel.h"
#include "SteerModel.h"
#include "data/LevelConfig.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "play/AimRules.h"
#include "play/BBubble.h"
#include "play/LayerBubbleLine.h"
#include "play/LayerBubbleSteer.h"
#include "screens/LayerLevelWin.h"
#include "screens/Tools.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A minute of game time with nothing to do for the player means the game is stuck.
constexpr int kStallFrames = 3600;
// The touch for an aim lies this far from the cannon along it, well clear of the exchange area.
constexpr float kTouchDistance = 300.0f;
// One aim per degree with both ends included, so at most 151 aims.
constexpr int kLowestDegree = 15;
constexpr int kHighestDegree = 165;

void step() {
    engine::Director::getInstance()->step(kFrame);
}

engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace

// The bot's random numbers start from a value derived from the seed, so its draws repeat for the
// same seed; the seed itself is kept unchanged for the result.
LabAttempt::LabAttempt(LayerBubbleBase& layer, LabBot::Skill skill, std::uint64_t seed)
    : layer_(layer), skill_(skill), seed_(seed), random_(seed ^ 0xB0B0B0B0CAFEull) {}

LabAttempt::~LabAttempt() = default;

// Measures each aim on the real cannon by turning it, so it moves the layer although it is const,
// and belongs at a moment when no shot is under way.
std::vector<Aim> LabAttempt::makeAims() const {
    engine::Node* panel = layer_.getBoardPanel();
    const engine::Vec2 cannon = engine::NodePath::findChild(panel, "Image_cannon")->getPosition();
    std::vector<Aim> aims;
    for (int degrees = kLowestDegree; degrees <= kHighestDegree; ++degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        // At 90 degrees the cosine is 0 and the sine 1, which puts the touch 300 units straight
        // above the cannon.
        const engine::Vec2 point = cannon + engine::Vec2(static_cast<float>(std::cos(a)),
                                                         static_cast<float>(std::sin(a))) *
                                                kTouchDistance;
        Aim aim;
        aim.degrees = degrees;
        aim.touch = panel->convertToWorldSpace(point);
        // What the layer makes of that touch, step by step as its aim does.
        const engine::Vec2 seen = panel->convertToNodeSpace(aim.touch);
        aim.angle = Tools::getAngle(cannon, seen);
        if (aim_rules::isOutOfAngle(aim.angle))
            continue;
        // The slot position depends on the cannon's turn, so the cannon has to be rotated before
        // the position is read.
        layer_.rotateCannon(aim_rules::cannonRotation(cannon, seen));
        aim.start = layer_.cannonSlotPosition();
        aims.push_back(aim);
    }
    // Puts the cannon back upright after the last measurement.
    layer_.rotateCannon(0);
    return aims;
}

// Picks the rules the bot predicts with by the layer's actual class; a layer that is neither of
// the two gives null, which run reports as unplayable.
std::unique_ptr<PlayModel> LabAttempt::makeModel() const {
    const engine::Size panel = layer_.getBoardPanel()->getBoundingBox().size;
    const LevelConfig& level = *layer_.getLevelConfig();
    if (dynamic_cast<LayerBubbleLine*>(&layer_) != nullptr)
        return std::make_unique<LineModel>(level, layer_.getRadius(), panel.width, panel.height,
                                           layer_.getBottomBorder());
    if (auto* steer = dynamic_cast<LayerBubbleSteer*>(&layer_)) {
        const BBubble* hub = steer->getCentreBubble();
        // Without a centre bubble the wheel turns about the default hub cell.
        return std::make_unique<SteerModel>(
            level, layer_.getRadius(), panel.width, panel.height, layer_.getBottomBorder(),
            hub != nullptr ? hub->getPos() : LayerBubbleSteer::kDefaultHubCell);
    }
    return nullptr;
}

BotBoard LabAttempt::snapshot() const {
    BotBoard board;
    for (const BBubble* b : layer_.getBubbleList()) {
        // A listed bubble that its cell no longer holds is left out, so cells and list describe
        // the same bubbles.
        if (layer_.bubbleAt(b->getPos()) != b)
            continue;
        board.cells.set(b->getPos(), b->getBubbleType());
        board.listed.push_back(b->getPos());
    }
    if (const auto* line = dynamic_cast<const LayerBubbleLine*>(&layer_))
        board.scrolledLines = line->getScrolledLines();
    if (const auto* steer = dynamic_cast<const LayerBubbleSteer*>(&layer_))
        board.turn = steer->getTotalTurn();
    return board;
}

bool LabAttempt::exchangeAllowed() const {
    const BBubble* shot = layer_.getShotBubble();
    return layer_.getShotsLeft() > 1 && shot != nullptr && layer_.getNextBubble() != nullptr &&
           shot->getBubbleType() != BUBBLE_RAINBOW;
}

// Tests before it steps, so a layer that already waits returns without a frame passing. The limit
// of 3600 frames at 1/60 second makes one minute of game time.
bool LabAttempt::runUntilPlayerTurn() {
    for (int frame = 0; frame < kStallFrames; ++frame) {
        const _GAME_STATUS status = layer_.getGameStatus();
        if (status == GAME_STATUS_READY || status == GAME_STATUS_FAILED ||
            (status == GAME_STATUS_WON && winFinished()) || layer_.getSaveLayer() != nullptr)
            return true;
        step();
    }
    return false;
}

// The win counts as finished once the win screen is among the layer's children; the won status
// alone comes too early to read the final result.
bool LabAttempt::winFinished() const {
    for (const engine::Node* child : layer_.getChildren()) {
        if (dynamic_cast<const LayerLevelWin*>(child) != nullptr)
            return true;
    }
    return false;
}

// Each phase gets a frame of its own, so the press is handled before the lift is queued.
void LabAttempt::touch(engine::Vec2 world) {
    auto* touches = engine::Director::getInstance()->getEventDispatcher();
    touches->queueTouch(engine::TouchPhase::Began, world);
    step();
    touches->queueTouch(engine::TouchPhase::Ended, world);
    step();
}

// The waiting bubble's type is noted before the touch, since the swap changes which bubble is
// next. Another type in the cannon afterwards counts as a misprediction.
void LabAttempt::exchange() {
    const BBubble* next = layer_.getNextBubble();
    const int expected = next != nullptr ? next->getBubbleType() : BUBBLE_NONE;
    engine::Node* area = engine::NodePath::findChild(layer_.getBoardPanel(), "Panel_exchange");
    touch(worldCentre(*area));
    for (int frame = 0; frame < kStallFrames && layer_.getGameStatus() != GAME_STATUS_READY;
         ++frame)
        step();
    const BBubble* shot = layer_.getShotBubble();
    if (shot == nullptr || shot->getBubbleType() != expected)
        ++mispredicted_;
}

void LabAttempt::shoot(const Aim& aim, Pos expected) {
    auto* touches = engine::Director::getInstance()->getEventDispatcher();
    touches->queueTouch(engine::TouchPhase::Began, aim.touch);
    step();
    // The landing cell is read while the finger is still down, before the lift fires the shot. A
    // difference is only counted; the shot goes ahead.
    if (layer_.getLandingCell() != expected)
        ++mispredicted_;
    touches->queueTouch(engine::TouchPhase::Ended, aim.touch);
    step();
}

void LabAttempt::refuseSave() {
    engine::Node* no = engine::NodePath::findShownIn(layer_.getSaveLayer(), "Button_no");
    if (no != nullptr)
        touch(worldCentre(*no));
}

// A null reason means a win. On a bones level asking for 5 with 3 collected, left becomes 2; on
// other levels it is the length of the bubble list.
void LabAttempt::finish(AttemptResult& result, const char* reason) {
    const LevelConfig& level = *layer_.getLevelConfig();
    result.won = reason == nullptr;
    result.reason = reason != nullptr ? reason : "";
    result.shots = layer_.getShotsFired();
    result.score = layer_.getScore();
    result.stars = layer_.getStars();
    result.left = level.getWinWay() == WIN_WAY_BONES
                      ? level.getBoneCount() - layer_.getBonesCollected()
                      : static_cast<int>(layer_.getBubbleList().size());
    result.mispredicted = mispredicted_;
}

// Every way out goes through finish, so shots, score and mispredictions are filled in even when
// the attempt breaks off.
AttemptResult LabAttempt::run() {
    AttemptResult result;
    const LevelConfig& level = *layer_.getLevelConfig();
    result.level = level.getLevelID();
    result.skill = static_cast<int>(skill_);
    result.seed = seed_;
    result.shotLimit = level.getMaxUseBubble();
    result.kind = levelKind(level);
    const std::unique_ptr<PlayModel> model = makeModel();
    if (model == nullptr) {
        finish(result, loss::kUnplayable);
        return result;
    }
    if (!runUntilPlayerTurn()) {
        finish(result, loss::kStalled);
        return result;
    }
    // The bot goes on using the model after its construction, so the model is declared first and
    // outlives it.
    const LabBot bot(skill_, level, *model, makeAims());
    for (;;) {
        if (!runUntilPlayerTurn()) {
            finish(result, loss::kStalled);
            return result;
        }
        const _GAME_STATUS status = layer_.getGameStatus();
        if (status == GAME_STATUS_WON) {
            finish(result, nullptr);
            return result;
        }
        // Both end states are tested before the save offer, so an attempt that has failed ends
        // here even with the offer on screen.
        if (status == GAME_STATUS_FAILED) {
            finish(result, loss::kShotsRanOut);
            return result;
        }
        if (layer_.getSaveLayer() != nullptr) {
            refuseSave();
            continue;
        }
        const BotBoard board = snapshot();
        LabBot::Situation situation;
        // The situation only points to the board, which lives until the end of this round.
        situation.board = &board;
        situation.shotType = layer_.getShotBubble()->getBubbleType();
        // The careful player uses this type both for a swap and for its follow-up shot, so the 0
        // hides the real one from both.
        situation.nextType = exchangeAllowed() ? layer_.getNextBubble()->getBubbleType() : 0;
        situation.bonesCollected = layer_.getBonesCollected();
        const LabBot::Decision decision = bot.choose(situation, random_);
        if (decision.aim < 0) {
            finish(result, loss::kNoShot);
            return result;
        }
        // The swap comes first because the chosen aim and landing were worked out for the bubble
        // it brings into the cannon.
        if (decision.exchange)
            exchange();
        // The index counts the aims that were kept, not degrees, so it must be looked up in the
        // bot's own list.
        shoot(bot.aims()[static_cast<std::size_t>(decision.aim)], decision.landing);
    }
}
