#pragma once

#include "platform/db/CurrentRow.h"

#include <QString>
#include <QVariant>
#include <limits>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace quorvel::db {

class Database;

// One statement prepared once and run again and again with other values: for the statements of a
// long loop, such as an import's lines, where finding the statement by its text, binding through a
// list of variants and reading rows into a recordset would cost more than the engine's own work.
// Values are bound by position (1 to n), each by its own type as Database::execute binds it; every
// placeholder is bound again before each run, and a run with one left unbound raises 3061 as a list
// of too few values does. Each run is refused with 3188 while a statement of the connection waits
// for another connection's lock (LockWait.h), tells the observer when a wait of it ends, and raises
// the db::Error that Database::execute raises for the same failure. The statement keeps its database
// alive; after the database is closed a run raises 3420.
//
//     db::Statement find(database, QStringLiteral("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ?"));
//     for (...)
//         if (!find.bind(1, equipId).exists())
//             add.bind(1, equipId).bind(2, serial).execute();
class Statement : public CurrentRow {
public:
    // Prepares the text (one statement); raises the engine's error for a text it refuses.
    Statement(Database& database, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& text);
    Statement& bind(int index, int value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, double value);
    // A variant binds as Database::execute binds it: Null, Yes/No as -1 or 0, a date as its text.
    Statement& bind(int index, const QVariant& value);
    Statement& bindNull(int index);
    // A Yes/No is bound as a variant (-1 or 0), never as the whole number 1.
    Statement& bind(int index, bool) = delete;

    // Runs the statement to its end; the rows it changed (also Database::recordsAffected()).
    int execute();
    // Runs a query: true when it gives a row, which `read` reads through the column functions
    // (CurrentRow) before the statement is reset.
    template <class Read>
    bool first(Read&& read)
    {
        const Run run{*this};
        if (!start())
            return false;
        read(static_cast<const Statement&>(*this));
        return true;
    }
    // True when the query gives a row.
    bool exists();
    // The rows the query gives, at most `limit`.
    int count(int limit = std::numeric_limits<int>::max());

    const QString& sql() const { return m_sql; }

private:
    // A run's scope: the statement is reset when it ends, however it ends.
    struct Run {
        Statement& statement;
        ~Run() { statement.reset(); }
    };
    // Checks the connection and the bound values, then steps once: true with a row, false at the end.
    bool start();
    // Steps once more: true with a row.
    bool step();
    [[noreturn]] void failed();
    void reset();
    Statement& bound(int index, int rc);

    std::shared_ptr<Database> m_db;
    QString m_sql;
    bool m_changesRows = false;
    // The placeholders bound since the last run began, and how many are not.
    std::vector<char> m_isBound;
    int m_unbound = 0;
};

} // namespace quorvel::db
