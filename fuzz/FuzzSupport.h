#pragma once

// Shared by the fuzz targets: a scratch file for readers that take a path, silence, and the way a
// target reports what it found.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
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

// A run that broke what the target checks: said on the error output, then ended as a crash is, so
// that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace quorvel::fuzz
