/*
 * Works with files in folders that other users may write to as well, reaching names through an
 * open folder descriptor instead of walking a path again. Folder::at(), sub() and existing() give
 * that descriptor; opening, removing and renaming go through it and leave their failure in errno,
 * which the raising variants turn into a runtime::Error. obstacleError() is the common measure of
 * a plain file of one name. Beside this, a database's owner, group and permissions are carried
 * over to what lies next to it, and messages say who can remove an obstacle.
 */
#include "platform/sys/SharedFolder.h"

#include "platform/sys/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

// O_NOFOLLOW makes a link at the end of the name fail instead of leading elsewhere, O_NONBLOCK
// keeps the open of a pipe without a partner from hanging, and O_NOCTTY keeps a terminal from
// becoming the process's controlling one.
constexpr int kNoFollow = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

QByteArray native(const QString& name)
{
    return QFile::encodeName(name);
}

// The errno that tells what lies at a name that is not a plain file of one name; 0 for such a file.
int obstacleError(const struct stat& found)
{
    if (S_ISLNK(found.st_mode))
        return ELOOP;
    if (S_ISDIR(found.st_mode))
        return EISDIR;
    if (!S_ISREG(found.st_mode))
        return ENXIO;
    // The link count is looked at last, for plain files only: a folder commonly has a count of 2
    // or more without any hard link.
    if (found.st_nlink > 1)
        return EMLINK;
    return 0;
}

// The entry's strings point into buffer, so the name is converted before buffer goes. An id
// without an entry, or a failed lookup, gives the number as text: 1005 becomes "1005".
template <class Entry, class Id>
QString nameOf(Id id, int (*lookup)(Id, Entry*, char*, size_t, Entry**), char* Entry::*name)
{
    std::vector<char> buffer(16384);
    Entry entry;
    Entry* found = nullptr;
    if (lookup(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->*name);
    return QString::number(id);
}

} // namespace

QString UserName(uid_t uid)
{
    return nameOf<struct passwd>(uid, ::getpwuid_r, &passwd::pw_name);
}

QString GroupName(gid_t gid)
{
    return nameOf<struct group>(gid, ::getgrgid_r, &group::gr_name);
}

std::optional<OnlyOwnersRemove> OnlyOwnersMayRemove(const QString& path, const struct stat& file)
{
    // Under the sticky bit (as in /tmp) an entry can be removed only by its owner, the folder's
    // owner or a privileged user. So there is no answer for root, for the user's own file, in the
    // user's own folder or without the bit, nor where the folder cannot be examined.
    const uid_t user = ::geteuid();
    struct stat folder {};
    if (user == 0 || file.st_uid == user || ::stat(native(QFileInfo(path).absolutePath()).constData(), &folder) != 0 ||
        !(folder.st_mode & S_ISVTX) || folder.st_uid == user)
        return std::nullopt;
    return OnlyOwnersRemove{file.st_uid, folder.st_uid};
}

QString OnlyOwnersRemoveText(const OnlyOwnersRemove& who)
{
    if (who.owner == who.folderOwner)
        return QStringLiteral("In this folder only the user %1, who owns it and the folder, may remove it: ask that "
                              "user to remove it")
            .arg(UserName(who.owner));
    return QStringLiteral("In this folder only the user %1 or the folder's owner, the user %2, may remove it: ask one "
                          "of them to remove it")
        .arg(UserName(who.owner), UserName(who.folderOwner));
}

QString AskToRemoveText(uid_t owner, const std::optional<OnlyOwnersRemove>& only)
{
    if (only)
        return OnlyOwnersRemoveText(*only);
    return QStringLiteral("Ask the user %1 or whoever manages the folder to remove it").arg(UserName(owner));
}

QString AskToRemoveText(const QString& path, const struct stat& file)
{
    return AskToRemoveText(file.st_uid, OnlyOwnersMayRemove(path, file));
}

RightsBeside RightsBesideOf(const struct stat& database)
{
    // Execute and special bits are dropped, and the owner can read and write in any case: 0755
    // gives 0644, 0440 gives 0640.
    return {database.st_uid, database.st_gid, mode_t((database.st_mode & 0666) | 0600)};
}

