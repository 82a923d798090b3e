#include "platform/sys/SafeWrite.h"

#include "platform/runtime/Error.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WorkFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel::sys {

namespace {

QByteArray native(const QString& name)
{
    return QFile::encodeName(name);
}

// Moments of a write that tests step into (SafeWriteSeam.h in the tests).
std::function<void(const char*)> g_moment;

void stepIn(const char* moment)
{
    if (g_moment)
        g_moment(moment);
}

// The names a write of a target uses beside it: the file being written, the target's earlier file while
// the placed one is not committed, the note that the target held nothing before it, and the lock that
// the write holds.
struct Beside {
    explicit Beside(const QString& name)
        : temporary(QStringLiteral(".") + name + QStringLiteral(".part")),
          kept(QStringLiteral(".") + name + QStringLiteral(".keep")),
          noneKept(QStringLiteral(".") + name + QStringLiteral(".none")),
          lock(QStringLiteral(".") + name + QStringLiteral(".writing"))
    {
    }
    QString temporary;
    QString kept;
    QString noneKept;
    QString lock;
};

// The target's lock, in the folder that the descriptor holds (whatever its name leads to meanwhile);
// whoever may write in the folder may take it.
std::unique_ptr<FileLock> lockOf(const Folder& folder, const QString& name)
{
    QString reached;
    try {
        reached = DescriptorPath(folder.fd());
    } catch (const runtime::Error&) {
        reached = folder.path();
    }
    return std::make_unique<FileLock>(reached + QLatin1Char('/') + Beside(name).lock, reached);
}

enum class Hold {
    Locked,   // this write holds the target: what lies beside it is a killed run's, whoever made it
    Unlocked, // no locks there (no lock service, a read-only folder): only this user's leftovers count
    Busy,     // another write of the target runs
    Refused,  // the lock cannot be taken (why: raise())
};

Hold take(FileLock& lock)
{
    switch (lock.tryLock(FileLock::Mode::Alone)) {
    case FileLock::Result::Locked: return Hold::Locked;
    case FileLock::Result::HeldElsewhere: return Hold::Busy;
    case FileLock::Result::Unavailable: return Hold::Unlocked;
    case FileLock::Result::Unusable: return Hold::Refused;
    case FileLock::Result::Refused: break;
    }
    return lock.refusal() == FileLock::Refusal::NoLockService ? Hold::Unlocked : Hold::Refused;
}

// A file that a killed run of another user's left beside the target, which this user may not remove or
// give back. The target's earlier file is to be given back, never removed.
QString killedRunLeftText(const QString& left, const QString& target, const struct stat& file, bool earlier)
{
    const QString owner = UserName(file.st_uid);
    if (earlier)
        return QStringLiteral(
                   "'%1' holds what '%2' held before a write of it was stopped before it ended (a program of "
                   "the user %3 that was killed or crashed), and you may not put it back. Ask the user %3 "
                   "to rename it to '%2', and try again.")
            .arg(left, target, owner);
    return QStringLiteral("'%1' was left by a write of '%2' that was stopped before it ended (a program of the user "
                          "%3 that was killed or crashed), and you may not remove it. %4, and try again.")
        .arg(left, target, owner, AskToRemoveText(left, file));
}

// Why the lock was refused (Hold::Refused).
[[noreturn]] void raiseRefusal(const FileLock& lock, const Folder& folder, const QString& name)
{
    switch (lock.refusal()) {
    case FileLock::Refusal::FolderNotWritable: throw NoNewFiles(folder.path());
    case FileLock::Refusal::None:
    case FileLock::Refusal::NotPermitted: throw InTheWay(folder.filePath(Beside(name).lock));
    default: WriteFailed(lock.systemError());
    }
}

// What a killed run left for the target: its earlier file kept aside goes back under its name (the
// placed file gives way), a file placed where the target held nothing goes, and the file written and
// the notes go. `anyones`: the run may have been another user's (the target's lock is held, so no run is
// live); otherwise only this user's files count. What else lies there stays.
void undoLeft(const Folder& folder, const QString& name, bool anyones)
{
    const Beside beside(name);
    const auto counts = [&](const struct stat& file) {
        return S_ISREG(file.st_mode) && (anyones || file.st_uid == ::geteuid());
    };
    struct stat target {};
    const bool hasTarget = folder.stat(name, target);
    struct stat kept;
    struct stat note;
    struct stat written;
    if (folder.stat(beside.kept, kept) && counts(kept)) {
        // Kept aside but never replaced: the target is as it was. Replaced by the run's file, or moved
        // aside for it: its earlier file comes back. A file the run never placed keeps what another put
        // under the target's name meanwhile.
        const bool placed = !folder.stat(beside.temporary, written);
        if (hasTarget && SameFile(kept, target))
            ::unlinkat(folder.fd(), native(beside.kept).constData(), 0);
        else if ((placed || !hasTarget) && kept.st_nlink == 1)
            folder.rename(beside.kept, name);
        else
            folder.remove(beside.kept);
    } else if (folder.stat(beside.noneKept, note) && counts(note) && note.st_nlink == 1) {
        // The file placed where there was none: a plain file of the note's maker.
        if (hasTarget && S_ISREG(target.st_mode) && target.st_nlink == 1 && target.st_uid == note.st_uid)
            folder.remove(name, &target);
    }
    for (const QString& left : {beside.temporary, beside.noneKept}) {
        struct stat found;
        if (folder.stat(left, found) && counts(found))
            folder.remove(left);
    }
}

// The notes of a placed file that stays: its earlier file kept aside and the note that there was none.
void keepLeft(const Folder& folder, const QString& name, bool anyones)
{
    const Beside beside(name);
    struct stat target {};
    const bool hasTarget = folder.stat(name, target);
    for (const QString& note : {beside.kept, beside.noneKept}) {
        struct stat found;
        if (!folder.stat(note, found) || !S_ISREG(found.st_mode) || (!anyones && found.st_uid != ::geteuid()))
            continue;
        if (hasTarget && SameFile(found, target))
            ::unlinkat(folder.fd(), native(note).constData(), 0);
        else
            folder.remove(note);
    }
}

// Runs `work` on what a killed run left for the target, unless a write of the target runs.
void onLeftovers(const Folder& folder, const QString& name, void (*work)(const Folder&, const QString&, bool))
{
    if (!folder.isOpen())
        return;
    const std::unique_ptr<FileLock> lock = lockOf(folder, name);
    const Hold hold = take(*lock);
    if (hold == Hold::Locked || hold == Hold::Unlocked)
        work(folder, name, hold == Hold::Locked);
}

mode_t modeOf(QFile::Permissions permissions)
{
    mode_t mode = 0;
    for (const auto& [permission, bit] : {std::pair{QFile::ReadOwner, S_IRUSR}, {QFile::WriteOwner, S_IWUSR},
                                          {QFile::ExeOwner, S_IXUSR}, {QFile::ReadGroup, S_IRGRP},
                                          {QFile::WriteGroup, S_IWGRP}, {QFile::ExeGroup, S_IXGRP},
                                          {QFile::ReadOther, S_IROTH}, {QFile::WriteOther, S_IWOTH},
                                          {QFile::ExeOther, S_IXOTH}})
        if (permissions & permission)
            mode |= bit;
    return mode;
}

// Renames within the folder without replacing anything; where the file system cannot tell, a plain
// rename (the names are this write's while it holds the target's lock).
bool renameNew(const Folder& folder, const QString& from, const QString& to)
{
    if (folder.rename(from, to, RENAME_NOREPLACE))
        return true;
    return errno == EINVAL && folder.rename(from, to);
}

} // namespace

