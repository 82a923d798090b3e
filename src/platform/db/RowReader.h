#pragma once

#include "platform/db/CurrentRow.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace quorvel::db {

class Database;

// Reads the rows of a query one after the other, each column by its position and as the type the
// caller asks for: no snapshot and no QVariant per field, for reading many rows of which a few
// columns are used. Raises db::Error as openRecordset does.
//
//     for (RowReader rows(database, "SELECT SPIRID, SupplRef FROM SPIR WHERE ProjectCode = ?", {code});
//          rows.next();)
//         add(rows.integer(0), rows.text(1));
class RowReader : public CurrentRow {
public:
    RowReader(Database& database, const QString& sql, const QVariantList& params = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row; false after the last.
    bool next();

private:
    Database& m_db;
    int m_generation = 0; // the opening of the database the reader was prepared under
    QString m_sql;
};

} // namespace quorvel::db
