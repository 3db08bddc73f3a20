/*
 * Passes one request line and one reply line over a Unix-domain socket. On the listening side,
 * open must succeed before serve does anything; serve hands each waiting connection to answer,
 * which checks the peer, compares sessions and writes the reply. On the asking side, ask sends its
 * own sessionName and turns the reply into an Answer. A request left without a reply reaches the
 * asker as NoAnswer.
 */
#include "engine/backend/FrontDoor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kRequest = "front ";
constexpr const char* kRaised = "raised";
constexpr const char* kNoWindow = "no-window";
constexpr const char* kOtherSession = "other-session";
// A request from a process of ours comes whole at once; a stuck peer never holds a frame up
// for longer than this.
constexpr int kRequestMilliseconds = 100;

bool addressOf(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its final zero, and a shortened one would name another file: with
    // 108 bytes, 107 characters fit.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// One line from `socket` within `milliseconds`, without its line end; empty when none came.
std::string readLine(int socket, int milliseconds) {
    std::string line;
    char c = 0;
    pollfd waiting{socket, POLLIN, 0};
    // A line counts only if its end arrives: a timeout, a closed peer or 512 characters without
    // one all give the empty result, and the partial line is dropped.
    while (line.size() < 512 && poll(&waiting, 1, milliseconds) > 0 && ::read(socket, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line += c;
    }
    return "";
}

// MSG_NOSIGNAL keeps a peer that has gone from ending this process with SIGPIPE; the lost line is
// ignored.
void writeLine(int socket, const std::string& line) {
    const std::string text = line + "\n";
    (void)!::send(socket, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

FrontDoor& FrontDoor::getInstance() {
    static FrontDoor door;
    return door;
}

FrontDoor::~FrontDoor() {
    close();
}

std::string FrontDoor::sessionName() {
    std::string name;
    // An unset variable still adds its name, so both copies build the same shape, such as
    // XDG_SESSION_ID=2;DISPLAY=:0;WAYLAND_DISPLAY=;
    for (const char* variable : {"XDG_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        name += std::string(variable) + "=" + (value ? value : "") + ";";
    }
    return name;
}

bool FrontDoor::open(const std::string& path) {
    close();
    sockaddr_un address;
    if (!addressOf(path, address))
        return false;
    // Non-blocking, so that the accept loop in serve ends when no request is waiting.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    // Only the owner may open it: made under a mask that leaves the others nothing.
    ::unlink(path.c_str());
    // The mask holds for the whole process, so it is put back right after bind.
    const mode_t mask = ::umask(0177);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(listener, 4) != 0) {
        // Logged before the close, which could overwrite errno.
        log("FRONT: cannot listen at \"%s\" (%s)", path.c_str(), std::strerror(errno));
        ::close(listener);
        return false;
    }
    listener_ = listener;
    path_ = path;
    return true;
}

void FrontDoor::close() {
    if (listener_ < 0)
        return;
    ::close(listener_);
    ::unlink(path_.c_str());
    listener_ = -1;
    path_.clear();
}

void FrontDoor::serve(const std::function<bool()>& raise) {
    if (listener_ < 0)
        return;
    for (int connection; (connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        answer(connection, raise);
        ::close(connection);
    }
}

void FrontDoor::answer(int connection, const std::function<bool()>& raise) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::geteuid()) {
        log("FRONT: a request from another user (uid %u) was refused",
            static_cast<unsigned>(peer.uid));
        return;
    }
    const std::string request = readLine(connection, kRequestMilliseconds);
    // A timeout or an unknown line gets no reply; serve then closes the connection, which ends the
    // asker's wait.
    if (request.rfind(kRequest, 0) != 0)
        return;
    const std::string session = request.substr(std::strlen(kRequest));
    // Tested before the session, so a headless copy says no-window whichever session asks.
    if (!raise) {
        writeLine(connection, kNoWindow);
    } else if (session != sessionName()) {
        writeLine(connection, kOtherSession);
    } else {
        const bool raised = raise();
        log("FRONT: a second copy asked for the window; %s", raised ? "brought it to the front"
                                                                    : "it could not be raised");
        writeLine(connection, raised ? kRaised : kNoWindow);
    }
}

FrontDoor::Answer FrontDoor::ask(const std::string& path, int timeoutMilliseconds) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return Answer::NoAnswer;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return Answer::NoAnswer;
    std::string reply;
    // The connection can succeed while it is only queued, before serve runs, so the timeout has to
    // cover the wait for the next serve.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        writeLine(socket, kRequest + sessionName());
        reply = readLine(socket, timeoutMilliseconds);
    }
    ::close(socket);
    if (reply == kRaised)
        return Answer::Raised;
    if (reply == kNoWindow)
        return Answer::NoWindow;
    return reply == kOtherSession ? Answer::OtherSession : Answer::NoAnswer;
}

}  // namespace engine
