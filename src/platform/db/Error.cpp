/*
 * Turns a failure that SQLite reports into an Error with a number, a text for the user and a busy
 * flag. mapEngineError reads the code, message and file name from the connection and hands them to
 * mapSqliteError, which prefers a refusal left by the engine's file layer and otherwise chooses by
 * the code, going to the message text where the code says too little. fileError may then replace
 * the result by one drawn from the system's error number. The connection keeps only its latest
 * error and a refusal belongs to its thread, so map a failure on that thread before using the
 * connection again.
 */
#include "platform/db/Error.h"

#include "platform/db/EngineFiles.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cerrno>

namespace quorvel::db {

// The text for what() is built from m_description, because the parameter has been moved from by
// then; the class must therefore declare m_description before m_what. The number goes in first, so
// a "%1" inside the description is never taken for a place to fill. Example: 3021 gives "3021: No
// current record."
Error::Error(int number, QString description, bool busy)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8()), m_busy(busy)
{
}

// Goes by the number alone, so the disk-full error that fileError makes from a used-up quota
// counts as well.
bool refusesEveryWrite(const Error& error)
{
    switch (error.number()) {
    case err::DiskFull:
    case err::DiskError:
    case err::ReadOnlyDatabase:
    case err::CorruptFile: return true;
    default: return false;
    }
}

// Puts the object in place of each '|' of the number's text: 3010 with "Spir" gives "Table 'Spir'
// already exists." A text without the mark ignores the object.
QString errorText(int number, const QString& object)
{
    static const QHash<int, const char*> texts = {
        {3010, "Table '|' already exists."},
        {3020, "Update or CancelUpdate without AddNew or Edit."},
        {3021, "No current record."},
        {3022, "The changes you requested to the table were not successful because they would create "
               "duplicate values in the index, primary key, or relationship. Change the data in the field "
               "or fields that contain duplicate data, remove the index, or redefine the index to permit "
               "duplicate entries and try again."},
        {3024, "Could not find file '|'."},
        {3026, "Not enough space on disk."},
        {3027, "Cannot update. Database or object is read-only."},
        {3034, "You tried to commit or rollback a transaction without first beginning a transaction."},
        {3035, "System resource exceeded."},
        {3043, "Disk or network error."},
        {3045, "Could not use '|'; file already in use."},
        {3049, "Cannot open database '|'. It may not be a database that your application recognizes, or "
               "the file may be corrupt."},
        {3050, "Could not lock file '|'. Something other than a plain file lies at that path (a link, a "
               "folder or a special file): remove it and try again."},
        {3051, "The database engine cannot open the file '|'. It is already opened exclusively by another "
               "user, or you need permission to view its data."},
        {3061, "Too few parameters. Expected 1."},
        {3075, "Syntax error in query expression '|'."},
        {3127, "The INSERT INTO statement contains the following unknown field name: '|'. Make sure you have "
               "typed the name correctly, and try the operation again."},
        {3078, "The database engine cannot find the input table or query '|'. Make sure it exists and that "
               "its name is spelled correctly."},
        {3163, "The field is too small to accept the amount of data you attempted to add. Try inserting or "
               "pasting less data."},
        {3167, "Record is deleted."},
        {3187, "Could not read; currently locked by another user or program."},
        {3188, "Could not update; currently locked by another session on this machine."},
        {3200, "The record cannot be deleted or changed because table '|' includes related records."},
        {3201, "You cannot add or change a record because a related record is required in table '|'."},
        {3204, "Database already exists."},
        {3218, "Could not update; currently locked."},
        {3251, "Operation is not supported for this type of object."},
        {3265, "Item not found in this collection."},
        {3314, "The field '|' cannot contain a Null value because the Required property for this field is "
               "set to True. Enter a value in this field."},
        {3315, "Field '|' cannot be a zero-length string."},
        {3317, "One or more values are prohibited by the validation rule set for '|'."},
        {3343, "Unrecognized database format '|'."},
        {3372, "No such index '|'."},
        {3375, "Table already has an index named '|'."},
        {3380, "Field '|' already exists."},
        {3420, "Object invalid or no longer set."},
        {3464, "Data type mismatch in criteria expression."},
    };
    const auto it = texts.constFind(number);
    // A number without an entry returns the object itself as the whole text.
    if (it == texts.constEnd())
        return object;
    // The table is read as Latin-1, so keep its texts to that character set.
    QString text = QString::fromLatin1(it.value());
    text.replace(QLatin1Char('|'), object);
    return text;
}

