#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

namespace db {
class Database;
}

// The work file the compaction writes in the database's folder.
inline constexpr const char* kCompactWorkFile = "Temp.mdb";

// Writes a compacted copy of the database file into the work file "Temp.mdb" beside it (an earlier
// work file there is removed first, a partial one when the copy fails), flushes it to the disk and
// puts the copy in the file's place with one rename, so the file is at no moment missing. source, when given, is the
// file's open connection to read the copy from; the caller closes it before the rename is done through finish(). Raises
// db::Error (3051 for a read-only file) or runtime::Error.
class Compaction {
public:
    explicit Compaction(const QString& path);

    // Writes the compacted copy, from source or from a connection of its own.
    void compact(db::Database* source = nullptr);
    // Puts the copy in the file's place.
    void finish();

private:
    // The work file and its journal.
    QStringList workFiles() const;

    QString m_path;
    QString m_work;
};

// Tools > Compact and repair database on the chosen file, with the command's messages. When the
// file is the session's open database, the session goes on with the compacted file; a failure
// leaves the session with the file it had.
void CompactDatabaseFile(const QString& path);

} // namespace quorvel
