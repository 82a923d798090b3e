#include "platform/sys/SafeWrite.h"

#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WorkFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

QByteArray native(const QString& name)
{
    return QFile::encodeName(name);
}

// The names a write of a target uses beside it: the file being written, the target's earlier file while
// the placed one is not committed, and the note that the target held nothing before it.
struct Beside {
    explicit Beside(const QString& name)
        : temporary(QStringLiteral(".") + name + QStringLiteral(".part")),
          kept(QStringLiteral(".") + name + QStringLiteral(".keep")),
          noneKept(QStringLiteral(".") + name + QStringLiteral(".none"))
    {
    }
    QString temporary;
    QString kept;
    QString noneKept;
};

bool present(const Folder& folder, const QString& name, struct stat& found)
{
    return folder.stat(name, found);
}

bool present(const Folder& folder, const QString& name)
{
    struct stat found;
    return folder.stat(name, found);
}

// A note or a kept file counts only as a plain file of this user's own: one another user put there is
// no note of a run of this user's.
bool ownNote(const Folder& folder, const QString& name)
{
    struct stat found;
    return folder.stat(name, found) && OwnPlainFile(found);
}

// The leftovers of a killed run go; a plain file of one name, or the target's second name that the
// run kept aside. What else lies there stays, and keeps the next write from its file (InTheWay).
void removeLeftovers(const Folder& folder, const QString& target, std::initializer_list<QString> names)
{
    struct stat targetFile {};
    const bool hasTarget = folder.stat(target, targetFile);
    for (const QString& name : names) {
        struct stat found;
        if (!folder.stat(name, found))
            continue;
        if (hasTarget && S_ISREG(found.st_mode) && found.st_uid == ::geteuid() && SameFile(found, targetFile))
            ::unlinkat(folder.fd(), native(name).constData(), 0);
        else
            folder.remove(name);
    }
}

// A second name for the target's file while the new one takes its place: a hard link where the file
// system has them, else a copy. The file kept, as it is under that name.
struct stat keepAside(const Folder& folder, const QString& target, const QString& kept)
{
    struct stat found {};
    if (::linkat(folder.fd(), native(target).constData(), folder.fd(), native(kept).constData(), 0) != 0) {
        const int error = errno;
        if (error == EEXIST)
            throw InTheWay(folder.filePath(kept));
        if (error == ENOSPC || error == EDQUOT || !QFile::copy(folder.filePath(target), folder.filePath(kept)))
            WriteFailed(error);
    }
    folder.stat(kept, found);
    return found;
}

// An empty file whose name alone tells something.
void makeNote(const Folder& folder, const QString& note)
{
    const int fd = folder.openOrRaise(note, O_WRONLY | O_CREAT | O_EXCL, 0600);
    ::close(fd);
}

} // namespace

SafeWrite::SafeWrite(const QString& target) : SafeWrite(Folder::holding(target), QFileInfo(target).fileName()) {}

SafeWrite::SafeWrite(const Folder& folder, const QString& name)
    : m_folder(folder.duplicate()), m_name(name), m_target(folder.filePath(name))
{
    const Beside beside(name);
    m_temporary = folder.filePath(beside.temporary);
    m_kept = folder.filePath(beside.kept);
    m_noneKept = folder.filePath(beside.noneKept);
    undoKilledRun(m_folder, m_name);
    requirePlainTarget();
}

void SafeWrite::requirePlainTarget() const
{
    // Only a plain file is put aside and replaced: never what a link put there leads to.
    struct stat target;
    if (m_folder.stat(m_name, target) && !S_ISREG(target.st_mode))
        throw InTheWay(m_target);
}

void SafeWrite::undoKilledRun(const QString& target)
{
    undoKilledRun(Folder::holding(target), QFileInfo(target).fileName());
}

void SafeWrite::undoKilledRun(const Folder& folder, const QString& name)
{
    const Beside beside(name);
    // The file being written still under its own name: the run was killed before it placed it, and the
    // target is as it was. Otherwise a note beside the target tells that the run placed its file and
    // never committed it.
    if (!present(folder, beside.temporary)) {
        struct stat placed;
        if (ownNote(folder, beside.kept))
            folder.rename(beside.kept, name);
        else if (ownNote(folder, beside.noneKept) && present(folder, name, placed) && OwnPlainFile(placed))
            folder.remove(name, &placed);
    }
    removeLeftovers(folder, name, {beside.temporary, beside.kept, beside.noneKept});
}

