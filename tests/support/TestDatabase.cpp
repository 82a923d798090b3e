#include "support/TestDatabase.h"

#include "platform/db/Database.h"
#include "schema/Installation.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace quorvel::test
{

namespace
{

// The files of a fresh installation are made once per test program and copied for each test.
const QString& PrototypeFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the test installation");
        MakeMissingDataFiles(dir.path());
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

} // namespace

TestDatabase::TestDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test installation");
    const QDir prototype(PrototypeFolder());
    for (const QString& name : prototype.entryList(QDir::Files)) {
        const QString target = filePath(name);
        if (!QFile::copy(prototype.filePath(name), target))
            throw std::runtime_error("cannot copy the test installation's files");
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
}

TestDatabase::~TestDatabase() = default;

QString TestDatabase::folder() const
{
    return m_dir.path();
}

QString TestDatabase::path() const
{
    return filePath(InstalledDatabaseFileName());
}

QString TestDatabase::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

std::shared_ptr<db::Database> TestDatabase::open() const
{
    return db::Database::open(path());
}

} // namespace quorvel::test
