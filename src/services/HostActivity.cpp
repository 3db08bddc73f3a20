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

void HostActivity::sendInfoToAdmin(const std::string& text) {
    if (!engine::HostBridge::getInstance().callStaticVoidMethod(getClassName(), "sendInfoToAdmin",
                                                                "(Ljava/lang/String;)V", {text})) {
        engine::log("Java static function is not live");
    }
}
