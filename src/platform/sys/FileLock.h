#pragma once

#include <QString>

// A lock that programs sharing a file take for work that one of them at a time may do on it (on one
// machine or over a network share). It is held on a file of its own, which is removed when the lock
// is let go; the system lets it go when the program ends, also when it is killed, so that no lock is
// left behind.
//
// Not QLockFile: a lock file that the program left when it was killed on another machine counts
// there as held until it is old enough, and an upgrade may well run longer than that.

namespace quorvel::sys {

class FileLock {
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result {
        Locked,        // this program holds the lock
        HeldElsewhere, // another program (or another FileLock of this one) holds it: try again later
        Unavailable,   // the lock file cannot be made there (a read-only folder): nothing is locked
    };
    // Takes the lock without waiting. Taken already: Locked.
    Result tryLock();
    bool isLocked() const { return m_fd >= 0; }
    void unlock();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace quorvel::sys