std::optional<RightsBeside> RightsBesideOf(const QString& database)
{
    struct stat file;
    if (database.isEmpty() || ::stat(native(database).constData(), &file) != 0)
        return std::nullopt;
    return RightsBesideOf(file);
}

mode_t RightsBeside::folderMode() const
{
    // A folder must be entered to be used, so read becomes 05 (read and enter) and write 03 (write
    // and enter): mode 0640 gives 02750, 0664 gives 02775. S_ISGID makes new entries take the
    // folder's group instead of their maker's.
    mode_t folder = S_IRWXU | S_ISGID;
    for (const int shift : {3, 0}) { // the group, the others
        const mode_t rights = (mode >> shift) & 06;
        if (rights & 04)
            folder |= mode_t(05) << shift;
        if (rights & 02)
            folder |= mode_t(03) << shift;
    }
    return folder;
}

bool GiveRightsBeside(int fd, const RightsBeside& rights, Holds holds)
{
    struct stat now;
    const uid_t user = ::geteuid();
    if (::fstat(fd, &now) != 0)
        return false;
    // A process that neither owns the file nor is privileged cannot change it, so it only tells
    // whether the group is right already.
    if (now.st_uid != user && user != 0)
        return now.st_gid == rights.group;
    // Only a privileged process may give the file to another owner.
    const uid_t owner = user == 0 ? rights.owner : uid_t(-1);
    if ((now.st_gid != rights.group || (owner != uid_t(-1) && now.st_uid != owner)) &&
        ::fchown(fd, owner, rights.group) != 0 && owner != uid_t(-1))
        ::fchown(fd, uid_t(-1), rights.group); // a share that maps the privileged user to another
    // Examined again because the change of group may have been refused, as for a user who is no
    // member of it. The permissions below depend on the group the file really has, so they come
    // after fchown.
    const bool grouped = ::fstat(fd, &now) == 0 && now.st_gid == rights.group;
    mode_t mode = rights.mode;
    if (S_ISDIR(now.st_mode)) {
        if (!grouped)
            return false; // left to its maker alone
        mode = rights.folderMode();
    } else if (!grouped && holds == Holds::Nothing) {
        // Members of the wanted group reach this file as others, so the group's rights are given
        // to the others too: 0640 becomes 0644. As that opens the file to everyone, it is done
        // only for Holds::Nothing.
        mode |= (mode & 0060) >> 3;
    }
    // Only where they differ: a file system whose files all have the permissions of its mount (a FAT
    // stick) refuses any change of them.
    if ((now.st_mode & 07777) != mode)
        ::fchmod(fd, mode);
    return grouped;
}

bool ServesRightsBeside(const struct stat& file, const RightsBeside& rights)
{
    if (file.st_uid == ::geteuid() && (file.st_mode & 0600) != 0600)
        return false;
    // With mode 0640, needed is 0040: a file of the same group must let its group read. For a file
    // of another group the bits move down to the others, 0004, so everyone must be able to read
    // it. Further permissions do not matter.
    const mode_t needed = rights.mode & 0066;
    if (file.st_gid == rights.group)
        return (file.st_mode & needed) == needed;
    const mode_t everyone = ((needed >> 3) | needed) & 0006;
    return (file.st_mode & everyone) == everyone;
}

namespace {

// Whether the user is a member of the group, as the system's lists of users and groups say.
bool memberOf(uid_t uid, gid_t group)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    if (found->pw_gid == group)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // A result below 0 means that the array was too small; count then holds the number needed, and
    // the second call gets that much room.
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

} // namespace

bool MadeByAWriterOf(const struct stat& file, const struct stat& database)
{
    if (file.st_uid == database.st_uid || file.st_uid == 0 || (database.st_mode & S_IWOTH))
        return true;
    // Comparing the file's group first spares the lookup in the lists of users and groups where it
    // already matches.
    return (database.st_mode & S_IWGRP) && (file.st_gid == database.st_gid || memberOf(file.st_uid, database.st_gid));
}

bool OwnPlainFile(const struct stat& file)
{
    return S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_uid == ::geteuid();
}

