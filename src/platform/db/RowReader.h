#pragma once

#include <QString>
#include "platform/db/Values.h"

#include <QVariant>
#include <vector>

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
class RowReader {
public:
    RowReader(Database& database, const QString& sql, const QVariantList& params = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row; false after the last.
    bool next();

    bool isNull(int column) const;
    qint64 integer(int column) const; // 0 for Null
    double number(int column) const;  // 0 for Null
    QString text(int column) const;   // the null string for Null
    // The value as a recordset gives it (typed after the column's declared type), Null distinct from "".
    QVariant value(int column) const;
    int columnCount() const;

private:
    Database& m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    // How value() reads each column, after its declared type (fixed for the statement).
    std::vector<ColumnKind> m_kinds;
};

} // namespace quorvel::db
