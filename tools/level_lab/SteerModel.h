#pragma once

#include "PlayModel.h"
#include "play/SteerGeometry.h"

class LevelConfig;

// The wheel as the bot predicts it: the aim traced against the turned grid, the turn a landed
// shot gives the wheel, the bubbles the turn carries out of the field and those left hanging
// from nothing once they fell.
class SteerModel : public PlayModel {
public:
    SteerModel(const LevelConfig& level, float radius, float panelWidth, float panelHeight,
               float bottomBorder, Pos hub);

    Landing land(const BotBoard& board, const Aim& aim) const override;
    bool isDiscarded(const BotBoard& board, Pos cell) const override;
    std::vector<Pos> cutLoose(const BoardMatrix<int>& cells) const override;
    std::vector<Pos> afterShot(BotBoard& board, const Landing& landing) const override;

private:
    SteerGeometry geometryFor(const BotBoard& board) const;

    const LevelConfig& level_;
    SteerGeometry geometry_;
    float bottomBorder_;
    mutable BoardMatrix<int> marks_;
};
