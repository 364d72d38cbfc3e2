#pragma once
// The writes this process hands the system (write, pwrite) to files below a
// folder of the host: counted, and refused as on a full disk. The C
// library's calls are replaced, for every library of a test program that
// uses these, by the ones of diskwrites.cpp, which call them.
#include <QString>
#include <cstdint>

namespace testsupport {

// Counts the writes to files below the folder while it lives.
class WritesUnder {
public:
    explicit WritesUnder(const QString& hostFolder);
    ~WritesUnder();
    WritesUnder(const WritesUnder&) = delete;
    WritesUnder& operator=(const WritesUnder&) = delete;
    int count() const;
};

// The file system below the folder full, while the object lives, once
// `room` more bytes are written there: a write past it writes what still
// fits and the next one fails with ENOSPC, as the system's do.
class FullDisk {
public:
    explicit FullDisk(const QString& hostFolder, int64_t room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace testsupport
