/*
 * Keeps the current navigation object in a function-local static, built on first use and never
 * null: installing null puts a fresh do-nothing base back.
 */
#include "screens/ScreenNavigation.h"

namespace {

std::unique_ptr<ScreenNavigation>& installed() {
    static std::unique_ptr<ScreenNavigation> navigation = std::make_unique<ScreenNavigation>();
    return navigation;
}

}  // namespace

ScreenNavigation& ScreenNavigation::get() {
    return *installed();
}

void ScreenNavigation::install(std::unique_ptr<ScreenNavigation> navigation) {
    installed() = navigation ? std::move(navigation) : std::make_unique<ScreenNavigation>();
}
