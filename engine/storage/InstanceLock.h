#pragma once

#include <string>

namespace engine {

// An exclusive hold on a lock file, so that two runs of the game never write one data folder
// at once. The operating system lets go of it when the process ends, however it ends.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Held, HeldElsewhere, NoLockFile };
    // Creates the file if needed and takes the hold without waiting. NoLockFile when the file
    // can be neither opened nor made (a read-only folder): nobody holds it then.
    Result acquire(const std::string& path);
    void release();
    bool isHeld() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace engine
