// A headless run stopped from outside (SIGTERM, SIGINT: a tool's caller, Ctrl+C) ends as the
// game's own end would: it stops at the next frame, closes its recording and its save, and
// says so in its exit code (128 and the signal).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "ExecutableFixture.h"

namespace {

using blackbox::Outcome;
using blackbox::slurp;
namespace fs = std::filesystem;

class SignalExecutableTest : public blackbox::ExecutableFixture {};

TEST_F(SignalExecutableTest, AHeadlessRunEndsCleanlyOnTermAndInt) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir_ / "data");
        fs::remove(dir_ / "session.txt");
        // A run that would last for hours.
        const pid_t pid = start({"--headless", "--data-dir", "data", "--level", "1", "--frames",
                                 "100000000", "--record", "session.txt", "--screenshot",
                                 "99999999:never.png"},
                                "err.txt");
        ASSERT_GT(pid, 0);
        // Under way: the recording's header is written once the game has launched.
        const bool started = within(
            [&] { return slurp(dir_ / "session.txt").find("\n1 step ") != std::string::npos; });
        EXPECT_TRUE(started) << slurp(dir_ / "err.txt");
        kill(pid, signal);
        const int status = waitFor(pid);
        ASSERT_NE(status, -1) << "still running after the signal";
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
