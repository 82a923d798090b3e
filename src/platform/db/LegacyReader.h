#pragma once

#include <QString>

struct sqlite3;

namespace quorvel::db {

// Which kind of file a header announces.
enum class FileKind { Native, Jet3, Jet4, Unknown };
FileKind fileKindOf(const QByteArray& header);

// Copies every user table of the Jet file at path, with its rows, into target (an empty database).
// Raises the engine error for a file that cannot be read.
void readJetFile(const QString& path, sqlite3* target);

} // namespace quorvel::db
