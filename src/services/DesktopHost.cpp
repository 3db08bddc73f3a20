/*
 * Registers two handlers with the host bridge; one only logs, the other writes the text it
 * receives to a new file in the outbox folder. The name comes from the current second, is made
 * unique against the files already there, and is remembered only after a successful write.
 */
#include "services/DesktopHost.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/HostBridge.h"
#include "engine/resource/FileUtils.h"
#include "services/HostActivity.h"

namespace {

std::string lastOutboxFile;

void writeToOutbox(const std::string& text) {
    const std::string wanted = DesktopHost::outboxFileFor(engine::Device::now());
    std::error_code ec;
    // Two sends within one second must not overwrite each other.
    std::string path = wanted;
    // The stem is the name without its five-character ending, so outboxFileFor must keep ending in
    // ".json". A second send in the same second gets "-2" before the ending, a third "-3".
    const std::string stem = wanted.substr(0, wanted.size() - std::string(".json").size());
    // With the error code passed in, a failed check does not throw: it counts as not existing and
    // ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = stem + "-" + std::to_string(n) + ".json";
    }
    // A failed write leaves lastOutboxFile at the previous successful path.
    if (!engine::FileUtils::getInstance().writeStringToFile(text, path)) {
        engine::log("HOST: cannot write the level document to \"%s\"", path.c_str());
        return;
    }
    lastOutboxFile = path;
    engine::log("HOST: level document for the developer written to %s", path.c_str());
}

}  // namespace

void DesktopHost::install() {
    auto& bridge = engine::HostBridge::getInstance();
    bridge.registerStaticMethod(HostActivity::getClassName(), "rateGame", "()V",
                                [](const std::vector<std::string>&) {
                                    engine::log("HOST: rating the game was asked for");
                                });
    bridge.registerStaticMethod(HostActivity::getClassName(), "sendInfoToAdmin",
                                "(Ljava/lang/String;)V", [](const std::vector<std::string>& args) {
                                    // A call without arguments still writes a file, with empty
                                    // text.
                                    writeToOutbox(args.empty() ? std::string() : args.front());
                                });
}

std::string DesktopHost::outboxFileFor(long unixSeconds) {
    return engine::Device::getDataDirectory() + "/outbox/levels-" +
           engine::Device::utcStamp(unixSeconds) + ".json";
}

const std::string& DesktopHost::getLastOutboxFile() {
    return lastOutboxFile;
}
