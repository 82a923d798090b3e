#pragma once

#include <QString>

namespace quorvel::test {

// Makes at path (replacing a file there) a database at an older schema version: the current
// declaration without what the upgrade's steps after that version add (columns, tables, widths and
// indexes as they stood before), with the seed rows that fit it. DEFAULTS has one row holding the
// version; Defaults_dbVersion exists (holding it too) from version 8 on.
void CreateOldDatabase(const QString& path, int version);

} // namespace quorvel::test
