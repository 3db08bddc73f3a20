#pragma once

// The game as a player gets it, installed under a prefix or unpacked from its package, run
// headless from a folder of its own (the test's folder, not the one of the executable).
#include <cstdio>
#include <string>

#include "../backend/ExecutableFixture.h"

namespace installed {

namespace fs = std::filesystem;

struct Command {
    int exitCode = -1;
    std::string output;  // standard output and error
};

inline Command shell(const std::string& command) {
    Command result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class InstalledGameFixture : public blackbox::ExecutableFixture {
protected:
    // Runs the game at `executable` to its title screen and checks that it found every resource
    // of it: a drawn screenshot, the title's layout in the dump, no file missing in the log.
    void expectTitleScreen(const fs::path& executable) {
        ASSERT_TRUE(fs::is_regular_file(executable)) << executable;
        binary_ = executable;
        const blackbox::Outcome o = run({"--headless", "--frames", "30", "--screenshot",
                                         "20:title.png", "--dump", "20:title.json"});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err.find("FILEUTILS"), std::string::npos) << o.err;
        blackbox::expectNotBlank(dir_ / "title.png");
        const rapidjson::Document title = dump("title.json");
        EXPECT_NE(findIn(title, "Image_title"), nullptr);
        EXPECT_NE(findIn(title, "Button_play"), nullptr);
    }
};

}  // namespace installed
