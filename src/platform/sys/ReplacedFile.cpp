/*
 * Decides whether a new file can take a file's place without changing who may use it, and gives
 * the new file the old one's rights. RequireReplaceable looks at hard links, group and folder
 * beforehand and raises an explanation for the user. GiveAccessOf then works on the replacement
 * itself, and raises the same group refusal if the group cannot be given after all. Both follow
 * links to the original file.
 */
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
    // The superuser may give a file any group. The effective group is tested by itself because
    // getgroups need not list it.
    if (::geteuid() == 0 || ::getegid() == gid)
        return true;
    // With size 0 the call just returns the number of groups. A failure gives -1, which becomes an
    // empty list and the answer false.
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
    // Both values go into one arg call, so a "%2" within the file name is not taken for a
    // placeholder.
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
    // The canonical path is empty when the path leads to no file, as with a broken link; the
    // absolute path then leaves links unresolved.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool SameFile(const QString& path, const QString& other)
{
    struct stat one;
    struct stat two;
    // Both files must be there to be compared: a missing file is not the same even as itself.
    return !path.isEmpty() && !other.isEmpty() && statOf(path, one) && statOf(other, two) && SameFile(one, two);
}

QString SeveralNamesText(const QString& file, quint64 names, const QString& why)
{
    return QStringLiteral("The file %1 has %2 hard links (names of one file): %3. A save that a program did not "
                          "finish may wait beside another of its names: open the database once under each of its "
                          "other names first, which undoes such a save. Then copy it to a file of its own and use "
                          "that copy.")
        .arg(file)
        .arg(names)
        .arg(why);
}

void RequireReplaceable(const QString& file)
{
    struct stat found;
    // A file that cannot be looked at, such as one not yet there, raises nothing.
    if (!statOf(file, found))
        return;
    if (found.st_nlink > 1)
        throw NotReplaceable(SeveralNamesText(file, found.st_nlink,
                                              QStringLiteral("a new file in its place would take only one of the "
                                                             "names, and the others would keep the old file")));
    // Either way is enough: membership lets the process give the group, and a setgid folder of
    // that group gives it to new files by itself.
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
    // Closes the descriptor also when the call below raises.
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    GiveAccessOf(file, fd);
}

void GiveAccessOf(const QString& file, int fd)
{
    struct stat original;
    if (!statOf(file, original))
        throw runtime::Error(runtime::Error::PathFileAccessError);
    struct stat made;
    // Looked at through the descriptor, so the test and the later changes concern one file
    // whatever happens to its name. With a second hard link, the new rights would also apply under
    // the other name.
    if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode) || made.st_nlink != 1)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    const RightsBeside rights = RightsBesideOf(original);
    if (!GiveRightsBeside(fd, rights, Holds::DatabaseData))
        throw groupRefused(file, original.st_gid);
    // Where the permissions could not be given (a file system that keeps its own), the new file gives no
    // one more than the file did.
    if (::fstat(fd, &made) != 0 || (made.st_mode & 0777 & ~(rights.mode | original.st_mode)) != 0)
        throw runtime::Error(runtime::Error::PathFileAccessError);
}

} // namespace quorvel::sys