namespace testing {

void SetSafeWriteMoment(std::function<void(const char*)> call)
{
    g_moment = std::move(call);
}

} // namespace testing

WriteInProgress::WriteInProgress(const QString& target)
    : Error(PathFileAccessError,
            QStringLiteral("'%1' is being written at this moment, by this program or another one (the same file "
                           "saved twice, by you or by another user). Wait until it is written, and try again.")
                .arg(target))
{
}

SafeWrite::SafeWrite(const QString& target) : SafeWrite(Folder::holding(target), QFileInfo(target).fileName()) {}

SafeWrite::SafeWrite(const Folder& folder, const QString& name)
    : m_folder(folder.duplicate()), m_name(name), m_target(folder.filePath(name))
{
    const Beside beside(name);
    m_temporary = folder.filePath(beside.temporary);
    if (!m_folder.isOpen()) {
        if (m_folder.error() == ENOENT || m_folder.error() == ENOTDIR)
            throw runtime::Error(runtime::Error::PathNotFound);
        WriteFailed(m_folder.error());
    }
    requirePlainTarget();
    m_lock = lockOf(m_folder, name);
    const Hold hold = take(*m_lock);
    if (hold == Hold::Busy)
        throw WriteInProgress(m_target);
    if (hold == Hold::Refused)
        raiseRefusal(*m_lock, m_folder, name);
    if (hold == Hold::Unlocked)
        m_lock.reset();
    undoLeft(m_folder, name, hold == Hold::Locked);
    requirePlainTarget();
    // What is left at the write's names could not be removed. While the write holds the target, a plain
    // file there is a killed run's, whoever made it (where the folder lets only its maker remove it);
    // anything else is in the way.
    for (const QString& used : {beside.temporary, beside.kept, beside.noneKept}) {
        struct stat found;
        if (!m_folder.stat(used, found))
            continue;
        if (hold == Hold::Locked && S_ISREG(found.st_mode) && found.st_nlink == 1)
            throw runtime::Error(runtime::Error::PathFileAccessError,
                                 killedRunLeftText(m_folder.filePath(used), m_target, found, used == beside.kept));
        throw InTheWay(m_folder.filePath(used));
    }
}

