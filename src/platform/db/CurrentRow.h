#pragma once

#include "platform/db/Values.h"

#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace quorvel::db {

// The columns of the row a statement stands on, each by its position and as the type the caller asks
// for: what RowReader and Statement read.
class CurrentRow {
public:
    bool isNull(int column) const;
    qint64 integer(int column) const; // 0 for Null
    double number(int column) const;  // 0 for Null
    QString text(int column) const;   // the null string for Null
    // The value as a recordset gives it (typed after the column's declared type), Null distinct from "".
    QVariant value(int column) const;
    int columnCount() const;

protected:
    CurrentRow() = default;
    ~CurrentRow() = default;
    // The statement whose rows are read; how value() reads each column, after its declared type.
    void readFrom(sqlite3_stmt* stmt);

    sqlite3_stmt* m_stmt = nullptr;

private:
    std::vector<ColumnKind> m_kinds;
};

} // namespace quorvel::db
