/*
 * Puts a layer in front of SQLite's default file system that can refuse writes on demand. The
 * constructor registers a copy of the real layer with its own open function; files opened through
 * it carry a method table that forwards each call to the real file behind. Writes, truncation and
 * opening first consult the fault state, which is shared by the whole file, so a fault set later
 * also hits files that are already open.
 */
#include "engine/FaultyDisk.h"

#include <sqlite3.h>

#include <cassert>

namespace {

// Null also means that no FaultyDisk is alive.
sqlite3_vfs* realDisk = nullptr;
sqlite3_vfs faultyDisk;
FaultyDisk::Fault fault = FaultyDisk::Fault::None;
long long roomLeft = -1;  // bytes the disk takes before it is full; -1: no end

// Our file, with the real layer's file right behind it.
struct File {
    // Has to be the first member, so that the pointer SQLite holds can be cast to File and back.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* self(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

int fileClose(sqlite3_file* f) {
    return self(f)->real()->pMethods->xClose(self(f)->real());
}
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return self(f)->real()->pMethods->xRead(self(f)->real(), data, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (fault == FaultyDisk::Fault::Full)
        return SQLITE_FULL;
    if (fault == FaultyDisk::Fault::ReadOnly)
        return SQLITE_IOERR_WRITE;
    // With 100 bytes left, a write of 60 leaves 40 and one of 50 then fails whole. The failure
    // latches Full, so even a smaller write is refused afterwards. Overwriting old data uses up
    // room too, as bytes written are counted, not growth.
    if (roomLeft >= 0) {
        if (amount > roomLeft) {
            fault = FaultyDisk::Fault::Full;
            return SQLITE_FULL;
        }
        roomLeft -= amount;
    }
    return self(f)->real()->pMethods->xWrite(self(f)->real(), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // Full lets truncation through, since a full disk can still shrink a file.
    if (fault == FaultyDisk::Fault::ReadOnly)
        return SQLITE_IOERR_TRUNCATE;
    return self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return self(f)->real()->pMethods->xSync(self(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return self(f)->real()->pMethods->xLock(self(f)->real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* held) {
    return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), held);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return self(f)->real()->pMethods->xSectorSize(self(f)->real());
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
}

// Version 1: no shared memory and no memory mapping, which the store's rollback journal
// does not use.
const sqlite3_io_methods kFileMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,  // xShmMap
    nullptr,  // xShmLock
    nullptr,  // xShmBarrier
    nullptr,  // xShmUnmap
    nullptr,  // xFetch
    nullptr,  // xUnfetch
};

int diskOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = self(file);
    // SQLite closes a file after a failed open only if its methods are set, so they stay null
    // until the real layer has set its own.
    ours->base.pMethods = nullptr;
    if (fault == FaultyDisk::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // Dropping the create flag along with write access is what makes opening a new file fail.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int status = realDisk->xOpen(realDisk, name, ours->real(), flags, outFlags);
    // Tested instead of the status, because a failed open may still leave a real file that needs
    // closing.
    if (ours->real()->pMethods != nullptr)
        ours->base.pMethods = &kFileMethods;
    return status;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // The state is shared, so only one instance may exist at a time.
    assert(realDisk == nullptr);
    realDisk = sqlite3_vfs_find(nullptr);
    faultyDisk = *realDisk;
    faultyDisk.zName = "faulty";
    // SQLite allocates this many bytes per file, which gives the real layer its room behind File.
    faultyDisk.szOsFile = static_cast<int>(sizeof(File)) + realDisk->szOsFile;
    faultyDisk.xOpen = diskOpen;
    fault = Fault::None;
    roomLeft = -1;
    // The 1 makes it the default, so connections that name no layer use it.
    sqlite3_vfs_register(&faultyDisk, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&faultyDisk);
    // Registering the real layer again only makes it the default once more.
    sqlite3_vfs_register(realDisk, 1);
    realDisk = nullptr;
}

void FaultyDisk::setFault(Fault next) {
    fault = next;
    roomLeft = -1;
}

void FaultyDisk::fillAfter(long long bytes) {
    // An earlier overrun may have left Full set, which would refuse writes before the new room is
    // looked at.
    fault = Fault::None;
    roomLeft = bytes;
}
