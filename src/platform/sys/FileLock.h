#pragma once

#include <QString>

// A lock that programs sharing a file take for work on it (on one machine or over a network share, as
// far as the system's file locks reach): shared by many (each program that has a database open) or
// held by one alone (an upgrade, a compaction). It is held on a file of its own, which the last holder
// removes as it lets go; the system lets a lock go when its program ends, also when it is killed, so
// that a lock file a killed program left counts as free.
//
// The lock file is made and opened only as a plain file at its path: never through a symbolic link
// (nothing is made where a link points), never a folder or a device. A lock file that another user
// made is used as it is: opened for reading where it may not be written, which locks all the same.
//
// Not QLockFile: a lock file that the program left when it was killed on another machine counts
// there as held until it is old enough, and an upgrade may well run longer than that.

namespace quorvel::sys {

class FileLock {
public:
    // permissionsOf: a file whose read and write permissions a new lock file takes (the database it
    // guards), so that whoever may write that file can take the lock; empty: the process's defaults.
    explicit FileLock(QString path, QString permissionsOf = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Mode {
        Alone,  // one holder only
        Shared, // many holders, while none holds it alone
    };
    enum class Result {
        Locked,        // this lock holds it in the mode asked for
        HeldElsewhere, // another program (or another FileLock of this one) holds it: try again later
        Unavailable,   // no lock file can be made there (a read-only or missing folder): nothing is locked
        Unusable,      // something other than a plain file lies at the path (a link, a folder): nothing is locked
    };
    // Takes the lock in the mode without waiting, or changes the mode of the lock held. A change to
    // Alone that another holder refuses keeps the lock shared where it can; isLocked() tells whether
    // it could (another program may have taken it alone in between).
    Result tryLock(Mode mode = Mode::Alone);
    bool isLocked() const { return m_fd >= 0; }
    Mode mode() const { return m_mode; }
    const QString& path() const { return m_path; }
    // Lets the lock go; the last holder removes the file.
    void unlock();

private:
    // Opens the file at the path as a plain file, making it when there is none; -1 with the result.
    int openFile(Result& failure) const;

    QString m_path;
    QString m_permissionsOf;
    int m_fd = -1;
    Mode m_mode = Mode::Alone;
};

} // namespace quorvel::sys
