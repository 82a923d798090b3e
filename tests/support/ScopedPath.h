#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quorvel::test {

// The program search path set for a scope, so that stand-ins for outside programs are found first.
class ScopedPath {
public:
    explicit ScopedPath(const QString& path) : m_previous(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(path)); }
    ~ScopedPath() { qputenv("PATH", m_previous); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    QByteArray m_previous;
};

} // namespace quorvel::test
