#pragma once

#include "support/TempFolder.h"

#include <QString>
#include <memory>

namespace quorvel::db {
class Database;
}

namespace quorvel::test {

// A temporary installation for the length of a test: a TempFolder (settings store and work folder
// inside it) holding a fresh database of the current schema ("Quorvel.mdb", with its seed rows), the
// workgroup file, the template database and the form template ("SupDraw.xlt"), as an installation
// has them beside each other.
//
//     TestDatabase installation;
//     auto db = installation.open();
class TestDatabase {
public:
    TestDatabase();

    // The folder, without a trailing "/".
    QString folder() const { return m_folder.path(); }
    // The database file.
    QString path() const;
    // folder() + "/" + name.
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    // Opens the database (a connection of its own on each call).
    std::shared_ptr<db::Database> open() const;

private:
    TempFolder m_folder;
};

// A test fixture with a TestDatabase.
class TestDatabaseTest : public ::testing::Test {
protected:
    TestDatabase installation;
};

} // namespace quorvel::test
