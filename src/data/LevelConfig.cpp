/*
 * Turns a level's matrix and shot limit into the values play depends on, then deals shooter bubble
 * types. setBubbleMarix reads the stored shot limit for its score reference, so setMaxUseBubble
 * has to run first. It also overwrites whatever setPlayType, setBoneCount and setMaxScore stored
 * before. The colours it collects feed drawBubbleType, which uses them once the appointed bubbles
 * run out.
 */
#include "data/LevelConfig.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int LevelConfig::getLevelID() const {
    return m_levelID;
}
void LevelConfig::setLevelID(int level) {
    m_levelID = level;
}
_BUBBLE_WIN_WAY LevelConfig::getWinWay() const {
    return m_winWay;
}
void LevelConfig::setWinWay(_BUBBLE_WIN_WAY winWay) {
    m_winWay = winWay;
}
_BUBBLE_PLAY_TYPE LevelConfig::getPlayType() const {
    return m_playType;
}
void LevelConfig::setPlayType(_BUBBLE_PLAY_TYPE playType) {
    m_playType = playType;
}
int LevelConfig::getBoneCount() const {
    return m_boneCount;
}
void LevelConfig::setBoneCount(int count) {
    m_boneCount = count;
}
bool LevelConfig::getSingleLineMost() const {
    return m_singleLineMost;
}
void LevelConfig::setSingleLineMost(bool lineMost) {
    m_singleLineMost = lineMost;
}
unsigned int LevelConfig::getMaxScore() const {
    return m_maxScore;
}
void LevelConfig::setMaxScore(unsigned int score) {
    m_maxScore = score;
}
int LevelConfig::getMaxUseBubble() const {
    return m_maxUseBubble;
}
LevelConfig::Matrix LevelConfig::getBubbleMarix() const {
    return m_matrix;
}

// The getter returns the reduced value, so 40 in gives 30 out, and passing that back would take
// off ten more.
void LevelConfig::setMaxUseBubble(int v) {
    // A text may carry any int; keep the subtraction from wrapping.
    m_maxUseBubble = v < INT_MIN + 10 ? INT_MIN : v - 10;
}

bool LevelConfig::isLineMost(int row) const {
    return getSingleLineMost() ? row % 2 == 0 : row % 2 == 1;
}

// An empty matrix is stored, but the values derived from the previous one stay.
void LevelConfig::setBubbleMarix(Matrix matrix) {
    m_matrix = std::move(matrix);
    if (m_matrix.empty()) {
        return;
    }
    // Must precede the loop, because isLineMost reads this flag to tell each row's expected width.
    setSingleLineMost(m_matrix[0].size() == LINE_MOST_WIDTH);

    m_colors.clear();
    int bones = 0;
    int centres = 0;
    bool seenFilledRow = false;
    for (size_t k = 0; k < m_matrix.size(); ++k) {
        const size_t expected = isLineMost(static_cast<int>(k)) ? LINE_MOST_WIDTH : LINE_LESS_WIDTH;
        size_t empty = 0;
        // Iced bones count as bones, but an iced colour such as -3 matches no branch, so it
        // neither joins the colour list nor counts as empty.
        for (int cell : m_matrix[k]) {
            if (cell == BUBBLE_BONE || cell == -BUBBLE_BONE) {
                ++bones;
            } else if (cell == BUBBLE_STEERING) {
                ++centres;
            } else if (cell >= BUBBLE_BLUE && cell <= BUBBLE_YELLOW) {
                bool known = false;
                for (int colour : m_colors) {
                    known = known || colour == cell;
                }
                if (!known) {
                    m_colors.push_back(cell);
                }
            } else if (cell == BUBBLE_NONE) {
                ++empty;
            }
        }
        if (empty == expected) {
            // A blank row below the bubbles ends the level; anything under it is ignored.
            if (seenFilledRow) {
                break;
            }
        } else {
            seenFilledRow = true;
        }
    }

    setPlayType(centres != 0 ? PLAY_TYPE_STEER : PLAY_TYPE_LINE);
    setBoneCount(bones);
    // Twelve stored rows and 30 stored shots give (120 + 600) * 0.8 = 576.
    const double reference =
        std::trunc((static_cast<double>(m_matrix.size()) * 10.0 + getMaxUseBubble() * 20.0) * 0.8);
    // A negative or oversized shot limit must not turn into an out-of-range conversion.
    if (reference <= 0.0) {
        setMaxScore(0);
    } else if (reference >= 4294967295.0) {
        setMaxScore(UINT_MAX);
    } else {
        setMaxScore(static_cast<unsigned int>(reference));
    }
}

void LevelConfig::setAppointBubbles(std::vector<int> bubbles) {
    m_appointBubbles = std::move(bubbles);
    m_appoint = true;
    m_appointPos = 0;
}

int LevelConfig::drawBubbleType() {
    // After the last appointed bubble the position equals the list size, so later calls fall
    // through to the random draw.
    if (m_appoint && m_appointPos >= 0 &&
        static_cast<size_t>(m_appointPos) < m_appointBubbles.size()) {
        return m_appointBubbles[static_cast<size_t>(m_appointPos++)];
    }
    if (m_colors.empty()) {
        // Nothing to draw from (a board of specials only): hand out blue rather than divide by
        // zero.
        if (!m_warnedEmptyColors) {
            engine::log("LEVEL: level %d has no colour to draw from; shooting blue", m_levelID);
            m_warnedEmptyColors = true;
        }
        return BUBBLE_BLUE;
    }
    // The history holds indices into m_colors, not bubble types, and starts at zeros, so a first
    // draw of index 0 is already redrawn.
    m_randTwoAgo = m_randOneAgo;
    m_randOneAgo = m_randLatest;
    const long count = static_cast<long>(m_colors.size());
    int index = static_cast<int>(engine::Random::next() % count);
    // With a single colour every redraw repeats index 0; the limit of five lets the loop end.
    for (int redraw = 0; redraw < 5 && index == m_randTwoAgo && index == m_randOneAgo; ++redraw) {
        index = static_cast<int>(engine::Random::next() % count);
    }
    m_randLatest = index;
    return m_colors[static_cast<size_t>(index)];
}
