#pragma once

#include <QString>

#include <functional>

namespace quorvel {

class LegacySource;

// What the open procedure asks of the session's database: a native file is upgraded (1, or 3 when the
// upgrade failed); a legacy Jet file is offered the conversion: 2 converted in place (reopen it), 3
// declined, 0 aborted (the old file untouched and open again).
int CheckAccess97Conversion();

// Converts the database file at path in place: the template database of its folder is copied to
// "TemporaryDB.MDB", `convert` fills it, the old file is kept as path + "_old" (read-only) and the
// converted file is renamed over path. 2 when converted; 0 when aborted (reported), the old file then
// left as it was and, when the session's database had been closed, opened again.
int ConvertInPlace(const QString& path, const std::function<bool(const QString& temporary)>& convert);

// Copies the rows of the program's tables from the session's database (a legacy file through a
// scratch copy) into the database at target, which holds the template; the log is written beside
// target. False when an error stopped it (reported to the user and logged).
bool ConvertDatabase(const QString& target);

// The same from any source.
bool ConvertFrom(LegacySource& source, const QString& target);

// The conversion log of a target: its path without extension, ".log" appended.
QString ConversionLogPath(const QString& target);

} // namespace quorvel
