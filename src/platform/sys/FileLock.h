#pragma once

#include "platform/sys/SharedFolder.h"

#include <QString>
#include <optional>
#include <sys/types.h>

struct stat;

// A lock that programs sharing a file take for work on it (on one machine or over a network share, as
// far as the system's file locks reach): shared by many (each program that has a database open) or
// held by one alone (an upgrade, a compaction). It is held on a file of its own, which the last holder
// removes as it lets go; the system lets a lock go when its program ends, also when it is killed, so
// that a lock file a killed program left counts as free.
//
// The lock is a lock of the open lock file (Linux's open file description locks over the whole file):
// two FileLocks of one program exclude each other as two programs do, closing another descriptor of
// the file does not let it go, and a change from shared to alone that another holder refuses keeps the
// lock shared all along. Where the system keeps the locks itself (not a network share), the lock file
// is also locked with flock(), as programs of earlier versions lock it, so that they and this one keep
// each other out.
//
// The lock file is made and opened only as a plain file of one name at its path (SharedFolder.h): never
// through a symbolic link (nothing is made where a link points), never a folder, a pipe or a second name
// of another file. A new one appears under its name only whole: locked, and given the group and the
// read and write permissions of the file it guards (where its maker may not give it that group: those
// rights for every user), so that whoever may use that file may take the lock; one of this user's that
// allows less is corrected. One that another user made and that this user may not write:
//   - one this user may read is used as it is: shared, and held alone where the system keeps the locks
//     itself (by flock(), which every holder takes there); held by none, it is first replaced in one
//     step by one that every user of the guarded file may use, where the folder lets this user;
//   - one this user may not read: held by a program, taking it alone waits (HeldElsewhere) and sharing
//     it is refused (Refused); held by none (left by a program killed, or of an earlier version), on a
//     file system whose locks this machine lists, replaced as above; refused where the folder does not
//     let this user replace it (the sticky bit) or where nobody's locks can be seen (a network share).
// A file being made, replaced or swapped by another program at that moment is looked at again: a
// refusal names only a file found unusable twice under the name.
//
// Not QLockFile: a lock file that the program left when it was killed on another machine counts
// there as held until it is old enough, and an upgrade may well run longer than that.

namespace quorvel::sys {

class FileLock {
public:
    // permissionsOf: a file whose group and read and write permissions a new lock file takes (the
    // database it guards), so that whoever may use that file can take the lock; empty: the process's
    // defaults.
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
        // No program could take the lock alone there either (a read-only file system, a missing
        // folder, a folder that grants nobody the right to write in it): nothing is locked.
        Unavailable,
        Unusable, // something other than a plain file lies at the path (a link, a folder): nothing is locked
        Refused,  // the lock cannot be taken here, for the reason refusal() gives: nothing more is locked
    };
    // Why a lock was refused (Result::Refused).
    enum class Refusal {
        None,
        NotPermitted,      // a lock file of another user that this one may not use
        FolderNotWritable, // no lock file can be made in the folder, which others may write
        NoSpace,           // the disk or the user's quota is full
        NoLockService,     // the file system gives no locks
        TooManyFiles,      // the process or the system has too many files open
        Other,             // another error of the system (systemError())
    };
    // Takes the lock in the mode without waiting, or changes the mode of the lock held. A change that
    // is refused keeps the lock as it was; isLocked() is false afterwards only where a program that
    // locks the file with flock() alone (an earlier version) took it alone at that moment.
    Result tryLock(Mode mode = Mode::Alone);
    bool isLocked() const { return m_fd >= 0; }
    Mode mode() const { return m_mode; }
    const QString& path() const { return m_path; }
    // The reason of the last Result::Refused, and the system's error number behind it.
    Refusal refusal() const { return m_refusal; }
    // For a refusal of another user's lock file (NotPermitted): its owner; whether a program holds it
    // (none where that cannot be seen); and where a folder with the sticky bit lets only that owner or
    // the folder's remove it, the folder's owner.
    struct Blocker {
        uid_t owner = 0;
        std::optional<bool> held;
        bool onlyOwnersRemove = false;
        uid_t folderOwner = 0;
    };
    const Blocker& blocker() const { return m_blocker; }
    int systemError() const { return m_error; }
    // Lets the lock go; the last holder removes the file.
    void unlock();

private:
    struct Attempt;
    Result lockNew(Mode mode);
    // One look at the name and what is found there: nullopt where it is to be looked at again.
    std::optional<Result> lockOnce(Attempt& attempt);
    // Nothing lies at the name: a new lock file.
    std::optional<Result> makeLockFile(const Attempt& attempt);
    // Another user's file that this user may not read.
    std::optional<Result> lockUnreadable(Attempt& attempt);
    // Another user's file that this user may only read, held by no program.
    std::optional<Result> replaceReadableLeftFile(Attempt& attempt, const struct stat& left);
    std::optional<Result> refuseWhenFoundAgain(Attempt& attempt, const struct stat& file, std::optional<bool> held);
    Result changeMode(Mode mode);
    // Replaces the lock file `left` at the name, which this user may not write and which no program
    // holds; nullopt when the file changed meanwhile and is to be looked at again.
    std::optional<Result> replaceLeftFile(const Folder& folder, const QString& name, const struct stat& left,
                                          Mode mode);
    // Takes the lock of the open descriptor in the mode.
    Result lockDescriptor(int fd, bool writable, Mode mode);
    Result refuse(Refusal why, int error);
    // Refuses another user's lock file (NotPermitted), telling who may remove it.
    Result refuseFile(const struct stat& file, std::optional<bool> held, int error);
    // The lock held is let go, without removing the file.
    void drop();

    QString m_path;
    QString m_permissionsOf;
    Folder m_folder; // the lock file's folder, while the lock is held
    int m_fd = -1;
    Mode m_mode = Mode::Alone;
    bool m_writable = false; // the descriptor may take the lock alone
    bool m_flock = false;    // the file is locked with flock() too
    Refusal m_refusal = Refusal::None;
    int m_error = 0;
    Blocker m_blocker;
};

// The path of a lock file that guards a file: `suffix` after ".<file name>", beside the file that the
// name leads to (symbolic links and ".." resolved), so that every name of one file finds one lock.
QString LockPathBeside(const QString& guarded, const QString& suffix);

} // namespace quorvel::sys
