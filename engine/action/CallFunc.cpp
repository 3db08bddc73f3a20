/*
 * Runs a stored callback on update; an empty std::function is skipped, as calling it would throw.
 */
#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    if (function_)
        function_();
}

}  // namespace engine
