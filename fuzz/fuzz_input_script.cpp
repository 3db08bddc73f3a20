// Feeds arbitrary bytes to the scripted input reader (the lines of --input), then checks what
// it promises of a script it accepts: touches and keys each ordered by frame, every frame
// above 0, every named path well formed, every key a known one, and a message whenever it
// refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/scene/NodePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::RunScript::ScriptedTouch> touches;
    std::vector<engine::RunScript::ScriptedKey> keys;
    std::vector<engine::RunScript::ScriptedPad> pads;
    std::string error;
    if (!CommandLine::parseInputScript(text, "fuzz.txt", touches, keys, pads, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    long lastFrame = 1;
    for (const engine::RunScript::ScriptedTouch& touch : touches) {
        if (touch.frame < lastFrame)
            std::abort();
        lastFrame = touch.frame;
        if (touch.target == engine::RunScript::Target::Node &&
            !engine::NodePath::isWellFormed(touch.path))
            std::abort();
    }
    lastFrame = 1;
    for (const engine::RunScript::ScriptedKey& key : keys) {
        if (key.frame < lastFrame || key.key == engine::KeyCode::Unknown)
            std::abort();
        lastFrame = key.frame;
    }
    return 0;
}
