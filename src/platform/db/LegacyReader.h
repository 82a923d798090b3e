#pragma once

#include "platform/sys/FileStamp.h"

#include <QString>

struct sqlite3;

namespace quorvel::db {

// Which kind of file a header announces.
enum class FileKind { Native, Jet3, Jet4, Unknown };
FileKind fileKindOf(const QByteArray& header);

// What a reading of a Jet file read: the file's stamp, taken before the reading and found the same after
// it; whether that stamp vouches for the file (taken once the step of the file's times was over, so that
// any later write changes it: sys::FileStamp); whether the file is a Jet 3 file; the digest of the bytes
// read (sys::ContentDigest, taken within the reading), by which a file is known to be the one read
// whatever was done to its stamp since.
struct JetReading {
    sys::FileStamp stamp;
    bool vouched = false;
    bool jet3 = false;
    QByteArray digest;
};

// What a reading does where the file's times are too recent for its stamp to vouch for it: notes it (the
// stamp does not vouch, and what was read is to be read again before it is kept anywhere), or waits for
// their step to pass, as long as that is a few seconds at most, and reads then.
enum class DoubtfulTimes { Note, WaitOut };

// Copies every user table of the Jet file at path, with its rows, into target (an empty database):
// every value whole and as its column's type keeps it; a table whose name begins with "sqlite_" (which
// SQLite keeps for itself) is read and left out. The file is opened once, and all of it is read through
// that descriptor (the library that reads the tables' definitions too), so that what a name leads to
// meanwhile is not read; a file that changes while it is read is read again, and refused after three
// readings (3045), and so is one that fails as damaged under a stamp too recent to show a write (read
// again once the step of its times is over). A file that cannot be read whole (cut short, a page, value or table definition that
// does not hold together, rows other than its tables count) is refused as damaged (3049, naming the
// file), target then left as it was; a file that cannot be opened raises 3051, something other than a
// plain file 3343; a Jet 3 file whose text is in a code page the program cannot read 3343, naming the
// file and the code page.
JetReading readJetFile(const QString& path, sqlite3* target, DoubtfulTimes doubtful);

} // namespace quorvel::db
