#include "platform/sys/ReplacedFile.h"

#include "platform/sys/FileSystem.h"
#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

bool statOf(const QString& path, struct stat& found)
{
    return ::stat(QFile::encodeName(path).constData(), &found) == 0;
}

bool inGroup(gid_t gid)
{
    if (::geteuid() == 0 || ::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(count, 0));
    return count > 0 && ::getgroups(count, groups.data()) == count &&
           std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// A folder with the setgid bit gives its group to the files made in it.
bool folderGivesGroup(const QString& file, gid_t gid)
{
    struct stat folder;
    return statOf(QFileInfo(file).absolutePath(), folder) && (folder.st_mode & S_ISGID) && folder.st_gid == gid;
}

NotReplaceable groupRefused(const QString& file, gid_t gid)
{
    const QString group = GroupName(gid);
    return NotReplaceable(QStringLiteral("The file %1 belongs to the group %2, of which you are not a member: a new "
                                         "file in its place could not keep that group, and the group's other users "
                                         "could no longer open it. Ask a member of the group %2 to do this.")
                              .arg(file, group));
}

} // namespace

QString FileBehind(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool SameFile(const QString& path, const QString& other)
{
    struct stat one;
    struct stat two;
    return !path.isEmpty() && !other.isEmpty() && statOf(path, one) && statOf(other, two) && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

QString SeveralNamesText(const QString& file, quint64 names, const QString& why)
{
    return QStringLiteral("The file %1 has %2 hard links (names of one file): %3. Copy it to a file of its own and "
                          "use that copy.")
        .arg(file)
        .arg(names)
        .arg(why);
}

void RequireReplaceable(const QString& file)
{
    struct stat found;
    if (!statOf(file, found))
        return;
    if (found.st_nlink > 1)
        throw NotReplaceable(SeveralNamesText(file, found.st_nlink,
                                              QStringLiteral("a new file in its place would take only one of the "
                                                             "names, and the others would keep the old file")));
    if (!inGroup(found.st_gid) && !folderGivesGroup(file, found.st_gid))
        throw groupRefused(file, found.st_gid);
    if (OnlyOwnersMayRemove(file, found))
        throw NotReplaceable(QStringLiteral("The file %1 belongs to another user, and its folder lets only the owner "
                                            "of a file put another in its place. Ask the user %2, who owns it, to do "
                                            "this.")
                                 .arg(file, UserName(found.st_uid)));
}

void GiveAccessOf(const QString& file, const QString& replacement)
{
    // The replacement is a work file beside the file: only as the plain file of one name that it made.
    const int fd = Folder::holding(replacement).openOrRaise(QFileInfo(replacement).fileName(), O_RDONLY);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    GiveAccessOf(file, fd);
}

void GiveAccessOf(const QString& file, int fd)
{
    struct stat original;
    if (!statOf(file, original))
        throw runtime::Error(runtime::Error::PathFileAccessError);
    struct stat made;
    if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode) || made.st_nlink != 1)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    // Only a privileged process may give the file to another owner; any other becomes its owner.
    const uid_t owner = ::geteuid() == 0 ? original.st_uid : uid_t(-1);
    const bool ownerGiven = owner == uid_t(-1) || made.st_uid == owner;
    if (made.st_gid != original.st_gid || !ownerGiven) {
        int given = ::fchown(fd, owner, original.st_gid);
        if (given != 0 && errno == EPERM && owner != uid_t(-1))
            given = ::fchown(fd, uid_t(-1), original.st_gid); // a share that maps the privileged user to another
        if (given != 0) {
            if (errno == EPERM || errno == EINVAL)
                throw groupRefused(file, original.st_gid);
            WriteFailed(errno);
        }
    }
    // Only where they differ: a file system whose files all have the permissions of its mount (a FAT
    // stick) refuses any change of them.
    if ((made.st_mode & 0777) != (original.st_mode & 0777) && ::fchmod(fd, original.st_mode & 0777) != 0)
        WriteFailed(errno);
}

} // namespace quorvel::sys
