#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace quorvel::db
{
class Database;
}

namespace quorvel::test
{

// A temporary installation for the length of a test: a folder holding a fresh database of the
// current schema ("Quorvel.mdb", with its seed rows), the workgroup file and the template database,
// as an installation has them.
//
//     TestDatabase installation;
//     auto db = installation.open();
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The folder, without a trailing "/".
    QString folder() const;
    // The database file.
    QString path() const;
    // A file name in the folder.
    QString filePath(const QString& name) const;
    // Opens the database (a connection of its own on each call).
    std::shared_ptr<db::Database> open() const;

private:
    QTemporaryDir m_dir;
};

} // namespace quorvel::test