QString InTheWayText(const QString& path)
{
    struct stat found {};
    QString what = QStringLiteral("something that the program did not make");
    // lstat tells of a link itself, not of what it points to. The name may be empty again by now;
    // then the general wording stays and no owner is named.
    const bool there = ::lstat(native(path).constData(), &found) == 0;
    if (there) {
        switch (obstacleError(found)) {
        case ELOOP: what = QStringLiteral("a symbolic link"); break;
        case EISDIR: what = QStringLiteral("a folder"); break;
        case ENXIO:
            what = S_ISFIFO(found.st_mode) ? QStringLiteral("a pipe") : QStringLiteral("a device or socket");
            break;
        case EMLINK: what = QStringLiteral("a second name (hard link) of another file"); break;
        default:
            if (found.st_uid != ::geteuid())
                what = QStringLiteral("a file of the user %1").arg(UserName(found.st_uid));
        }
    }
    const std::optional<OnlyOwnersRemove> owners = there ? OnlyOwnersMayRemove(path, found) : std::nullopt;
    const QString who = owners ? OnlyOwnersRemoveText(*owners) : QStringLiteral("Remove it or move it elsewhere");
    return QStringLiteral("'%1' is %2, which the program does not use in its place: another user may have put it "
                          "there. %3, and try again.")
        .arg(path, what, who);
}

bool IsInTheWay(int error)
{
    return error == ELOOP || error == EISDIR || error == ENXIO || error == EMLINK;
}

InTheWay::InTheWay(const QString& path) : Error(PathFileAccessError, InTheWayText(path)) {}

namespace {

QString noNewFilesText(const QString& folder)
{
    struct stat found {};
    if (::stat(native(folder).constData(), &found) == 0 && found.st_uid != ::geteuid())
        return QStringLiteral("'%1' is a folder of the user %2 in which you may not make files. Ask the user %2 to let "
                              "you write in it, or to remove it where the program made it, and try again.")
            .arg(folder, UserName(found.st_uid));
    return QStringLiteral("'%1' is a folder in which you may not make files. Give yourself the right to write in it, "
                          "and try again.")
        .arg(folder);
}

} // namespace

NoNewFiles::NoNewFiles(const QString& folder) : Error(PathFileAccessError, noNewFilesText(folder)) {}

QString DescriptorPath(int fd)
{
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat opened;
    struct stat reached;
    // For descriptor 7 the path is /proc/self/fd/7, which means this file only in this process and
    // while the descriptor is open. It is given out only when stat through it reaches the same
    // file as fstat.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || ::stat(native(path).constData(), &reached) != 0 ||
        !SameFile(opened, reached))
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("Path/File access error: the system gives no path to an open file "
                                            "(/proc is not mounted)."));
    return path;
}

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(other.m_error), m_path(std::move(other.m_path))
{
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_error = other.m_error;
        m_path = std::move(other.m_path);
    }
    return *this;
}

Folder Folder::at(const QString& path)
{
    Folder folder;
    folder.m_path = QFileInfo(path).absoluteFilePath();
    const QByteArray name = native(folder.m_path);
    folder.m_fd = RetryingOnSignal([&] { return ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK); });
    // A folder whose names this user may use but not list: its names are reached all the same.
    if (folder.m_fd < 0 && errno == EACCES)
        folder.m_fd = RetryingOnSignal([&] { return ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    // Kept in the object, as later calls overwrite errno; open() and makeWhole() report it again
    // for a folder that did not open.
    folder.m_error = folder.m_fd < 0 ? errno : 0;
    return folder;
}

Folder Folder::duplicate() const
{
    Folder folder;
    folder.m_path = m_path;
    folder.m_fd = m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    folder.m_error = m_fd < 0 ? m_error : (folder.m_fd < 0 ? errno : 0);
    return folder;
}

Folder Folder::holding(const QString& filePath)
{
    return at(QFileInfo(filePath).absolutePath());
}

QString Folder::filePath(const QString& name) const
{
    return m_path.endsWith(QLatin1Char('/')) ? QString(m_path + name) : QString(m_path + QLatin1Char('/') + name);
}

Folder Folder::sub(const QString& name, const QString& accessOf) const
{
    // Made for the user alone, so that nobody else gets in before the rights are given through the
    // descriptor below. EEXIST is no failure: existing() decides whether what lies there is a
    // folder.
    const bool made = ::mkdirat(m_fd, native(name).constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("Path/File access error: %1").arg(filePath(name)));
    Folder folder = existing(name);
    if (!folder.isOpen())
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("Path/File access error: %1").arg(folder.m_path));
    // Only a folder made by this call gets the access of accessOf; one found there keeps its own.
    // Where accessOf is empty or cannot be examined, the new folder stays 0700.
    if (made)
        if (const std::optional<RightsBeside> rights = RightsBesideOf(accessOf))
            GiveRightsBeside(folder.m_fd, *rights, Holds::DatabaseData);
    return folder;
}

