#pragma once

#include <optional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "play/LayerBubbleBase.h"
#include "play/SteerGeometry.h"

namespace engine {
class Sprite;
}

// The steer-mode play layer: a wheel of bubbles held by its hub (cell value 20) instead of a
// ceiling. Every shot that lands turns the whole wheel about the hub, by an angle that depends
// on where and how it struck; bubbles the turn carries outside the field fall, with every
// bubble that hung only from them. The aim is traced and the shot flown against the turned
// grid, bouncing off the side walls and the top.
class LayerBubbleSteer : public LayerBubbleBase {
public:
    static LayerBubbleSteer* create();

    bool init() override;
    void onEnter() override;

    engine::Vec2 getMarixBubblePosition(Pos cell) override;
    void drawSegment(engine::Vec2 start, float angle) override;
    Pos checkPosBySegment(engine::Vec2 from, engine::Vec2 to) override;
    void moveBubble(float dt) override;
    void beforeBubbleWaiting() override;
    void doSomethingAfterShoot() override;
    std::vector<BBubble*> getUnstableBubble() override;
    float getLeftBorder() override;
    float getRightBorder() override;
    float getTopBorder() override;
    float getBottomBorder() override;
    bool isNeedVirbate() override;

    std::vector<Pos> getBubbleRoundByRound(int n);
    // The turn the shot that just landed gives the wheel, in degrees (positive clockwise).
    float getSteerRotation();
    void rotate();
    void rotateOver(Pos cell, engine::Vec2 end);
    void rotateCheck(float dt);

    // The sum of every turn so far, in degrees.
    float getTotalTurn() const { return geometry_->totalTurn(); }
    BBubble* getCentreBubble() const { return centreBubble.get(); }
    float getLastTraceAngle() const { return lastTraceAngle; }
    // The faint wheel drawn under the bubbles, turning with them; null without its art.
    engine::Sprite* getWheelRing() const { return wheelRing_; }

    // Shot flight speed, in units a frame whatever the frame time.
    static constexpr float kShotStep = 30.0f;
    // The scheduler key of the per-frame field check.
    static constexpr const char* kFieldCheckKey = "rotateCheck";
    // Where a level without a hub (a broken edited level) has its wheel's middle: level cell
    // (6, 5), where every shipped wheel has its hub.
    static constexpr Pos kDefaultHubCell{16, 15};

private:
    LayerBubbleSteer() = default;

    // Finds the hub among the level's bubbles and draws every bubble where its cell is.
    void setUpWheel();
    void addWheelRing();
    // Takes a bubble off the board for good; a bone freed while a shot is resolved is that
    // shot's, and the shot waits for its flight to the counter.
    void throwOff(BBubble* bubble);
    // The end of the wheel's part of a shot: what the turn carried out falls, then the shot
    // may end.
    void wheelStopped();
    void turnWheelRing(float degrees, float duration);

    // The hub stays alive as long as the layer, even once the win finale has burst it.
    engine::RefPtr<BBubble> centreBubble;
    std::optional<SteerGeometry> geometry_;
    engine::Sprite* wheelRing_ = nullptr;
};
