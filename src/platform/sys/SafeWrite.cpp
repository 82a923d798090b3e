#include "platform/sys/SafeWrite.h"

#include "platform/runtime/Error.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/WorkFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>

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

} // namespace

SafeWrite::SafeWrite(const QString& target)
{
    const QFileInfo info(target);
    m_target = info.absoluteFilePath();
    m_temporary = hiddenBeside(info, QLatin1StringView(".part"));
    m_kept = hiddenBeside(info, QLatin1StringView(".keep"));
    // What a killed run left: a file being written, or the file it was replacing.
    for (const QString& leftover : {m_temporary, m_kept})
        if (present(leftover))
            QFile::remove(leftover);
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
        place(QFile::permissions(m_target));
    else
        place(QFile::permissions(m_temporary));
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
    if (std::rename(native(m_temporary).constData(), native(m_target).constData()) != 0) {
        const int error = errno;
        if (m_hadTarget)
            ::unlink(native(m_kept).constData());
        WriteFailed(error);
    }
    m_placed = true;
    FlushToDisk(QFileInfo(m_target).absolutePath());
}

void SafeWrite::commit()
{
    place();
    if (m_hadTarget)
        ::unlink(native(m_kept).constData());
    m_committed = true;
}

void SafeWrite::restore() noexcept
{
    if (m_placed) {
        if (m_hadTarget)
            std::rename(native(m_kept).constData(), native(m_target).constData());
        else
            ::unlink(native(m_target).constData());
        m_placed = false;
    }
    ::unlink(native(m_temporary).constData());
    try {
        FlushToDisk(QFileInfo(m_target).absolutePath());
    } catch (const runtime::Error&) { // the folder's entries then reach the disk with its next flush
    }
}

} // namespace quorvel::sys
