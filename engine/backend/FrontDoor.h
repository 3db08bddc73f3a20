#pragma once

#include <functional>
#include <string>

namespace engine {

// How a second copy of the application asks the running one to come to the front: a
// Unix-domain socket in the data folder that only its owner may open, and whose peer must be
// the same user. The running copy opens it and its run loop serves it between frames; the
// second copy asks once and hears what became of it.
class FrontDoor {
public:
    enum class Answer {
        Raised,        // the running copy brought its window to the front
        NoWindow,      // it runs without a window (headless)
        OtherSession,  // it runs in another session or on another display
        NoAnswer,      // nobody answered (no socket, no listener, refused)
    };

    static FrontDoor& getInstance();
    ~FrontDoor();

    // Listens at `path` (a stale socket there is replaced); false when it cannot.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return listener_ >= 0; }

    // Answers every request waiting, without blocking. `raise` brings the window to the front
    // and says whether it did; null when there is no window.
    void serve(const std::function<bool()>& raise);

    // Asks whoever listens at `path`, waiting at most `timeoutMilliseconds` for the answer.
    static Answer ask(const std::string& path, int timeoutMilliseconds);
    // Names the desktop session and display this process shows its window on.
    static std::string sessionName();

private:
    FrontDoor() = default;
    void answer(int connection, const std::function<bool()>& raise);

    int listener_ = -1;
    std::string path_;
};

}  // namespace engine
