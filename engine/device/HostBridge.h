#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

// Static methods the host offers the game, looked up by class, method name and signature at
// the moment of the call. The desktop host registers its own; tests may register none.
class HostBridge {
public:
    using Method = std::function<void(const std::vector<std::string>& args)>;

    static HostBridge& getInstance();

    // Registering the same class, name and signature again replaces the method; an empty
    // method removes it.
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Method method);
    bool hasStaticMethod(const std::string& className, const std::string& methodName,
                         const std::string& signature) const;
    // Runs the method; false when none is registered under exactly these three names
    // (the caller decides what to log).
    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature,
                              const std::vector<std::string>& args = {});
    void clear() { methods_.clear(); }

private:
    HostBridge() = default;

    std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
};

}  // namespace engine
