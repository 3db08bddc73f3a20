// A headless run stopped from outside (SIGTERM, SIGINT: a tool's caller, Ctrl+C) ends as the
// game's own end would: it stops at the next frame, closes its recording and its save, and
// says so in its exit code (128 and the signal).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "ExecutableFixture.h"

namespace {

using blackbox::Outcome;
using blackbox::slurp;
namespace fs = std::filesystem;

class SignalExecutableTest : public blackbox::ExecutableFixture {
protected:
    // Starts a headless run that would last for hours, recording the session; its pid.
    pid_t startLongRun() {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0 || !std::freopen("err.txt", "w", stderr) ||
                !std::freopen("out.txt", "w", stdout))
                _exit(127);
            execl(binary_.c_str(), "bubble", "--headless", "--data-dir", "data", "--level", "1",
                  "--frames", "100000000", "--record", "session.txt", "--screenshot",
                  "99999999:never.png", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    // Whether `check` holds within a minute (a real process runs on its own time).
    template <typename Check>
    static bool within(const Check& check) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!check()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
};

TEST_F(SignalExecutableTest, AHeadlessRunEndsCleanlyOnTermAndInt) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir_ / "data");
        fs::remove(dir_ / "session.txt");
        const pid_t pid = startLongRun();
        ASSERT_GT(pid, 0);
        // Under way: the recording's header is written once the game has launched.
        const bool started = within(
            [&] { return slurp(dir_ / "session.txt").find("\n1 step ") != std::string::npos; });
        EXPECT_TRUE(started) << slurp(dir_ / "err.txt");
        kill(pid, signal);
        int status = 0;
        const bool ended = within([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << "still running after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string err = slurp(dir_ / "err.txt");
        EXPECT_NE(err.find("HEADLESS: stopped by signal " + std::to_string(signal)),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("never.png was not saved"), std::string::npos) << err;
        // The recording is whole (it replays) and the save holds the level's start.
        const std::string session = slurp(dir_ / "session.txt");
        EXPECT_NE(session.rfind("\nend "), std::string::npos) << session;
        const Outcome replay = run({"--headless", "--replay", "session.txt"}, "", false);
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_NE(stored("BUBBLE_DATA").find("\"levels\""), std::string::npos);
    }
}

}  // namespace
