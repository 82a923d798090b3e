#pragma once

#include "platform/runtime/Error.h"

#include <QString>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>

// The names that the program makes or uses beside a database (its lock files, its journal, the work
// files of a compaction or a conversion, the logs, the backups and their folders, the safe write's
// markers) lie in a folder that the database's users share, in which another member may have put
// anything under such a name: a symbolic link to a file of this user's own elsewhere, a second name
// (hard link) of such a file, a pipe, a folder. This is the one place that opens, makes, changes and
// removes them:
//   - a name is opened in the folder's descriptor, without following a link and without blocking, and
//     used only when it is a plain file of one name; whatever else lies there is left as it is and
//     refused (InTheWay), never written, truncated, renamed, removed or changed through;
//   - files and folders are changed (group, permissions) through their descriptors, never by name;
//   - a file that others are to find whole (a lock file) appears under its name only whole;
//   - a folder in the folder (the backups', the logs') is opened through the descriptor of the folder it
//     lies in, never through a link.

namespace quorvel::sys {

// Run-time error 75 for something at a name that the program does not use: its description names it,
// says what it is and what to do.
class InTheWay : public runtime::Error {
public:
    explicit InTheWay(const QString& path);
};

// The description InTheWay gives for what lies at the path.
QString InTheWayText(const QString& path);

// The errors of Folder::open() that mean that something other than a plain file of one name lies at the
// name (ELOOP, EISDIR, ENXIO, EMLINK).
bool IsInTheWay(int error);

// A folder with the sticky bit lets only the owner of a file in it, or the folder's owner (or a privileged
// user), remove the file or put another in its place. Where this user is none of them: the two owners.
struct OnlyOwnersRemove {
    uid_t owner;
    uid_t folderOwner;
};
std::optional<OnlyOwnersRemove> OnlyOwnersMayRemove(const QString& path, const struct stat& file);
// The sentence that says who may remove it and asks them to: "In this folder only the user X, who owns it
// and the folder, may remove it: ask that user to remove it", or "... only the user X or the folder's
// owner, the user Y, may remove it: ask one of them to remove it".
QString OnlyOwnersRemoveText(const OnlyOwnersRemove& who);
// The sentence that asks whoever may remove a file of the user `owner` to remove it: OnlyOwnersRemoveText
// where the folder's sticky bit limits that to `only`, else "Ask the user X or whoever manages the folder to
// remove it". For the file at the path: as OnlyOwnersMayRemove finds them.
QString AskToRemoveText(uid_t owner, const std::optional<OnlyOwnersRemove>& only);
QString AskToRemoveText(const QString& path, const struct stat& file);

// What a file that the program keeps beside a database takes from it, so that every user of the database
// may use it: the database's group and its read and write permissions (the owner's always); a privileged
// process gives it the database's owner too. A folder made there (the backups', the logs') takes the
// group with the setgid bit, so that the files made in it take the group too, and for each class of
// users that may read the database reading and entering it, for each that may write it writing in it.
struct RightsBeside {
    uid_t owner;
    gid_t group;
    mode_t mode;
    mode_t folderMode() const;
};
RightsBeside RightsBesideOf(const struct stat& database);
std::optional<RightsBeside> RightsBesideOf(const QString& database);
// Gives the file or folder open at the descriptor those rights where it differs, when it is this user's
// (or the process is privileged). Where the group cannot be given, a file that holds the database's data
// keeps the group's rights from the group it has; one that holds none (a lock file) gives them to every
// user. False where it keeps another group.
enum class Holds { DatabaseData, Nothing };
bool GiveRightsBeside(int fd, const RightsBeside& rights, Holds holds);
// Whether a file already gives every user of the database what those rights give.
bool ServesRightsBeside(const struct stat& file, const RightsBeside& rights);

// Run-time error 75 for a folder in which this user may not make files: its description names the
// folder and its owner, and says what to do.
class NoNewFiles : public runtime::Error {
public:
    explicit NoNewFiles(const QString& folder);
};

// A path that leads to the open file or folder itself, through the process's table of open files,
// whatever lies at its name meanwhile: for a library that opens files by their paths only. Raises 75
// where the system gives no such path.
QString DescriptorPath(int fd);

// Whether a file beside the database (its journal) was made by a user who may write the database: its
// owner is the database's owner or a privileged user, or, where the database's group may write it, the
// file carries that group (which only a member can give it) or its owner is a member of that group; or
// every user may write the database. No other user's file is ever written into the database.
bool MadeByAWriterOf(const struct stat& file, const struct stat& database);

// A plain file of this user's own with one name: the only kind of file at a name beside a database that
// the program takes as its own (a marker, a backup, a lock file to correct).
bool OwnPlainFile(const struct stat& file);

// An open folder, held by its descriptor: the names in it are reached through the descriptor, so that a
// folder renamed or replaced by a link after it was opened is not left for another.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The folder at the path, symbolic links on the way followed (a folder that the user or the
    // database's path names); not open (error()) when it cannot be opened.
    static Folder at(const QString& path);
    // The folder that holds the file at the path: the file's own name is not followed.
    static Folder holding(const QString& filePath);

