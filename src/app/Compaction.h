#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include <sys/stat.h>

namespace quorvel {

namespace db {
class Database;
}
namespace sys {
class Folder;
}

// The work file a compaction of the database writes: beside the file that the path leads to, under a
// name of that file's own, so that compactions of two databases in one folder never meet, and only a
// compaction that holds the database alone writes or removes it.
QString CompactionWorkFile(const QString& database);

// Compacts a database file in place: writes a compacted copy into the work file beside it (one that a
// run killed before left there is removed first, a partial one when the copy fails), gives it the
// database file's permissions and group, flushes it to the disk and puts the copy in the file's place
// with one rename, so the file is at no moment missing. Through a symbolic link, the file it leads to
// is compacted and the link still leads to it.
//
// Only a file that no other connection has open, of this program or another, is replaced: the
// compaction holds it alone from the copy to the rename (db::Database::takeAlone), and a connection
// opened meanwhile waits for the compacted file. Refused with runtime error 75 while another has it
// open, or while a database that bears the work file's name is open; 3051 for a read-only file;
// sys::NotReplaceable, before anything is written, for a file with another hard link or whose group the
// compacted file could not get.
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
    // Puts the copy, at the work file's name in the folder, in the place of the file compacted.
    void putInPlace(const sys::Folder& folder, const QString& work) const;
    // The work file and its journal.
    QStringList workFiles() const;
    void removeWorkFiles() const;

    QString m_path;
    QString m_work;
    std::unique_ptr<sys::Folder> m_folder; // the database's folder, from the copy on
    int m_workFd = -1; // the work file made, which the copy goes into
    struct stat m_compacted {}; // the file compacted, which only the copy takes the place of
    std::shared_ptr<db::Database> m_source;
};

// Tools > Compact and repair database on the chosen file, with the command's messages. When the
// file is the session's open database, under whatever name it is picked, the session goes on with the
// compacted file on the same database object, so that every window goes on with it; a failure before
// the rename leaves the session with the file it had. Where the compacted file cannot be opened again
// after the rename (another program holds it alone for longer than the wait), the database object stays
// closed and every use of it, the message of this command first, says to start the program again.
void CompactDatabaseFile(const QString& path);

} // namespace quorvel
