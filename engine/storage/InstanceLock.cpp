/*
 * Owns one descriptor with a non-blocking flock on it; closing the descriptor gives the hold up.
 */
#include "engine/storage/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Result InstanceLock::acquire(const std::string& path) {
    // Another open of the same file counts as a rival, so an earlier hold has to go first.
    release();
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so a read-only file still serves.
    if (descriptor < 0)
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Result::NoLockFile;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return Result::HeldElsewhere;
    }
    descriptor_ = descriptor;
    return Result::Held;
}

void InstanceLock::release() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace engine
