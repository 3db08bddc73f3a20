#pragma once

#include "PlayModel.h"
#include "play/LineGeometry.h"

class LevelConfig;

// The line mode as the bot predicts it: the aim trace, the discard line under the board, the
// bubbles cut off from the ceiling and the scroll that keeps the lowest row in view.
class LineModel : public PlayModel {
public:
    LineModel(const LevelConfig& level, float radius, float panelWidth, float panelHeight,
              float bottomBorder);

    Landing land(const BotBoard& board, const Aim& aim) const override;
    bool isDiscarded(const BotBoard& board, Pos cell) const override;
    std::vector<Pos> cutLoose(const BoardMatrix<int>& cells) const override;
    std::vector<Pos> afterShot(BotBoard& board, const Landing& landing) const override;

private:
    LineGeometry geometryFor(const BotBoard& board) const;

    const LevelConfig& level_;
    LineGeometry geometry_;
    float bottomBorder_;
    // The support search's marks, reused from shot to shot.
    mutable BoardMatrix<int> marks_;
};