void SafeWrite::requirePlainTarget() const
{
    // Only a plain file is put aside and replaced: never what a link put there leads to.
    struct stat target;
    if (!m_folder.stat(m_name, target))
        return;
    if (!S_ISREG(target.st_mode))
        throw InTheWay(m_target);
    // In a folder with the sticky bit only the owner of a file, or of the folder, may put another in
    // its place.
    if (const std::optional<OnlyOwnersRemove> owners = OnlyOwnersMayRemove(m_target, target))
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("'%1' belongs to the user %2, and you may not put another file in its "
                                            "place. %3, or write another file.")
                                 .arg(m_target, UserName(target.st_uid), OnlyOwnersRemoveText(*owners)));
}

void SafeWrite::undoKilledRun(const QString& target)
{
    undoKilledRun(Folder::holding(target), QFileInfo(target).fileName());
}

void SafeWrite::undoKilledRun(const Folder& folder, const QString& name)
{
    onLeftovers(folder, name, undoLeft);
}

void SafeWrite::keepKilledRun(const QString& target)
{
    keepKilledRun(Folder::holding(target), QFileInfo(target).fileName());
}

void SafeWrite::keepKilledRun(const Folder& folder, const QString& name)
{
    // Only the notes of a placed file: a file under its own name that a killed run wrote is removed by the
    // next write of the target.
    onLeftovers(folder, name, keepLeft);
}

SafeWrite::~SafeWrite()
{
    if (!m_committed)
        restore();
    m_lock.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

int SafeWrite::create()
{
    if (m_fd >= 0)
        return m_fd;
    const QString name = Beside(m_name).temporary;
    constexpr int flags = O_RDWR | O_CREAT | O_EXCL;
    struct stat made;
    int fd = m_folder.open(name, flags, 0666, &made);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        throw NoNewFiles(m_folder.path());
    if (fd < 0)
        fd = m_folder.openOrRaise(name, flags, 0666, &made);
    // Made as any new file of the process (its umask, the folder's default rights), which a new target
    // takes; the user's alone until it is placed.
    m_newFileMode = made.st_mode & 0777;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        m_folder.remove(name, &made);
        ::close(fd);
        WriteFailed(error);
    }
    m_fd = fd;
    return m_fd;
}

bool SafeWrite::createFromTarget()
{
    const int out = create();
    const int in = m_folder.open(m_name, O_RDONLY);
    if (in < 0 && errno == ENOENT)
        return false;
    const int source = in >= 0 ? in : m_folder.openOrRaise(m_name, O_RDONLY);
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{source};
    CopyContents(source, out);
    return true;
}

void SafeWrite::adopt(const QString& name)
{
    if (m_fd >= 0)
        throw std::logic_error("SafeWrite::adopt after create");
    struct stat made;
    const int fd = m_folder.openOrRaise(name, O_RDONLY, 0, &made);
    if (made.st_uid != ::geteuid()) {
        ::close(fd);
        throw InTheWay(m_folder.filePath(name));
    }
    if (!renameNew(m_folder, name, Beside(m_name).temporary)) {
        const int error = errno;
        ::close(fd);
        if (error == EEXIST)
            throw InTheWay(m_temporary);
        WriteFailed(error);
    }
    m_fd = fd;
    m_newFileMode = made.st_mode & 0777;
}

