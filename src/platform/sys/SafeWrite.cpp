#include "platform/sys/SafeWrite.h"

#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WorkFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include <unistd.h>

namespace quorvel::sys {

namespace {

QString hiddenBeside(const QFileInfo& target, QLatin1StringView suffix)
{
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + suffix;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A second name for the target's file while the new one takes its place: a hard link where the file
// system has them, else a copy.
void keepAside(const QString& target, const QString& kept)
{
    if (::link(native(target).constData(), native(kept).constData()) == 0)
        return;
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT || !QFile::copy(target, kept))
        WriteFailed(error);
}

// The names a write of a target uses beside it: the file being written, the target's earlier file while
// the placed one is not committed, and the note that the target held nothing before it.
struct Beside {
    explicit Beside(const QFileInfo& target)
        : temporary(hiddenBeside(target, QLatin1StringView(".part"))),
          kept(hiddenBeside(target, QLatin1StringView(".keep"))),
          noneKept(hiddenBeside(target, QLatin1StringView(".none")))
    {
    }
    QString temporary;
    QString kept;
    QString noneKept;
};

// An empty file whose name alone tells something.
void makeNote(const QString& path)
{
    QFile note(path);
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate))
        WriteFailed(errno);
}

void removeAll(std::initializer_list<QString> leftovers)
{
    for (const QString& leftover : leftovers)
        if (present(leftover))
            QFile::remove(leftover);
}

} // namespace

SafeWrite::SafeWrite(const QString& target)
{
    const QFileInfo info(target);
    const Beside beside(info);
    m_target = info.absoluteFilePath();
    m_temporary = beside.temporary;
    m_kept = beside.kept;
    m_noneKept = beside.noneKept;
    undoKilledRun(m_target);
}

void SafeWrite::undoKilledRun(const QString& target)
{
    const QFileInfo info(target);
    const Beside beside(info);
    // The file being written still under its own name: the run was killed before it placed it, and the
    // target is as it was. Otherwise a note beside the target tells that the run placed its file and
    // never committed it.
    if (!present(beside.temporary)) {
        if (present(beside.kept))
            std::rename(native(beside.kept).constData(), native(info.absoluteFilePath()).constData());
        else if (present(beside.noneKept))
            ::unlink(native(info.absoluteFilePath()).constData());
    }
    removeAll({beside.temporary, beside.kept, beside.noneKept});
}

void SafeWrite::keepKilledRun(const QString& target)
{
    // Only the notes of a placed file: a file under its own name may be one that another program is
    // writing, and the next write of the target removes one that a killed run left.
    const Beside beside{QFileInfo(target)};
    removeAll({beside.kept, beside.noneKept});
}

SafeWrite::~SafeWrite()
{
    if (!m_committed)
        restore();
}

void SafeWrite::place()
{
    if (isWorkFile(m_target))
        place(QFile::ReadOwner | QFile::WriteOwner);
    else if (present(m_target))
        place(StoredPermissions(m_target));
    else
        place(StoredPermissions(m_temporary));
}

void SafeWrite::place(QFile::Permissions permissions)
{
    if (m_placed)
        return;
    FlushToDisk(m_temporary);
    if (!QFile::setPermissions(m_temporary, permissions))
        WriteFailed(errno);
    m_hadTarget = present(m_target);
    if (m_hadTarget)
        keepAside(m_target, m_kept);
    else
        makeNote(m_noneKept);
    const QString& note = m_hadTarget ? m_kept : m_noneKept;
    if (std::rename(native(m_temporary).constData(), native(m_target).constData()) != 0) {
        const int error = errno;
        ::unlink(native(note).constData());
        WriteFailed(error);
    }
    m_placed = true;
    FlushToDisk(QFileInfo(m_target).absolutePath());
}

void SafeWrite::commit()
{
    place();
    ::unlink(native(m_hadTarget ? m_kept : m_noneKept).constData());
    m_committed = true;
}

void SafeWrite::restore() noexcept
{
    if (m_placed) {
        if (m_hadTarget) {
            std::rename(native(m_kept).constData(), native(m_target).constData());
        } else {
            ::unlink(native(m_target).constData());
            ::unlink(native(m_noneKept).constData());
        }
        m_placed = false;
    }
    ::unlink(native(m_temporary).constData());
    try {
        FlushToDisk(QFileInfo(m_target).absolutePath());
    } catch (const runtime::Error&) { // the folder's entries then reach the disk with its next flush
    }
}

} // namespace quorvel::sys
