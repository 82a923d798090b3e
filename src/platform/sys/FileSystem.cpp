/*
 * Carries out file statements (delete, rename, copy, make folder, search, attributes) with Qt and
 * POSIX calls, and turns their failures into runtime errors. A path pattern is split into folder
 * and name; the name is then looked up exactly, or the folder is listed and filtered by the
 * wildcard matcher. Copying streams the bytes into a SafeWrite, which puts the new file in place
 * at the end. A search keeps its remaining names in one process-wide state: Dir with a pattern
 * fills it, and Dir without arguments hands them out one by one.
 */
#include "platform/sys/FileSystem.h"

#include "platform/runtime/Error.h"
#include "platform/sys/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::sys {

using runtime::Error;

namespace {

// Windows wildcards: "*" any text, "?" one character; "*.*" is every name.
bool matchesWildcard(QStringView name, QStringView pattern)
{
    // Taken literally the pattern would demand a dot, and a name such as "README" would not match.
    if (pattern == u"*.*")
        pattern = u"*";
    // starP is the place of the last "*" met and starN the place in the name where its text ends.
    // For "abcb" and "*b", the star first takes nothing, then "a"; "b" matches but the name goes
    // on, so the star grows to "abc" and the last "b" ends both.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // Goes back to the last star, lets it take one more character and tries the rest of
            // the pattern again.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match empty text, so "abc*" matches "abc"; anything else left over means no
    // match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool hasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

struct SplitPath {
    QString folder; // "" for the current folder
    QString name;
};

SplitPath splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QString(), path};
    // "a/b.txt" gives "a" and "b.txt". "/b.txt" keeps "/" as its folder, because an empty folder
    // would mean the current one. "a/" gives an empty name.
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? QString(folder + name) : QString(folder + u'/' + name);
}

bool isReadOnly(const QFileInfo& info)
{
    // Tests the permission bit rather than isWritable(), which is true for the superuser whatever
    // the bit says. A missing file or a folder is not read-only.
    return info.isFile() && !(info.permissions() & QFile::WriteOwner);
}

} // namespace

void RefuseReadOnlyTarget(const QString& path)
{
    const QFileInfo target(path);
    // The second test catches a file whose owner may write but this process may not. A missing
    // target passes.
    if (isReadOnly(target) || (target.exists() && !target.isWritable()))
        throw Error(Error::PathFileAccessError);
}

namespace {

bool exists(const QString& path)
{
    // QFileInfo::exists follows links and is false for a broken one; the second test makes such a
    // link count as a name already taken.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

void requireFolderOf(const QString& path)
{
    const QString folder = splitPath(path).folder;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        throw Error(Error::PathNotFound);
}

// The names in folder that match the pattern, sorted without regard to case.
QStringList matchingNames(const QString& folder, const QString& pattern, bool folders)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Dot files and broken links are listed too, so a pattern can match them.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (folders)
        filters |= QDir::Dirs;
    QStringList names;
    const QStringList entries = dir.entryList(filters, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries)
        if (matchesWildcard(entry, pattern))
            names << entry;
    return names;
}

// The entry of folder named `name`: that exact name when present, else one that differs in case.
QString findName(const QString& folder, const QString& name, bool folders)
{
    const QFileInfo exact(joinPath(folder, name));
    if (exact.isFile() || (folders && exact.isDir()))
        return name;
    // A name without wildcards, used as a pattern, is a comparison that ignores case; of several
    // matches the first in sort order is taken.
    const QStringList names = matchingNames(folder, name, folders);
    return names.isEmpty() ? QString() : names.first();
}

// Copies the bytes of source into the open file `out`.
void copyContents(const QString& source, int out)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(Error::PathFileAccessError);
    // Nothing was read through the QFile, so its descriptor still stands at the start of the file.
    // The QFile closes it on return.
    CopyContents(in.handle(), out);
}

struct DirSearch {
    QStringList remaining;
    bool active = false;
};

// One search for the whole process: starting another discards the names left from the one before.
DirSearch& dirSearch()
{
    static DirSearch search;
    return search;
}

} // namespace

void Kill(const QString& pathPattern)
{
    const SplitPath parts = splitPath(pathPattern);
    QStringList names;
    if (hasWildcard(parts.name)) {
        // Folders are left out, so a pattern such as "*" deletes no folder. The names are gathered
        // before the first deletion.
        names = matchingNames(parts.folder, parts.name, false);
    } else if (const QString name = findName(parts.folder, parts.name, false); !name.isEmpty()) {
        names << name;
    }
    if (names.isEmpty())
        throw Error(Error::FileNotFound);
    for (const QString& name : names) {
        const QString path = joinPath(parts.folder, name);
        // Removing a file needs write permission on its folder, not on the file, so the read-only
        // attribute has to be tested here. A refusal ends the loop; files already deleted stay
        // deleted.
        if (isReadOnly(QFileInfo(path)) || !QFile::remove(path))
            throw Error(Error::PathFileAccessError);
    }
}