namespace {

Error make(int number, const QString& object)
{
    return Error(number, errorText(number, object));
}

// The name an SQLite message ends with ("no such table: Spir" -> "Spir").
QString tail(const QString& message, const QString& prefix)
{
    return message.mid(prefix.size()).trimmed();
}

// Gives the verb in capitals, "  delete from T" as "DELETE", so callers compare without regard to
// case. The result is empty when the statement is empty or begins with something other than a
// word.
QString firstWord(const QString& statement)
{
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"));
    return word.match(statement).captured(1).toUpper();
}

// SQLite reports many different mistakes under one general error code, so only the wording of its
// message tells them apart. These patterns must match SQLite's wording; a message that fits none
// of them falls through to the last line.
Error mapGeneric(const QString& message, const QString& statement)
{
    struct Prefix {
        const char* text;
        int number;
    };
    static const Prefix prefixes[] = {
        {"no such table:", err::TableNotFound},
        {"no such column:", err::TooFewParameters},
        {"no such index:", err::NoSuchIndex},
        {"duplicate column name:", err::FieldExists},
    };
    for (const Prefix& p : prefixes) {
        const QString prefix = QString::fromLatin1(p.text);
        if (message.startsWith(prefix))
            return make(p.number, tail(message, prefix));
    }
    static const QRegularExpression unknownField(QStringLiteral("^table \\S+ has no column named (\\S+)"));
    if (const QRegularExpressionMatch m = unknownField.match(message); m.hasMatch())
        return make(err::UnknownInsertField, m.captured(1));
    static const QRegularExpression exists(QStringLiteral("^(table|index) (\\S+) already exists"));
    const QRegularExpressionMatch m = exists.match(message);
    // For "index Orders.ByDate already exists" the dot is at position 6, so the name is cut from
    // position 7 and "ByDate" remains. Without a dot indexOf gives -1, the cut starts at 0 and the
    // whole name stays.
    if (m.hasMatch()) {
        QString name = m.captured(2);
        if (m.captured(1) == QLatin1String("table"))
            return make(err::TableExists, name);
        // Index names carry their table: "Table.Index".
        return make(err::IndexExists, name.mid(name.indexOf(QLatin1Char('.')) + 1).remove(QLatin1Char('"')));
    }
    // The statement fills the text and SQLite's own message follows it, since that message names
    // the place where parsing stopped.
    if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("incomplete input")))
        return Error(err::SyntaxError, errorText(err::SyntaxError, statement) + QLatin1Char(' ') + message);
    // No entry of the text table has this number, so SQLite's message is passed on as the
    // description.
    return Error(3000, message);
}

// Needs the extended code: the plain SQLITE_CONSTRAINT doesn't say which kind of rule was broken
// and ends in the default branch.
Error mapConstraint(int extendedCode, const QString& message, const QString& statement, const QString& object)
{
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: return make(err::DuplicateKey, object);
    case SQLITE_CONSTRAINT_NOTNULL:
        return make(err::FieldRequired, tail(message, QStringLiteral("NOT NULL constraint failed:")));
    // SQLite's message for a foreign key names neither table nor direction, so the verb decides: a
    // DELETE was stopped by records that still refer to the row, while any other verb is told as
    // lacking its related record.
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return make(firstWord(statement) == QLatin1String("DELETE") ? err::RecordReferenced
                                                                    : err::RelatedRecordRequired,
                    object);
    case SQLITE_CONSTRAINT_CHECK: {
        // Length and zero-length checks are named "<field>.size" and "<field>.zls" by the schema helpers.
        const QString name = tail(message, QStringLiteral("CHECK constraint failed:"));
        // The count cut off must equal the suffix's length: "Name.size" loses 5 characters and
        // "Name.zls" 4, each leaving "Name". A check with another name is reported by its full
        // name.
        if (name.endsWith(QLatin1String(".size")))
            return make(err::FieldTooSmall, name.chopped(5));
        if (name.endsWith(QLatin1String(".zls")))
            return make(err::ZeroLengthString, name.chopped(4));
        return make(err::ValidationRule, name);
    }
    default: return make(err::ValidationRule, object);
    }
}

// Whether a statement that waited for a lock only reads (opening a file reads its schema).
bool reads(const QString& statement)
{
    const QString verb = firstWord(statement);
    // A plain or deferred BEGIN takes no write lock, so it counts as reading; IMMEDIATE and
    // EXCLUSIVE ask for the lock at once and count as writing.
    if (verb == QLatin1String("BEGIN"))
        return !statement.contains(QLatin1String("IMMEDIATE"), Qt::CaseInsensitive) &&
               !statement.contains(QLatin1String("EXCLUSIVE"), Qt::CaseInsensitive);
    return verb.isEmpty() || verb == QLatin1String("SELECT") || verb == QLatin1String("WITH") ||
           verb == QLatin1String("PRAGMA") || verb == QLatin1String("VALUES");
}

} // namespace

