/*
 * Builds one complete installation in a static temporary folder on first use, then copies its
 * files into the folder of each TestDatabase, so a test can change its own files without altering
 * what the next one starts from.
 */
#include "support/TestDatabase.h"

#include "app/SupDrawTemplate.h"
#include "platform/db/Database.h"
#include "schema/Installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace quorvel::test {

namespace {

// The files of a fresh installation are made once per test program and copied for each test.
QString PrototypeFolder()
{
    static QTemporaryDir dir;
    // Initialising a static runs this once; if it throws, the variable stays uninitialised and the
    // next call tries again in the same folder.
    static const bool made = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the test installation");
        QList<DataFile> files = SchemaDataFiles();
        files.append({QString::fromLatin1(kFormTemplateName), [](const QString& path) {
                          QString error;
                          if (!WriteFormTemplate(path, &error))
                              throw std::runtime_error(error.toStdString());
                      }});
        MakeMissingDataFiles(dir.path(), files);
        return true;
    }();
    (void)made;
    return dir.path();
}

} // namespace

TestDatabase::TestDatabase()
{
    const QDir prototype(PrototypeFolder());
    for (const QString& name : prototype.entryList(QDir::Files)) {
        const QString target = filePath(name);
        if (!QFile::copy(prototype.filePath(name), target))
            throw std::runtime_error("cannot copy the test installation's files");
        // QFile::copy carries the source's permissions over, so a read-only prototype file would
        // give a read-only copy; the owner's write bit is added to the others.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
}

QString TestDatabase::path() const
{
    return filePath(InstalledDatabaseFileName());
}

std::shared_ptr<db::Database> TestDatabase::open() const
{
    return db::Database::open(path());
}

} // namespace quorvel::test
