#pragma once

// Shared by the fuzz targets: a scratch file for readers that take a path, and silence.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace quorvel::fuzz {

// Writes the input to a file of one scratch folder per process (on /dev/shm when there is one)
// and returns its path; the name's extension is the one given.
inline QString scratchFile(const uint8_t* data, size_t size, const QString& extension)
{
    static QTemporaryDir dir(QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                            : QDir::tempPath())
                                 .filePath(QStringLiteral("quorvel-fuzz-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("input.") + extension);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

// Logging off, once.
inline void quiet()
{
    static const bool done = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)done;
}

} // namespace quorvel::fuzz
