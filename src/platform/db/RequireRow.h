#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace quorvel::db {

class Database;

// The row a store's read found. A read that found none raises 3021 (no current record), as reading a
// field of an empty recordset does: for handlers whose next step needs the row.
template <class Row>
Row requireRow(std::optional<Row> row)
{
    if (!row)
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    return std::move(*row);
}

// True when `table` holds a row for each of `keys` in its unique column `keyColumn`. A write asks it
// inside its transaction for the records it writes under: another program may have deleted them since
// the window showed them, and no reference in the schema refuses a row stored under a record that is
// gone. One query, however many keys.
bool rowsStored(Database& database, const QString& table, const QString& keyColumn, const QList<qint32>& keys);

// The same check for a write whose handler reports a missing record as an error: raises 3021 (no
// current record) when one is gone.
void requireRows(Database& database, const QString& table, const QString& keyColumn, const QList<qint32>& keys);

} // namespace quorvel::db