void Name(const QString& oldPath, const QString& newPath)
{
    if (!exists(oldPath))
        throw Error(Error::FileNotFound);
    // Tested beforehand to give this case its own error. Renaming a file to its own name also ends
    // here.
    if (exists(newPath))
        throw Error(Error::FileAlreadyExists);
    requireFolderOf(newPath);
    const bool renamed = QFileInfo(oldPath).isDir() ? QDir().rename(oldPath, newPath) : QFile::rename(oldPath, newPath);
    if (!renamed)
        throw Error(Error::PathFileAccessError);
}

void FileCopy(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isFile())
        throw Error(Error::FileNotFound);
    requireFolderOf(destination);
    const QFileInfo target(destination);
    if (target.isDir())
        throw Error(Error::PathFileAccessError);
    // Copied beside the destination first, so a failed copy leaves the old file as it was.
    SafeWrite write(destination);
    // Comes after the SafeWrite is made, because its constructor may first put back an earlier
    // file that a killed run left aside, and that is the file to test.
    RefuseReadOnlyTarget(destination);
    copyContents(source, write.create());
    // Passing the source's permissions carries its read-only attribute over; place() without them
    // would keep those of the file being replaced.
    write.place(StoredPermissions(source));
    // Without this the destructor would undo the placing and give the old file back.
    write.commit();
}

void CopyContents(int in, int out)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t read = RetryingOnSignal([&] { return int(::read(in, buffer.data(), buffer.size())); });
        if (read < 0)
            throw Error(Error::PathFileAccessError);
        if (read == 0)
            break;
        // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next call starts
        // at byte 40000 with the remaining 25536.
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::write(out, buffer.data() + done, size_t(read - done));
            if (written < 0) {
                if (errno != EINTR)
                    WriteFailed(errno);
                continue;
            }
            done += written;
        }
    }
}

void MkDir(const QString& path)
{
    if (exists(path))
        throw Error(Error::PathFileAccessError);
    requireFolderOf(path);
    if (!QDir().mkdir(path))
        throw Error(Error::PathFileAccessError);
}

QString Dir(const QString& pathPattern, int attributes)
{
    DirSearch& search = dirSearch();
    const bool folders = attributes & vbDirectory;
    SplitPath parts = splitPath(pathPattern);
    if (parts.name.isEmpty())
        parts.name = QStringLiteral("*");
    search.remaining.clear();
    if (hasWildcard(parts.name)) {
        search.remaining = matchingNames(parts.folder, parts.name, folders);
        // The listing leaves out "." and "..", so they are added here if the pattern matches them.
        // Each is prepended, which puts "." first and ".." second.
        if (folders && QFileInfo(parts.folder.isEmpty() ? QStringLiteral(".") : parts.folder).isDir())
            for (const QString& special : {QStringLiteral(".."), QStringLiteral(".")})
                if (matchesWildcard(special, parts.name))
                    search.remaining.prepend(special);
    } else if (const QString name = findName(parts.folder, parts.name, folders); !name.isEmpty()) {
        search.remaining << name;
    }
    // Set even when nothing matched: the first call then returns "", and the error comes with the
    // call after it.
    search.active = true;
    return Dir();
}

QString Dir()
{
    DirSearch& search = dirSearch();
    if (!search.active)
        throw Error(Error::InvalidProcedureCall);
    // The empty result ends the search. With two matches, the calls give two names, then "", then
    // the error.
    if (search.remaining.isEmpty()) {
        search.active = false;
        return QString();
    }
    return search.remaining.takeFirst();
}

int GetAttr(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(Error::FileNotFound);
    if (info.isDir())
        return vbDirectory;
    return isReadOnly(info) ? vbReadOnly : vbNormal;
}

void SetAttr(const QString& path, int attributes)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Error(Error::FileNotFound);
    if (attributes & (vbDirectory | vbVolume))
        throw Error(Error::InvalidProcedureCall);
    // A folder is accepted but left unchanged.
    if (info.isDir())
        return;
    const QFile::Permissions before = StoredPermissions(path);
    QFile::Permissions permissions = before;
    // Setting takes write permission from everyone, clearing gives it back to the owner alone:
    // 0664 becomes 0444 and then 0644.
    if (attributes & vbReadOnly)
        permissions &= ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    else
        permissions |= QFile::WriteOwner;
    // Only the owner may change them: a file that has them already is left as it is.
    if (permissions != before && !QFile::setPermissions(path, permissions))
        throw Error(Error::PathFileAccessError);
}

QFile::Permissions StoredPermissions(const QString& path)
{
    return QFile::permissions(path) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void FlushToDisk(const QString& path)
{
    // Opened for reading because a folder cannot be opened for writing; fsync accepts such a
    // descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw runtime::Error(runtime::Error::PathFileAccessError);
    const bool flushed = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!flushed)
        WriteFailed(error);
}

void WriteFailed(int systemError)
{
    // A file that may grow no further (the file size limit) is full as a disk is.
    if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
        throw Error(Error::DiskFull);
    throw Error(Error::PathFileAccessError);
}

} // namespace quorvel::sys
