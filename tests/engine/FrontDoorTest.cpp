// The way a second copy asks the running one to come to the front, between two processes: the
// answers the running copy gives, and the door closed to every other user.
#include "engine/backend/FrontDoor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

namespace {

using engine::FrontDoor;

// Asks from a child process (which may first change `prepare`) while this one serves the door
// with `raise`; the child's answer.
FrontDoor::Answer askFromAChild(const std::string& path, const std::function<void()>& prepare,
                                const std::function<bool()>& raise) {
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        _exit(static_cast<int>(FrontDoor::ask(path, 5000)));
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) FrontDoor::getInstance().serve(raise);
    return WIFEXITED(status) ? static_cast<FrontDoor::Answer>(WEXITSTATUS(status))
                             : FrontDoor::Answer::NoAnswer;
}

TEST(FrontDoorTest, TheRunningCopyAnswersWhatBecameOfTheRequest) {
    harness::TempFolder folder;
    harness::LogCapture quiet;
    const std::string path = folder.file("bubble.front");
    ASSERT_TRUE(FrontDoor::getInstance().open(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner may open the door";

    int raised = 0;
    const auto raise = [&raised] { return ++raised > 0; };
    const auto sameSession = [] {};
    const auto otherDisplay = [] { setenv("DISPLAY", ":4242", 1); };
    EXPECT_EQ(askFromAChild(path, sameSession, raise), FrontDoor::Answer::Raised);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(askFromAChild(path, sameSession, nullptr), FrontDoor::Answer::NoWindow);
    EXPECT_EQ(askFromAChild(path, otherDisplay, raise), FrontDoor::Answer::OtherSession);
    EXPECT_EQ(raised, 1) << "a window is not raised for another display";
    if (geteuid() == 0) {
        // Another user: the door does not open to it, and nothing is raised.
        const auto nobody = [] {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
        };
        EXPECT_EQ(askFromAChild(path, nobody, raise), FrontDoor::Answer::NoAnswer);
        EXPECT_EQ(raised, 1);
    }
    // Closed: nobody answers, and the socket is gone.
    FrontDoor::getInstance().close();
    EXPECT_EQ(FrontDoor::ask(path, 200), FrontDoor::Answer::NoAnswer);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
