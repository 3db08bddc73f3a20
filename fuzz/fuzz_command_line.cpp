// Feeds arbitrary arguments to the command line reader: the bytes are split at zero bytes
// into arguments. A refusal must say why; an accepted line must read back the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    CommandLine first;
    std::string error;
    if (!CommandLine::parse(args, first, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    CommandLine second;
    if (!CommandLine::parse(args, second, error) || second.level != first.level ||
        second.frames != first.frames || second.dataDir != first.dataDir)
        std::abort();
    return 0;
}