    // Another descriptor of the same folder.
    Folder duplicate() const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    // The folder of that name in this one, made when missing: given, through its descriptor, the group of
    // the file accessOf, with the setgid bit so that the files made in it take that group too, and to each
    // class of users that may read that file the folder's reading and entering, to each that may write it
    // the writing in it (the owner keeps all), when this process made it. Raises InTheWay
    // when something other than a folder lies there (a link to a folder too), 75 when it cannot be made
    // or opened.
    Folder sub(const QString& name, const QString& accessOf) const;
    // The folder of that name in this one as it is, never through a link: not open (error() ENOENT)
    // where there is none; InTheWay where something else lies there.
    Folder existing(const QString& name) const;

    // What lies at the name, not followed; false (errno) when nothing.
    bool stat(const QString& name, struct stat& found) const;
    // True when a plain file of one name lies at the name, false when nothing does; raises InTheWay for
    // anything else.
    bool plainFileAt(const QString& name) const;

    // Opens the plain file at the name (flags: the access mode, O_CREAT, O_EXCL, O_TRUNC, O_APPEND; mode
    // for a new one), without following a link and without blocking. -1 with errno otherwise: ENOENT
    // nothing there, EEXIST something there (O_EXCL), ELOOP a link, EISDIR a folder, ENXIO a pipe, device
    // or socket, EMLINK a file of more than one name; EACCES and the others as the system says. O_TRUNC
    // empties the file only once it is known to be plain.
    int open(const QString& name, int flags, mode_t mode = 0600, struct stat* opened = nullptr) const;
    // As open(), but a plain file of several names is opened too: for a file that the caller reads, or
    // writes through only once it knows it as its own (the same file as one it used).
    int openOfAnyNames(const QString& name, int flags, struct stat* opened = nullptr) const;
    // As open(), raising what the errors mean: InTheWay for what lies in the way (also for O_EXCL), else
    // as WriteFailed (75 for a missing file).
    int openOrRaise(const QString& name, int flags, mode_t mode = 0600, struct stat* opened = nullptr) const;

    // Makes a new file at the name that appears there only once `prepare` has run on it (given its
    // group, its permissions, its lock) and returned true. -1 with errno (EEXIST: something lies there
    // now) otherwise.
    int makeWhole(const QString& name, mode_t mode, const std::function<bool(int fd)>& prepare) const;
    // Makes a new file of this user's alone under a name no one can foresee that starts with the prefix;
    // -1 with errno otherwise. The name is given in `made`.
    int makeTemporary(const QString& prefix, QString& made) const;

    // Removes the name where a plain file of one name lies there, or, with `only`, that very file (which
    // the caller made), or nothing; true then. Whatever else lies there stays (false, errno ELOOP, EISDIR,
    // ENXIO, EMLINK, or ESTALE for another file than `only`).
    bool remove(const QString& name, const struct stat* only = nullptr) const;
    // As remove(), raising InTheWay for what stays, and 75 where the system refuses.
    void removeOrRaise(const QString& name) const;
    // Renames a file of the folder (renameat2 flags: RENAME_EXCHANGE, RENAME_NOREPLACE); false (errno).
    bool rename(const QString& from, const QString& to, unsigned flags = 0) const;

    // Waits until the folder's entries are on the disk. A folder that this user may not list cannot be
    // flushed itself: then the whole file system is, through the descriptor of a file in it (`fileIn`),
    // and without one nothing is.
    void flush(int fileIn = -1) const;

private:
    int openPlain(const QString& name, int flags, mode_t mode, struct stat* opened, bool oneName) const;

    int m_fd = -1;
    int m_error = 0;
    QString m_path;
};

// A system call, called again where a signal broke it off.
template <class Call>
int RetryingOnSignal(Call call)
{
    int result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// The same file: device and inode.
inline bool SameFile(const struct stat& one, const struct stat& two)
{
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// The name of a user and of a group as the system's lists give them, else their numbers.
QString UserName(uid_t uid);
QString GroupName(gid_t gid);

} // namespace quorvel::sys
