#pragma once

#include <string>

// The desktop's answer to the host activity's methods, registered with the host bridge under
// HostActivity::getClassName():
//   "rateGame" "()V"                          logs that rating was asked for;
//   "sendInfoToAdmin" "(Ljava/lang/String;)V"  writes the text to
//       <data folder>/outbox/levels-<UTC YYYYMMDD-HHMMSS>.json (a "-2", "-3"... suffix when
//       that name is taken) and logs the path, so that a level designer can mail it.
class DesktopHost {
public:
    static void install();

    // Where sendInfoToAdmin writes for the given time (seconds since the epoch), before any
    // suffix; the UTC date and time keep files sorted in the order they were sent.
    static std::string outboxFileFor(long unixSeconds);
    // The file written by the last successful sendInfoToAdmin; empty before.
    static const std::string& getLastOutboxFile();
};
