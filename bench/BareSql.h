#pragma once

// The bare loaders' side of the import benchmarks: statements prepared once on a plain sqlite3
// connection, bound and stepped. Every call checks what the engine answers and throws SqlError on
// anything but success, so that a bare side stops on the first refused row as the program does.

#include <cctype>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::bench {

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SqlError unless `rc` is one of the codes of success.
inline void Check(sqlite3* db, int rc, std::string_view what)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw SqlError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" +
                   std::to_string(rc) + ")");
}

// Opens a bare side's connection as the program opens its own (Database::connect): without a mutex of
// the connection around each engine call, as one thread uses it. It goes through the engine's own file
// layer ("unix"), as the program's layer, once registered, is the process's default. The engine's
// result; the connection, also one refused, in `db`.
inline int OpenBare(const char* path, sqlite3** db, int flags)
{
    return sqlite3_open_v2(path, db, flags | SQLITE_OPEN_NOMUTEX, "unix");
}

// The settings of the program's connections that save (Database::configure): a rollback journal removed
// at each commit, synchronous FULL, the relations enforced, and the program's page cache of 32 MB.
inline constexpr char kProgramsSettings[] =
    "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseDatabase>;

// A connection to the file with extended result codes.
inline Connection Open(const std::string& path, int flags)
{
    sqlite3* db = nullptr;
    const int rc = OpenBare(path.c_str(), &db, flags);
    Connection connection(db);
    Check(db, rc, "open " + path);
    sqlite3_extended_result_codes(db, 1);
    return connection;
}

// Steps the statement once: true with a row, false at its end; SqlError on an engine error.
inline bool StepRow(sqlite3* db, sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    Check(db, rc, sqlite3_sql(stmt));
    return rc == SQLITE_ROW;
}

// Runs the statements of the text, checked.
inline void Exec(sqlite3* db, const std::string& sql)
{
    Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), sql);
}

// The first column of the statement's first row as a whole number; -1 when it gives no row.
inline sqlite3_int64 Count(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), sql);
    const int rc = sqlite3_step(stmt);
    const sqlite3_int64 n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    Check(db, rc, sql);
    return n;
}

// The clean key of a text: its letters and digits in upper case.
inline std::string CleanKey(std::string_view text)
{
    std::string key;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db), m_sql(sql)
    {
        Check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr), sql);
    }
    Statement(sqlite3* db, const std::string& sql) : Statement(db, sql.c_str()) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // The engine reads the text where it lies, as it reads the program's: it must stay in place until
    // the statement has been stepped (bound and stepped in one expression, or kept in a variable).
    Statement& text(int i, std::string_view s)
    {
        return bound(sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_STATIC));
    }
    Statement& integer(int i, sqlite3_int64 v) { return bound(sqlite3_bind_int64(m_stmt, i, v)); }
    Statement& real(int i, double v) { return bound(sqlite3_bind_double(m_stmt, i, v)); }
    Statement& null(int i) { return bound(sqlite3_bind_null(m_stmt, i)); }
    // A value as another statement's row holds it.
    Statement& value(int i, const sqlite3_value* v) { return bound(sqlite3_bind_value(m_stmt, i, v)); }
    // Steps once; true when a row came back, which `read` then reads.
    template <class Read>
    bool step(Read read)
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            read(m_stmt);
        finish(rc);
        return rc == SQLITE_ROW;
    }
    // Steps through every row, each read by `read`; the rows it read.
    template <class Read>
    int each(Read read)
    {
        int rows = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            read(m_stmt);
            ++rows;
        }
        finish(rc);
        return rows;
    }
    // Steps once; true when a row came back (its first column in `first`).
    bool step(sqlite3_int64* first = nullptr)
    {
        return step([&](sqlite3_stmt* row) {
            if (first)
                *first = sqlite3_column_int64(row, 0);
        });
    }

private:
    Statement& bound(int rc)
    {
        Check(m_db, rc, m_sql);
        return *this;
    }
    void finish(int rc)
    {
        const int reset = sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        Check(m_db, rc, m_sql);
        Check(m_db, reset, m_sql);
    }

    sqlite3* m_db = nullptr;
    std::string m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace quorvel::bench
