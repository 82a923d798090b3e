#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace quorvel {

namespace db {
class Database;
}

// The work file the compaction writes in the database's folder.
inline constexpr const char* kCompactWorkFile = "Temp.mdb";

// Compacts a database file in place: writes a compacted copy into the work file "Temp.mdb" beside it
// (an earlier work file there is removed first, a partial one when the copy fails), flushes it to the
// disk and puts the copy in the file's place with one rename, so the file is at no moment missing.
//
// Only a file that no other connection has open, of this program or another, is replaced: the
// compaction holds it alone from the copy to the rename (db::Database::takeAlone), and a connection
// opened meanwhile waits for the compacted file. Refused with runtime error 75 while another has it
// open; 3051 for a read-only file.
class Compaction {
public:
    explicit Compaction(const QString& path);
    ~Compaction();
    Compaction(const Compaction&) = delete;
    Compaction& operator=(const Compaction&) = delete;

    // Writes the compacted copy, from source (the file's open connection, which goes on with the
    // compacted file after finish()) or from a connection of its own.
    void compact(const std::shared_ptr<db::Database>& source = nullptr);
    // Puts the copy in the file's place; the source goes on with it.
    void finish();

private:
    // The work file and its journal.
    QStringList workFiles() const;

    QString m_path;
    QString m_work;
    std::shared_ptr<db::Database> m_source;
};

// Tools > Compact and repair database on the chosen file, with the command's messages. When the
// file is the session's open database, the session goes on with the compacted file on the same
// database object, so that every window goes on with it; a failure leaves the session with the file
// it had.
void CompactDatabaseFile(const QString& path);

} // namespace quorvel