void SafeWrite::place()
{
    struct stat found;
    if (isWorkFile(m_target))
        placeWith(S_IRUSR | S_IWUSR);
    else if (m_keepPermissions && m_fd >= 0 && ::fstat(m_fd, &found) == 0)
        placeWith(found.st_mode & 0777);
    else if (m_folder.stat(m_name, found))
        placeWith(found.st_mode & 0777);
    else
        placeWith(m_newFileMode);
}

void SafeWrite::place(QFile::Permissions permissions)
{
    placeWith(modeOf(permissions));
}

void SafeWrite::placeWith(mode_t mode)
{
    if (m_placed)
        return;
    const Beside beside(m_name);
    // The file written, as the plain file of one name that this write made, or else a plain file of this
    // user's own, under its name: never what another user put there in its place.
    struct stat written;
    const bool made = m_fd >= 0;
    if (!made)
        m_fd = m_folder.openOrRaise(beside.temporary, O_RDONLY, 0, &written);
    else if (::fstat(m_fd, &written) != 0)
        WriteFailed(errno);
    struct stat named;
    if (!m_folder.stat(beside.temporary, named) || !SameFile(named, written) ||
        !(made ? S_ISREG(named.st_mode) && named.st_nlink == 1 : OwnPlainFile(named)))
        throw InTheWay(m_temporary);
    if (::fsync(m_fd) != 0)
        WriteFailed(errno);
    if (::fchmod(m_fd, mode) != 0)
        WriteFailed(errno);
    requirePlainTarget();
    struct stat earlier;
    if (m_folder.stat(m_name, earlier)) {
        // A second name for the target's file while the new one takes its place: a hard link where the file
        // system gives one; else the file itself moves aside for the moment the new one takes its name.
        if (::linkat(m_folder.fd(), native(m_name).constData(), m_folder.fd(), native(beside.kept).constData(), 0) !=
            0) {
            const int error = errno;
            if (error == EEXIST)
                throw InTheWay(m_folder.filePath(beside.kept));
            if (error == ENOSPC || error == EDQUOT || !renameNew(m_folder, m_name, beside.kept))
                WriteFailed(error == ENOSPC || error == EDQUOT ? error : errno);
        }
        m_keptAside = m_folder.stat(beside.kept, m_keptFile);
    } else {
        ::close(m_folder.openOrRaise(beside.noneKept, O_WRONLY | O_CREAT | O_EXCL, 0600));
        m_noted = true;
    }
    stepIn("kept aside");
    if (!m_folder.rename(beside.temporary, m_name))
        WriteFailed(errno); // the destructor gives the target back
    m_placed = true;
    stepIn("placed");
    m_folder.flush(m_fd);
}

void SafeWrite::commit()
{
    place();
    const Beside beside(m_name);
    struct stat placed;
    struct stat named;
    const bool stayed = ::fstat(m_fd, &placed) == 0 && m_folder.stat(m_name, named) && SameFile(placed, named);
    if (m_keptAside)
        m_folder.remove(beside.kept, &m_keptFile);
    else if (m_noted)
        m_folder.remove(beside.noneKept);
    m_committed = true;
    stepIn("notes removed");
    m_lock.reset();
    if (!stayed)
        throw runtime::Error(runtime::Error::PathFileAccessError,
                             QStringLiteral("'%1' no longer holds the file written: another program replaced or "
                                            "removed it meanwhile. Write it again.")
                                 .arg(m_target));
}

void SafeWrite::restore() noexcept
{
    const Beside beside(m_name);
    struct stat written {};
    const bool open = m_fd >= 0 && ::fstat(m_fd, &written) == 0;
    struct stat named {};
    const bool hasTarget = m_folder.stat(m_name, named);
    const bool placedThere = m_placed && open && hasTarget && SameFile(named, written);
    if (m_keptAside) {
        // Never replaced, or replaced by this write's file, or moved aside for it: the earlier file comes
        // back. Replaced by something else meanwhile: that stays.
        if (hasTarget && SameFile(named, m_keptFile))
            m_folder.remove(beside.kept, &m_keptFile);
        else if (placedThere || !hasTarget)
            m_folder.rename(beside.kept, m_name);
        else
            m_folder.remove(beside.kept, &m_keptFile);
    } else if (m_noted) {
        if (placedThere)
            m_folder.remove(m_name, &written);
        m_folder.remove(beside.noneKept);
    }
    m_placed = false;
    if (open)
        m_folder.remove(beside.temporary, &written);
    try {
        m_folder.flush(m_fd);
    } catch (const runtime::Error&) { // the folder's entries then reach the disk with its next flush
    }
}

} // namespace quorvel::sys
