#pragma once

#include <QString>

struct sqlite3;

namespace quorvel::db {

// Which kind of file a header announces.
enum class FileKind { Native, Jet3, Jet4, Unknown };
FileKind fileKindOf(const QByteArray& header);

// Copies every user table of the Jet file at path, with its rows, into target (an empty database):
// every value whole and as its column's type keeps it; a table whose name begins with "sqlite_" (which
// SQLite keeps for itself) is read and left out. A file that cannot be read whole (cut short, a
// page or value that does not hold together, rows other than its tables count) is refused as damaged
// (3049, naming the file), target then left as it was; a file that cannot be opened raises 3051; a Jet 3
// file whose text is in a code page the program cannot read 3343, naming the file and the code page.
void readJetFile(const QString& path, sqlite3* target);

} // namespace quorvel::db
