#pragma once
// What a database file stores, table by table, so that two sides of a benchmark can be shown to store
// the same rows: every table's rows with all their columns, in the order of their values (so that the
// order in which rows were added does not count, their ids do), as a SHA-256 and a row count.

#include "BareSql.h"

#include <QCryptographicHash>
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

struct TableRows {
    sqlite3_int64 rows = 0;
    QByteArray hash;
    bool operator==(const TableRows&) const = default;
};
using StoredTables = std::map<std::string, TableRows>;

namespace stored {

// The statement that reads every row of the table in a stable order: by each column's bytes in turn.
inline std::string orderedRows(sqlite3* db, const std::string& table)
{
    const std::string all = "SELECT * FROM \"" + table + "\"";
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, (all + " LIMIT 0").c_str(), -1, &stmt, nullptr), table);
    std::string order;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        order += std::string(order.empty() ? " ORDER BY " : ", ") + "\"" + sqlite3_column_name(stmt, i) +
                 "\" COLLATE BINARY";
    sqlite3_finalize(stmt);
    return all + order;
}

// Each row's values with their types, one text a row (for the report of a difference).
template <class Row>
void readRows(sqlite3* db, const std::string& table, Row row)
{
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = orderedRows(db, table);
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), sql);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QByteArray bytes;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const int type = sqlite3_column_type(stmt, i);
            bytes += char('0' + type);
            if (type == SQLITE_INTEGER)
                bytes += QByteArray::number(sqlite3_column_int64(stmt, i));
            else if (type == SQLITE_FLOAT)
                bytes += QByteArray::number(sqlite3_column_double(stmt, i), 'g', 17);
            else if (type != SQLITE_NULL) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                const int size = sqlite3_column_bytes(stmt, i);
                bytes += QByteArray::number(size) + ':' + QByteArray(data, size);
            }
            bytes += '|';
        }
        row(bytes);
    }
    sqlite3_finalize(stmt);
    Check(db, rc, sql);
}

inline std::vector<std::string> tables(sqlite3* db)
{
    std::vector<std::string> names;
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name";
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    Check(db, rc, sql);
    return names;
}

} // namespace stored

// The rows of every table of the file (sqlite_sequence included).
inline StoredTables ReadStoredTables(const QString& path)
{
    const Connection db = Open(path.toStdString(), SQLITE_OPEN_READONLY);
    StoredTables result;
    for (const std::string& table : stored::tables(db.get())) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TableRows& rows = result[table];
        stored::readRows(db.get(), table, [&](const QByteArray& row) {
            hash.addData(row);
            hash.addData("\n");
            ++rows.rows;
        });
        rows.hash = hash.result();
    }
    return result;
}

// The tables whose rows differ between the two, each with its row counts and the first row that
// differs on either side; empty when both store the same rows.
inline QString StoredDifference(const QString& pathA, const StoredTables& a, const QString& pathB,
                                const StoredTables& b)
{
    QString difference;
    std::map<std::string, bool> names;
    for (const auto& [name, rows] : a)
        names[name] = true;
    for (const auto& [name, rows] : b)
        names[name] = true;
    for (const auto& [name, unused] : names) {
        const auto inA = a.find(name), inB = b.find(name);
        if (inA != a.end() && inB != b.end() && inA->second == inB->second)
            continue;
        difference += QString::fromStdString(name) + QStringLiteral(" (%1 / %2 rows)")
                                                         .arg(inA == a.end() ? -1 : inA->second.rows)
                                                         .arg(inB == b.end() ? -1 : inB->second.rows);
        if (inA != a.end() && inB != b.end()) {
            std::vector<QByteArray> rowsA, rowsB;
            const Connection dbA = Open(pathA.toStdString(), SQLITE_OPEN_READONLY);
            const Connection dbB = Open(pathB.toStdString(), SQLITE_OPEN_READONLY);
            stored::readRows(dbA.get(), name, [&](const QByteArray& row) { rowsA.push_back(row); });
            stored::readRows(dbB.get(), name, [&](const QByteArray& row) { rowsB.push_back(row); });
            size_t i = 0;
            while (i < rowsA.size() && i < rowsB.size() && rowsA[i] == rowsB[i])
                ++i;
            difference += QStringLiteral(", row %1: %2 / %3")
                              .arg(i)
                              .arg(QString::fromUtf8(i < rowsA.size() ? rowsA[i] : "none"),
                                   QString::fromUtf8(i < rowsB.size() ? rowsB[i] : "none"));
        }
        difference += QStringLiteral("; ");
    }
    return difference;
}

} // namespace quorvel::bench
