/*
 * Forwards the game's requests to the host by class name, method name and signature through the
 * bridge. The build may define the class name; handlers must be registered under the same one to
 * be found.
 */
#include "services/HostActivity.h"

#include "engine/core/Log.h"
#include "engine/device/HostBridge.h"

#ifndef BUBBLE_HOST_CLASS
#define BUBBLE_HOST_CLASS "org/kelvora/bubble/HostActivity"
#endif

const char* HostActivity::getClassName() {
    return BUBBLE_HOST_CLASS;
}

void HostActivity::rateGame() {
    engine::HostBridge::getInstance().callStaticVoidMethod(getClassName(), "rateGame", "()V");
}

namespace {

// Shared by the call and the query, so that both look up the same method.
constexpr const char* kSendInfoToAdmin = "sendInfoToAdmin";
constexpr const char* kStringArgument = "(Ljava/lang/String;)V";

}  // namespace

void HostActivity::sendInfoToAdmin(const std::string& text) {
    // A false result means that nothing took the text; it is logged and not retried.
    if (!engine::HostBridge::getInstance().callStaticVoidMethod(getClassName(), kSendInfoToAdmin,
                                                                kStringArgument, {text})) {
        engine::log("Java static function is not live");
    }
}

bool HostActivity::hasSendInfoToAdmin() {
    return engine::HostBridge::getInstance().hasStaticMethod(getClassName(), kSendInfoToAdmin,
                                                             kStringArgument);
}
