#pragma once

// What a Database keeps beside its connection; shared by the layer's own units only.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace quorvel::db {

// The statement that begins a transaction of the connection.
QString BeginTransaction(const Database& db);
// Whether a statement changes rows (INSERT, UPDATE, DELETE, REPLACE), so that its count of changed
// rows means something.
bool IsDml(const QString& sql);

struct Database::Cache {
    QHash<QString, sqlite3_stmt*> statements;
    QSet<QString> refused;
    // How openRecordset runs a text: the statement it prepares and whether it reads rowids.
    QHash<QString, RecordsetPlan> plans;
    // The fields of a statement's rows, by statement (they go with it).
    QHash<sqlite3_stmt*, std::shared_ptr<const RecordsetShape>> shapes;

    // AutoNumbers taken by rows added one after the other inside a write transaction. `known` is the
    // table's highest number used or written to its sequence, valid while nothing but the adding
    // recordset ran on the connection; `pending` is a number taken since, not yet written to the
    // sequence: it is written before any other statement runs (handle()), so every statement sees
    // the sequence as if the number had been written when it was taken.
    struct Sequence {
        QString table;
        qint64 number = 0;
    };
    std::optional<Sequence> known;
    std::optional<Sequence> pending;
    // Writes the pending number to its table's sequence; the sequence never goes down.
    void writePending(sqlite3* db);

    // What the outermost transaction found when it began: the rows the connection had changed and the
    // schema's version. Unchanged at its commit, the transaction wrote nothing.
    qint64 changesAtBegin = 0;
    qint64 schemaAtBegin = 0;
};

} // namespace quorvel::db
