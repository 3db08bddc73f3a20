/*
 * Keeps a process-wide table of callables keyed by the exact triple of class, method name and
 * signature, which the host fills and the game calls by name.
 */
#include "engine/device/HostBridge.h"

namespace engine {

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

void HostBridge::registerStaticMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, Method method) {
    if (!method) {
        methods_.erase({className, methodName, signature});
        return;
    }
    methods_[{className, methodName, signature}] = std::move(method);
}

bool HostBridge::hasStaticMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature) const {
    return methods_.count({className, methodName, signature}) != 0;
}

bool HostBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature,
                                      const std::vector<std::string>& args) {
    // Uses find() rather than operator[], which would insert an empty entry for an unknown name
    // and make hasStaticMethod() report it as present.
    auto found = methods_.find({className, methodName, signature});
    if (found == methods_.end() || !found->second)
        return false;
    // A copy, so a method that re-registers itself does not destroy what is running.
    Method method = found->second;
    // The return value tells only that a method was found and run, not how it fared.
    method(args);
    return true;
}

}  // namespace engine
