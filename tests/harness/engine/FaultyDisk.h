#pragma once

// A test double of the disk under SQLite: while alive it is SQLite's default file layer and
// passes everything to the real one, except what its fault refuses, as a real disk would.
//   ReadOnly: files open for reading only (a new file cannot be made), writes to files
//             already open fail with an I/O error: a folder or disk turned read-only.
//   Full:     every write fails with SQLITE_FULL: a disk with no room left.
// fillAfter(bytes) makes a disk that fills on the way: it takes that many bytes more, and from
// the write that would go past them on it is Full.
class FaultyDisk {
public:
    enum class Fault { None, ReadOnly, Full };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void setFault(Fault fault);
    void fillAfter(long long bytes);
};