// Expects the extended code. Taking a refusal also forgets it, so map each failure once: a second
// call for the same failure would give only the general text.
Error mapSqliteError(int extendedCode, const QString& message, const QString& statement, const QString& object)
{
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT.
    switch (extendedCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        // A file beside the database that the engine's file layer refused: what lay there, what to do.
        if (const EngineFileRefusal refusal = TakeEngineFileRefusal(); !refusal.text.isEmpty())
            return Error(refusal.number, refusal.text);
        break;
    default: break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT: return mapConstraint(extendedCode, message, statement, object);
    // Another connection holds the lock. This is the one branch that sets the busy flag;
    // SQLITE_LOCKED below, a conflict within the connection or its shared cache, doesn't set it.
    case SQLITE_BUSY: {
        const int number = reads(statement) ? err::ReadLocked : err::Locked;
        return Error(number, errorText(number, object), true);
    }
    case SQLITE_LOCKED: return make(err::Locked, object);
    case SQLITE_READONLY: return make(err::ReadOnlyDatabase, object);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return make(err::CannotOpenForWriting, object);
    case SQLITE_NOTADB: return make(err::UnrecognizedFormat, object);
    case SQLITE_CORRUPT: return make(err::CorruptFile, object);
    case SQLITE_FULL: return make(err::DiskFull, object);
    case SQLITE_IOERR: return make(err::DiskError, object);
    case SQLITE_NOMEM: return make(3035, object);
    // A string or blob went over SQLite's size limit, which is told as data too long for its
    // field.
    case SQLITE_TOOBIG: return make(err::FieldTooSmall, object);
    case SQLITE_MISMATCH: return make(3464, object);
    // A value was bound to a parameter number that the statement doesn't have.
    case SQLITE_RANGE: return make(err::TooFewParameters, object);
    default: return mapGeneric(message, statement);
    }
}

} // namespace quorvel::db

namespace quorvel::db {

QString FileReplacedText(const QString& path)
{
    return QStringLiteral("The database file %1 was replaced by another file while the program had it open: nothing "
                          "more can be saved in the file it opened. Open the database again to work with the file "
                          "now under its name.")
        .arg(path);
}

Error mapEngineError(sqlite3* db, const QString& statement, const QString& object)
{
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const QString file = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    // Compared before the mask, because this is an extended form of SQLITE_READONLY and the low
    // byte alone would lead to the plain read-only text.
    if (code == SQLITE_READONLY_DBMOVED)
        return Error(err::ReadOnlyDatabase, FileReplacedText(file));
    // File errors leave the switch to be refined by the system's error number below; the other
    // codes are final here.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM: break;
    // A damaged file, or no database, found by a statement: its text names the file.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return mapSqliteError(code, message, statement, object.isEmpty() ? file : object);
    default: return mapSqliteError(code, message, statement, object);
    }
    const Error mapped = mapSqliteError(code, message, statement, object.isEmpty() ? file : object);
    // Returned before fileError, which could otherwise replace the refusal's advice by a general
    // text about the disk or open files.
    if (mapped.number() == err::CannotUseFile)
        return mapped; // what lay in the way, told by the engine's file layer
    // SQLite's code may hide the cause: an SQLITE_IOERR behind which the system reported EDQUOT
    // becomes a disk-full error here, while a system error that fileError doesn't know leaves the
    // mapped one as it is.
    return fileError(sqlite3_system_errno(db), file, mapped);
}

// EMFILE is the process's own limit on open files and ENFILE the whole system's, so closing other
// programs or windows can help with either.
Error fileError(int systemError, const QString& path, const Error& otherwise)
{
    switch (systemError) {
    case EMFILE:
    case ENFILE:
        return Error(3035, QStringLiteral("System resource exceeded: too many files are open to use the database %1. "
                                          "Close other programs or windows, and try again.")
                               .arg(path));
    case ENOSPC:
    case EDQUOT:
        return Error(err::DiskFull, QStringLiteral("Not enough space on disk: the disk of the database %1, or your "
                                                   "share of it, is full. Make room there and try again.")
                                        .arg(path));
    default: return otherwise;
    }
}

} // namespace quorvel::db
