#pragma once

#include "platform/db/CurrentRow.h"

#include <QString>
#include <QVariant>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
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
// alive; after the database is closed, or opened again (Database::replaceFile), a run raises 3420.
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
    // A value or Null.
    template <class T>
    Statement& bind(int index, const std::optional<T>& value)
    {
        return value ? bind(index, *value) : bindNull(index);
    }
    // A Yes/No is bound as a variant (-1 or 0), never as the whole number 1.
    Statement& bind(int index, bool) = delete;
    // Binds the values to the placeholders 1 to n in their order.
    template <class... Values>
    Statement& bindAll(const Values&... values)
    {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    // Runs the statement to its end; the rows it changed (also Database::recordsAffected()).
    int execute();
    // Runs a query: what `read` makes of its first row, read through the column functions (CurrentRow)
    // before the statement is reset; none when the query gives no row.
    template <class Read>
    auto first(Read&& read) -> std::optional<std::invoke_result_t<Read&, const Statement&>>
    {
        std::optional<std::invoke_result_t<Read&, const Statement&>> made;
        rows([&](const Statement& row) { made.emplace(read(row)); }, 1);
        return made;
    }
    // Runs a query and hands each row it gives, at most `limit`, to `read`; the rows read.
    template <class Read>
    int rows(Read&& read, int limit = std::numeric_limits<int>::max())
    {
        const Run run{*this};
        int taken = 0;
        for (bool row = limit > 0 && start(); row; row = taken < limit && step()) {
            ++taken;
            read(static_cast<const Statement&>(*this));
        }
        return taken;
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
    // Raises the engine's refusal of a bind while the statement runs.
    void refuseWhileRunning(int index);

    std::shared_ptr<Database> m_db;
    int m_generation = 0; // the opening of the database the statement was prepared under
    QString m_sql;
    bool m_changesRows = false;
    // The placeholders bound since the last run began, and how many are not.
    std::vector<char> m_isBound;
    int m_unbound = 0;
    // The texts bound, which the engine reads where they lie (UTF-8), one buffer a placeholder.
    std::vector<std::string> m_texts;
};

// Values for columns that store Null instead of an empty text or an id of 0.
inline std::optional<QString> nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
inline std::optional<qint32> nullIfZero(qint32 id)
{
    return id == 0 ? std::nullopt : std::optional<qint32>(id);
}

// The statements a store runs for each line of a long loop, each prepared when it is first used and
// kept for the length of the loop. A statement is found by the address of its text, which is a
// literal (static storage), so that finding it takes no hashing of the text.
//
//     m_statements("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (?, ?)").bind(1, equipId)...
class PreparedStatements {
public:
    explicit PreparedStatements(Database& database) : m_db(database) {}

    // The statement of the text (UTF-8), prepared on first use.
    Statement& operator()(const char* sql);
    Database& database() const { return m_db; }

private:
    Database& m_db;
    std::unordered_map<const char*, std::unique_ptr<Statement>> m_statements;
};

} // namespace quorvel::db
