#pragma once

// The bare loaders' side of the import benchmarks: statements prepared once on a plain sqlite3
// connection, bound and stepped.

#include <cctype>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace quorvel::bench {

// The first column of the statement's first row as a whole number; -1 when it gives no row.
inline int Count(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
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
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    Statement(sqlite3* db, const std::string& sql) : Statement(db, sql.c_str()) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& text(int i, std::string_view s)
    {
        sqlite3_bind_text(m_stmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, sqlite3_int64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement& real(int i, double v)
    {
        sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    // Steps once; true when a row came back, which `read` then reads.
    template <class Read>
    bool step(Read read)
    {
        const bool row = sqlite3_step(m_stmt) == SQLITE_ROW;
        if (row)
            read(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return row;
    }
    // Steps once; true when a row came back (its first column in `first`).
    bool step(sqlite3_int64* first = nullptr)
    {
        const bool row = sqlite3_step(m_stmt) == SQLITE_ROW;
        if (row && first)
            *first = sqlite3_column_int64(m_stmt, 0);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return row;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace quorvel::bench
