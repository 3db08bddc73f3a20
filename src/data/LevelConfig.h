#pragma once

#include <vector>

#include "data/GameConstants.h"
#include "data/LevelText.h"

class BBubble;

// One level definition: the starting matrix, shot limit, score reference, win way, mode and the
// optional fixed sequence of shooter bubbles. It is also the source of shooter bubbles, so the
// random history and the appointment position live here and run on across plays in one run.
class LevelConfig {
public:
    using Matrix = std::vector<std::vector<int>>;

    // The most rows a matrix holds; longer ones are cut when read.
    static constexpr int MAX_ROWS = LevelText::kMaxRows;
    static constexpr int LINE_MOST_WIDTH = 11;
    static constexpr int LINE_LESS_WIDTH = 10;

    LevelConfig() = default;

    // The first fourteen virtual slots keep this order.
    virtual int getLevelID() const;
    virtual void setLevelID(int level);
    virtual _BUBBLE_WIN_WAY getWinWay() const;
    virtual void setWinWay(_BUBBLE_WIN_WAY winWay);
    virtual _BUBBLE_PLAY_TYPE getPlayType() const;
    virtual void setPlayType(_BUBBLE_PLAY_TYPE playType);
    virtual int getBoneCount() const;
    virtual void setBoneCount(int count);
    virtual bool getSingleLineMost() const;
    virtual void setSingleLineMost(bool lineMost);
    virtual unsigned int getMaxScore() const;
    virtual void setMaxScore(unsigned int score);
    virtual int getMaxUseBubble() const;
    virtual Matrix getBubbleMarix() const;
    virtual ~LevelConfig() = default;

    // Stores v - 10: level texts carry the shot limit plus ten.
    void setMaxUseBubble(int v);

    // Derives play type, bone count, row-width flag, score reference and colour list.
    void setBubbleMarix(Matrix matrix);
    const Matrix& bubbleMatrix() const { return m_matrix; }

    bool isLineMost(int row) const;

    bool isBubbleAppoint() const { return m_appoint; }
    std::vector<int> getAppointBubbles() const { return m_appointBubbles; }
    // Switches the appointment on (even for an empty list) and rewinds it.
    void setAppointBubbles(std::vector<int> bubbles);
    int getAppointPosition() const { return m_appointPos; }

    const std::vector<int>& getColorList() const { return m_colors; }

    // Picks the type of the next shooter bubble (appointed first, then random colours from
    // engine::Random, never the same colour index three times in a row unless five redraws repeat it).
    // With no colour and no appointed bubble left it answers BUBBLE_BLUE and logs once.
    int drawBubbleType();

    // A new shooter bubble of drawBubbleType(), made by BBubble::createBubble(type, false).
    BBubble* createRandomBubble();

private:
    int m_levelID = 0;
    _BUBBLE_WIN_WAY m_winWay = WIN_WAY_CLEAR;
    _BUBBLE_PLAY_TYPE m_playType = PLAY_TYPE_LINE;
    int m_boneCount = 0;
    bool m_singleLineMost = true;
    unsigned int m_maxScore = 0;
    int m_maxUseBubble = 0;
    Matrix m_matrix;
    int m_randTwoAgo = 0;
    int m_randOneAgo = 0;
    int m_randLatest = 0;
    std::vector<int> m_colors;
    bool m_appoint = false;
    std::vector<int> m_appointBubbles;
    int m_appointPos = 0;
    bool m_warnedEmptyColors = false;
};