void SafeWrite::keepKilledRun(const QString& target)
{
    keepKilledRun(Folder::holding(target), QFileInfo(target).fileName());
}

void SafeWrite::keepKilledRun(const Folder& folder, const QString& name)
{
    // Only the notes of a placed file: a file under its own name may be one that another program is
    // writing, and the next write of the target removes one that a killed run left.
    const Beside beside(name);
    removeLeftovers(folder, name, {beside.kept, beside.noneKept});
}

SafeWrite::~SafeWrite()
{
    if (!m_committed)
        restore();
    if (m_fd >= 0)
        ::close(m_fd);
}

int SafeWrite::create()
{
    if (m_fd < 0)
        m_fd = m_folder.openOrRaise(Beside(m_name).temporary, O_RDWR | O_CREAT | O_EXCL, 0600);
    return m_fd;
}

void SafeWrite::place()
{
    if (isWorkFile(m_target))
        place(QFile::ReadOwner | QFile::WriteOwner);
    else if (present(m_folder, m_name))
        place(StoredPermissions(m_target));
    else
        place(StoredPermissions(m_temporary));
}

void SafeWrite::place(QFile::Permissions permissions)
{
    if (m_placed)
        return;
    const Beside beside(m_name);
    // The file written, as a plain file of this user's own under its name: never what another user put
    // there in its place.
    struct stat written;
    if (m_fd < 0)
        m_fd = m_folder.openOrRaise(beside.temporary, O_RDONLY, 0, &written);
    else if (::fstat(m_fd, &written) != 0)
        WriteFailed(errno);
    struct stat named;
    if (!m_folder.stat(beside.temporary, named) || !SameFile(named, written) || !OwnPlainFile(named))
        throw InTheWay(m_temporary);
    if (::fsync(m_fd) != 0)
        WriteFailed(errno);
    mode_t mode = 0;
    for (const auto& [permission, bit] : {std::pair{QFile::ReadOwner, S_IRUSR}, {QFile::WriteOwner, S_IWUSR},
                                          {QFile::ExeOwner, S_IXUSR}, {QFile::ReadGroup, S_IRGRP},
                                          {QFile::WriteGroup, S_IWGRP}, {QFile::ExeGroup, S_IXGRP},
                                          {QFile::ReadOther, S_IROTH}, {QFile::WriteOther, S_IWOTH},
                                          {QFile::ExeOther, S_IXOTH}})
        if (permissions & permission)
            mode |= bit;
    if (::fchmod(m_fd, mode) != 0)
        WriteFailed(errno);
    requirePlainTarget();
    m_hadTarget = present(m_folder, m_name);
    if (m_hadTarget)
        m_keptFile = keepAside(m_folder, m_name, beside.kept);
    else
        makeNote(m_folder, beside.noneKept);
    const QString& note = m_hadTarget ? beside.kept : beside.noneKept;
    if (!m_folder.rename(beside.temporary, m_name)) {
        const int error = errno;
        ::unlinkat(m_folder.fd(), native(note).constData(), 0);
        WriteFailed(error);
    }
    m_placed = true;
    m_folder.flush();
}

void SafeWrite::commit()
{
    place();
    const Beside beside(m_name);
    if (m_hadTarget)
        m_folder.remove(beside.kept, &m_keptFile);
    else
        m_folder.remove(beside.noneKept);
    m_committed = true;
}

void SafeWrite::restore() noexcept
{
    const Beside beside(m_name);
    if (m_placed) {
        if (m_hadTarget) {
            m_folder.rename(beside.kept, m_name);
        } else {
            struct stat placed;
            if (m_fd >= 0 && ::fstat(m_fd, &placed) == 0)
                m_folder.remove(m_name, &placed);
            m_folder.remove(beside.noneKept);
        }
        m_placed = false;
    }
    struct stat written;
    if (m_fd >= 0 && ::fstat(m_fd, &written) == 0)
        m_folder.remove(beside.temporary, &written);
    else if (ownNote(m_folder, beside.temporary))
        m_folder.remove(beside.temporary);
    try {
        m_folder.flush();
    } catch (const runtime::Error&) { // the folder's entries then reach the disk with its next flush
    }
}

} // namespace quorvel::sys
