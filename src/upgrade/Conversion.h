#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quorvel {

class LegacySource;

// What the open procedure asks of the session's database: a native file is upgraded (1, or 3 when the
// upgrade failed); a legacy Jet file is offered the conversion: 2 converted in place (reopen it), 3
// declined, 0 aborted (the old file untouched and open again).
int CheckAccess97Conversion();

// The work file a conversion of the database fills: beside the file that the path leads to, under a
// name of that file's own (its log then lies beside it, the file's name with ".log" appended), so that
// conversions of two databases in one folder never meet, and only a conversion that holds the
// database alone writes or removes it.
QString ConversionWorkFile(const QString& database);

// Where a conversion in place keeps the old file of the database at path: the file the path leads to,
// its name with "_old" appended.
QString ConversionOldFile(const QString& path);

// Converts the database file at path in place, holding it alone: the template database of its folder
// is copied to the work file, `convert` fills it (false with the message of its failure; `read` given
// the digest of the old file's bytes the rows came from, sys::ContentDigest, where it read them), the
// old file is set aside as ConversionOldFile (read-only where this user may make it so) and the
// converted file, with the old one's permissions and group, is renamed over it (through a symbolic link,
// over the file the link leads to). The file set aside is the very file that was read, never a copy:
// a second name of it (or, where the file system gives none, the file moved), which still holds the
// bytes read (the digest reported, else that of the file when the conversion began); a file written
// meanwhile is refused (3045) and stays at its name. What another program writes to the old file after
// that stays in it. Refused before anything is written for a file that cannot be replaced so
// (sys::RequireReplaceable). 2 when converted; 0 when aborted, the old file then left as it was and,
// when the session's database had been closed, opened again: the file is let go before the failure is
// shown.
int ConvertInPlace(const QString& path,
                   const std::function<bool(const QString& temporary, QString& failure, QByteArray& read)>& convert);

// Copies the rows of the program's tables from the session's database (a legacy file through a
// scratch copy) into the database at target, which holds the template; the log is written beside
// target. False when an error stopped it: logged, and reported to the user, or, given `failure`, put
// there for the caller to show. Given `read`, the digest of the legacy file's bytes that the rows came
// from goes there (nothing for a native database).
bool ConvertDatabase(const QString& target, QString* failure = nullptr, QByteArray* read = nullptr);

// The same from any source.
bool ConvertFrom(LegacySource& source, const QString& target, QString* failure = nullptr);

// The conversion log of a target: its path without extension, ".log" appended.
QString ConversionLogPath(const QString& target);

} // namespace quorvel
