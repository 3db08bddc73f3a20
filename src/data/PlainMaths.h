#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

// Plain functions the rules and the screens share: number and time texts, the wall clock, the
// aim angles, list membership and the host's script. The screens' `Tools` names call these.
namespace plain_maths {

// n in decimal with "," between groups of three digits.
std::string numberFormat(unsigned long n);
// Wall clock in whole seconds since 1970.
long getcurrTime();
// "mm:ss", or "hh:mm:ss" from one hour on.
std::string getTimeStr(long seconds);

// Direction from `from` to `to` in radians, in [0, 2π). The same point gives 0, which lies
// outside the aiming range, so a touch on the cannon itself never fires.
float getAngle(engine::Vec2 from, engine::Vec2 to);
// Direction in degrees in (-90, 270); 0 whenever the two points share a row or a column.
float getAngleDu(engine::Vec2 from, engine::Vec2 to);

// Whether this very item (by pointer) is in the list.
template <typename T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The host reports Chinese in traditional script ("zh-Hant").
bool isTWChinese();

}  // namespace plain_maths