Folder Folder::existing(const QString& name) const
{
    Folder folder;
    folder.m_path = filePath(name);
    folder.m_fd = RetryingOnSignal(
        [&] { return ::openat(m_fd, native(name).constData(), O_RDONLY | O_DIRECTORY | kNoFollow); });
    folder.m_error = folder.m_fd < 0 ? errno : 0;
    struct stat found;
    // m_error is set before stat() can change errno. A link or file at the name raises InTheWay; a
    // missing folder, or one that may not be opened, comes back closed, for the caller to check
    // with isOpen().
    if (folder.m_fd < 0 && folder.m_error != ENOENT && stat(name, found) && !S_ISDIR(found.st_mode))
        throw InTheWay(folder.m_path);
    return folder;
}

bool Folder::stat(const QString& name, struct stat& found) const
{
    return ::fstatat(m_fd, native(name).constData(), &found, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::plainFileAt(const QString& name) const
{
    struct stat found;
    if (!stat(name, found))
        return false;
    if (obstacleError(found))
        throw InTheWay(filePath(name));
    return true;
}

int Folder::open(const QString& name, int flags, mode_t mode, struct stat* opened) const
{
    return openPlain(name, flags, mode, opened, true);
}

int Folder::openOfAnyNames(const QString& name, int flags, struct stat* opened) const
{
    return openPlain(name, flags & ~(O_CREAT | O_EXCL), 0, opened, false);
}

int Folder::openPlain(const QString& name, int flags, mode_t mode, struct stat* opened, bool oneName) const
{
    if (m_fd < 0) {
        errno = m_error ? m_error : EBADF;
        return -1;
    }
    const QByteArray entry = native(name);
    // O_TRUNC is held back until the opened file is checked: passed to openat, it would empty a
    // file with a second hard link before the link count could refuse it.
    const bool truncate = flags & O_TRUNC;
    const int fd = RetryingOnSignal(
        [&] { return ::openat(m_fd, entry.constData(), (flags & ~O_TRUNC) | kNoFollow, mode); });
    if (fd < 0) {
        const int error = errno;
        struct stat found;
        // A link is refused as ELOOP, a folder as EISDIR where it is opened for writing, anything where a
        // new file is to be made as EEXIST; told alike here.
        if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENOTDIR || error == EEXIST)
            errno = stat(name, found) && obstacleError(found) ? obstacleError(found) : error;
        else
            errno = error;
        return -1;
    }
    // Checked on the descriptor, since the name may lead to another file by now. A pipe, a folder
    // or a file with several names can be opened for reading without an error, so the refusal has
    // to come from here.
    struct stat found;
    int error = ::fstat(fd, &found) == 0 ? obstacleError(found) : errno;
    if (error == EMLINK && !oneName)
        error = 0;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (opened)
        *opened = found;
    return fd;
}

int Folder::openOrRaise(const QString& name, int flags, mode_t mode, struct stat* opened) const
{
    const int fd = open(name, flags, mode, opened);
    if (fd >= 0)
        return fd;
    const int error = errno;
    if (IsInTheWay(error) || error == EEXIST)
        throw InTheWay(filePath(name));
    WriteFailed(error);
}

int Folder::makeWhole(const QString& name, mode_t mode, const std::function<bool(int fd)>& prepare) const
{
    if (m_fd < 0) {
        errno = m_error ? m_error : EBADF;
        return -1;
    }
    // Without a name until it is whole; linked to the name only where nothing lies there.
    int fd = RetryingOnSignal([&] { return ::openat(m_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); });
    if (fd >= 0) {
        // prepare() fills the file while it has no name, so nobody finds it half done; when it
        // gives false, closing the descriptor makes the file vanish.
        if (!prepare(fd)) {
            ::close(fd);
            errno = EAGAIN;
            return -1;
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        // AT_SYMLINK_FOLLOW links the open file behind the /proc entry and not the entry itself.
        // linkat replaces nothing: a name already taken gives EEXIST.
        if (::linkat(AT_FDCWD, self.constData(), m_fd, native(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        errno = error;
        // After these three errors, such as ENOENT without /proc, the second way is tried with a
        // new file. prepare() then runs again, so it must not rely on being called once.
        if (error != ENOENT && error != EOPNOTSUPP && error != EXDEV)
            return -1; // EEXIST: something lies there now
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    // A file system without files of no name (a network share): made under a name of its own and given
    // the name in one step that replaces nothing.
    QString temporary;
    fd = makeTemporary(QStringLiteral(".") + name + QStringLiteral(".new"), temporary);
    if (fd < 0)
        return -1;
    const auto discard = [&](int error) {
        ::unlinkat(m_fd, native(temporary).constData(), 0);
        ::close(fd);
        errno = error;
        return -1;
    };
    if (!prepare(fd))
        return discard(EAGAIN);
    // The temporary file was made 0600, so the wanted mode is set before the file appears under
    // its real name.
    if (::fchmod(fd, mode) != 0 && errno != EPERM)
        return discard(errno);
    if (rename(temporary, name, RENAME_NOREPLACE))
        return fd;
    // EINVAL is how a file system refuses RENAME_NOREPLACE itself; another error, such as EEXIST
    // for a name taken meanwhile, ends the attempt.
    if (errno != EINVAL)
        return discard(errno);
    // Neither: a hard link replaces nothing either; the second name goes at once.
    if (::linkat(m_fd, native(temporary).constData(), m_fd, native(name).constData(), 0) != 0)
        return discard(errno);
    ::unlinkat(m_fd, native(temporary).constData(), 0);
    return fd;
}

int Folder::makeTemporary(const QString& prefix, QString& made) const
{
    // Only EEXIST leads to another try. The suffix is 64 random bits as 16 hexadecimal digits
    // padded with zeros, so ".a.new" may become ".a.new.00000000000000ff".
    for (int tries = 0; tries < 100; ++tries) {
        made = prefix + QStringLiteral(".%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        const int fd = open(made, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool Folder::remove(const QString& name, const struct stat* only) const
{
    struct stat found;
    // A name that is already gone counts as removed, here and after unlinkat, as another process
    // may remove it in between.
    if (!stat(name, found))
        return errno == ENOENT;
    // The name may hold another file than the one the caller means; that one stays, and ESTALE
    // tells this apart from an obstacle.
    if (only && !SameFile(found, *only)) {
        errno = ESTALE;
        return false;
    }
    // A file the caller knows as its own goes whatever its names; another only as a plain file of one.
    if (const int error = only ? 0 : obstacleError(found)) {
        errno = error;
        return false;
    }
    return ::unlinkat(m_fd, native(name).constData(), 0) == 0 || errno == ENOENT;
}

void Folder::removeOrRaise(const QString& name) const
{
    if (remove(name))
        return;
    if (IsInTheWay(errno))
        throw InTheWay(filePath(name));
    throw runtime::Error(runtime::Error::PathFileAccessError);
}

bool Folder::rename(const QString& from, const QString& to, unsigned flags) const
{
    // With flags 0 a file at the new name is replaced in one step; with RENAME_NOREPLACE, as in
    // makeWhole(), the call fails with EEXIST instead.
    return ::renameat2(m_fd, native(from).constData(), m_fd, native(to).constData(), flags) == 0;
}

void Folder::flush(int fileIn) const
{
    if (m_fd < 0)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    // Puts the folder's entries on the disk: without it a crash could undo a rename that had
    // already succeeded.
    if (::fsync(m_fd) == 0)
        return;
    const int error = errno;
    const int flags = ::fcntl(m_fd, F_GETFL);
    // A descriptor opened with O_PATH refuses fsync with EBADF. Only then does syncfs step in,
    // which flushes the whole file system that fileIn lies on; any other failure is raised.
    if (error != EBADF || flags < 0 || !(flags & O_PATH))
        WriteFailed(error);
    // A folder this user may not list, held only to reach its names (at()).
    if (fileIn >= 0 && ::syncfs(fileIn) != 0)
        WriteFailed(errno);
}

} // namespace quorvel::sys
