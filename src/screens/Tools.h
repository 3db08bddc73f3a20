#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

class BBubble;

namespace engine {
class BitmapLabel;
class FiniteTimeAction;
class RepeatForever;
namespace ui {
class TextBMFont;
}
}  // namespace engine

// Static helpers the screens and the play layer share: number and time texts, the score
// count-up, the stock dialog animations and the aim angles.
class Tools {
public:
    // n in decimal with "," between groups of three digits.
    static std::string numberFormat(unsigned long n);
    // Screens hold either the bare label or the layout's bitmap-font widget.
    static void showFontNum(engine::BitmapLabel* label, unsigned long n);
    static void showFontNum(engine::ui::TextBMFont* label, unsigned long n);
    // Counts the label up from `from` to `to` in about `duration` seconds (at least 0.1 s), as
    // an action on the label: the first value shows at once, the last is always `to`.
    static void addFontNum(engine::BitmapLabel* label, unsigned long from, unsigned long to,
                           float duration);
    static void addFontNum(engine::ui::TextBMFont* label, unsigned long from, unsigned long to,
                           float duration);

    // Wall clock in whole seconds since 1970.
    static long getcurrTime();
    // "mm:ss", or "hh:mm:ss" from one hour on.
    static std::string getTimeStr(long seconds);

    // The animation builders play their sound when called: callers run the action at once.
    // The arguments are kept for the callers' sake; every wobble has the same timing.
    static engine::RepeatForever* createButtonAction(float unusedDelay, float unusedPause);
    // The six scale steps of every button wobble (0.6 s), squashing about the scale (sx, sy)
    // and settling on it; the attention animations put pauses around it.
    static engine::FiniteTimeAction* wobbleAction(float sx, float sy);
    static engine::FiniteTimeAction* leftInAction(engine::Vec2 target);
    static engine::FiniteTimeAction* leftInAction2(engine::Vec2 target);
    static engine::FiniteTimeAction* rightOutAction();
    static engine::FiniteTimeAction* menuJumpIn(engine::Vec2 target);
    static engine::FiniteTimeAction* menuJumpOut(engine::Vec2 target);

    // Direction from `from` to `to` in radians, in [0, 2π). The same point gives 0, which lies
    // outside the aiming range, so a touch on the cannon itself never fires.
    static float getAngle(engine::Vec2 from, engine::Vec2 to);
    // Direction in degrees in (-90, 270); 0 whenever the two points share a row or a column.
    static float getAngleDu(engine::Vec2 from, engine::Vec2 to);

    // Whether this very bubble (by pointer) is in the list.
    static bool isContainsBubble(const std::vector<BBubble*>& list, const BBubble* bubble);

    // The host reports Chinese in traditional script ("zh-Hant").
    static bool isTWChinese();
};
