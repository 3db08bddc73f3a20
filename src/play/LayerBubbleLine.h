#pragma once

#include <optional>

#include "play/LayerBubbleBase.h"
#include "play/LineGeometry.h"

// The line-mode play layer: a ceiling of rows hanging from the top of the board panel. It
// traces the aim with wall bounces, flies the shot 40 units a frame, finds the bubbles cut off
// from the ceiling, and scrolls a level taller than the panel so its lowest row stays in view.
class LayerBubbleLine : public LayerBubbleBase {
public:
    static LayerBubbleLine* create();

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
    bool isTopColl() override;

    int getLineDiffNum(int rows);
    void moveBg(int lines);
    void moveBgComplete();
    void checkBubbleLine();

    int getScrolledLines() const { return scrolledLines; }
    // Shot flight speed, in units a frame whatever the frame time.
    static constexpr float kShotStep = 40.0f;

private:
    LayerBubbleLine() = default;

    bool entering = false;
    int scrolledLines = 0;
    int pendingScrollMoves = 0;
    _GAME_STATUS savedStatus = GAME_STATUS_READY;
    std::optional<LineGeometry> geometry_;
};
