#pragma once

#include <QString>
#include <exception>

struct sqlite3;

namespace quorvel::db {

// An engine error: the Jet error number the program reacts to and its description.
class Error : public std::exception {
public:
    Error(int number, QString description, bool busy = false);

    int number() const { return m_number; }
    // 3218 (a write) or 3187 (a read) because another connection (another program) holds the database,
    // which may let go: not a lock of this connection's own statements.
    bool busy() const { return m_busy; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
    bool m_busy = false;
};

// The engine error numbers the program uses.
namespace err {
constexpr int ObjectInvalid = 3420; // the database is closed
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int ReadOnlyDatabase = 3027;
constexpr int NoTransaction = 3034;
constexpr int DiskFull = 3026;
constexpr int TableExists = 3010;
constexpr int DiskError = 3043;
constexpr int CorruptFile = 3049;
constexpr int CannotOpenForWriting = 3051;
// The lock file beside a database cannot hold the lock: something else lies at its path.
constexpr int CannotLockFile = 3050;
// A file that the engine keeps beside a database (its journal) cannot be used there: what lies at its name
// is no file of the engine's, or this user may not write it (EngineFiles.h). The description says what to do.
constexpr int CannotUseFile = 3045;
constexpr int TooFewParameters = 3061;
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int UnknownInsertField = 3127;
constexpr int FieldTooSmall = 3163;
constexpr int RecordReferenced = 3200;
constexpr int RelatedRecordRequired = 3201;
constexpr int DatabaseExists = 3204;
constexpr int UpdateWithoutAddNew = 3020;
constexpr int Locked = 3218;
// A read that waited for another program's write for longer than it may.
constexpr int ReadLocked = 3187;
// A statement begun on a connection while another of its statements waits for a lock.
constexpr int LockedBySession = 3188;
constexpr int NotUpdatable = 3251;
constexpr int ItemNotFound = 3265;
constexpr int FieldRequired = 3314;
constexpr int ZeroLengthString = 3315;
constexpr int ValidationRule = 3317;
constexpr int UnrecognizedFormat = 3343;
constexpr int NoSuchIndex = 3372;
constexpr int IndexExists = 3375;
constexpr int FieldExists = 3380;
constexpr int NoCurrentRecordAfterDelete = 3167;
} // namespace err

// True for the errors after which the database takes no write at all (a full disk, a failing disk, a
// file that is read-only or damaged), so that a run of many writes ends rather than goes on to the
// next one.
bool refusesEveryWrite(const Error& error);

// The Jet description of an error number, with "|" standing for the object it names.
QString errorText(int number, const QString& object = {});

// Maps an SQLite result (extended code and the connection's message) to an engine error.
// `statement` is the SQL text that failed; `object` names the file or table where it matters.
Error mapSqliteError(int extendedCode, const QString& message, const QString& statement = {},
                     const QString& object = {});

// Maps the last failure of the connection as mapSqliteError does, telling a file that could not be opened
// or written by what the system said (too many files open, no room left) and naming the database's file
// where no other object is named; a file that another took the place of while the connection had it
// open says so (FileReplacedText). Call it before the failed statement is reset.
Error mapEngineError(sqlite3* db, const QString& statement = {}, const QString& object = {});

// The error for a database file that could not be opened or written: by what the system said where it
// tells the cause (too many files open, no room left), else `otherwise`.
Error fileError(int systemError, const QString& path, const Error& otherwise);

// What a connection says of its file when another file took its place under its name meanwhile.
QString FileReplacedText(const QString& path);

} // namespace quorvel::db
