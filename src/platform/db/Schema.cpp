/*
 * Creates, changes and reads back SQLite tables described by a TableDef. What SQLite has no place
 * for, such as the zero-length rule or which index is primary, is written into constraint names
 * and a comment in the SQL, and readTableDef finds it there again, so the writing and the reading
 * side must change together. alterField lives on that round trip: it reads the definition, swaps
 * one field, drops the table, has createTable build it anew and copies the rows back. createTable
 * and alterField run their steps in a savepoint, so a failure leaves the table as it was.
 */
#include "platform/db/Schema.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace quorvel::db {

namespace {

// indexSql puts this SQL comment behind a primary index. SQLite keeps the text of CREATE INDEX in
// sqlite_master, so readTableDef can tell a primary index from one that is merely unique.
// Databases already written carry the mark, so changing it would turn their primary indexes into
// plain unique ones.
const QString primaryMark = QStringLiteral("/*primary*/");

QString quotedList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q.append(quotedName(n));
    return q.join(QLatin1String(", "));
}

// Index names are per table in Jet and per database in SQLite: the stored name carries the table.
QString sqlIndexName(const QString& table, const QString& index)
{
    return table + QLatin1Char('.') + index;
}

// Writes a default value as SQL text, since a DEFAULT clause takes no bound parameter. The value's
// own type decides first; the field's type matters only for what is left, mainly strings.
QString literal(const QVariant& value, FieldType type)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    // 17 significant digits bring a double back to the same value when it is read again.
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    default: break;
    }
    const QString text = value.toString();
    // A number given as a string stays bare for a numeric field and is quoted for the others: "12"
    // becomes 12 for a Long and '12' for a Text field.
    if (type != FieldType::Text && type != FieldType::Memo && type != FieldType::DateTime) {
        bool ok = false;
        text.toDouble(&ok);
        if (ok)
            return text;
    }
    return quotedText(text);
}

QString typeSql(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Byte: return QStringLiteral("TINYINT");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INTEGER");
    // The column itself becomes the table's key, an alias of SQLite's rowid, which is why
    // createTable makes no separate index for it.
    case FieldType::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Single: return QStringLiteral("REAL");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::YesNo: return QStringLiteral("YESNO");
    }
    return QStringLiteral("TEXT");
}

struct TypeName {
    const char* name;
    FieldType type;
};

// Turns a declared column type back into a FieldType, the reverse of typeSql but wider, as it
// takes other common SQL names too. The pattern takes the first word and the first number in
// parentheses: VARCHAR(50) gives Text with size 50, VARCHAR alone gives 255. A type not in the
// list is read as Memo. The size is 0 for whatever is not Text.
FieldType typeOf(const QString& declared, int* size)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]+)[^(]*(?:\\(\\s*(\\d+)[^)]*\\))?"));
    const QRegularExpressionMatch m = re.match(declared);
    const QString base = m.captured(1).toUpper();
    *size = 0;
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") || base == QLatin1String("NVARCHAR") ||
        base == QLatin1String("CHARACTER") || base == QLatin1String("NCHAR") || base == QLatin1String("VARYING") ||
        (base == QLatin1String("TEXT") && !m.captured(2).isEmpty())) {
        *size = m.captured(2).isEmpty() ? 255 : m.captured(2).toInt();
        return FieldType::Text;
    }
    static const TypeName names[] = {
        {"TEXT", FieldType::Memo},         {"MEMO", FieldType::Memo},          {"LONGTEXT", FieldType::Memo},
        {"TINYINT", FieldType::Byte},      {"BYTE", FieldType::Byte},          {"SMALLINT", FieldType::Integer},
        {"SHORT", FieldType::Integer},     {"INTEGER", FieldType::Long},       {"INT", FieldType::Long},
        {"LONG", FieldType::Long},         {"COUNTER", FieldType::AutoNumber}, {"AUTOINCREMENT", FieldType::AutoNumber},
        {"REAL", FieldType::Single},       {"SINGLE", FieldType::Single},      {"FLOAT", FieldType::Double},
        {"DOUBLE", FieldType::Double},     {"NUMBER", FieldType::Double},      {"NUMERIC", FieldType::Double},
        {"CURRENCY", FieldType::Currency}, {"MONEY", FieldType::Currency},     {"DATETIME", FieldType::DateTime},
        {"DATE", FieldType::DateTime},     {"TIME", FieldType::DateTime},      {"TIMESTAMP", FieldType::DateTime},
        {"YESNO", FieldType::YesNo},       {"BIT", FieldType::YesNo},          {"BOOLEAN", FieldType::YesNo},
        {"LOGICAL", FieldType::YesNo},
    };
    for (const TypeName& t : names)
        if (base == QLatin1String(t.name))
            return t.type;
    return FieldType::Memo;
}

// Turns the SQL text of a column's default back into a value. A null or the word NULL counts as no
// default, and one pair of enclosing parentheses is dropped. 'it''s' becomes the string it's, 42
// an int, 3000000000 a qlonglong as it exceeds an int, and 0.5 a double. Quotes are tested before
// numbers, so '42' stays a string.
QVariant parseDefault(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole >= INT_MIN && whole <= INT_MAX ? QVariant(int(whole)) : QVariant(whole);
    const double number = text.toDouble(&ok);
    if (ok)
        return number;
    return text;
}

// Runs work inside a savepoint of its own, undone when it fails.
template <typename Work>
void atomically(Database& db, const QString& name, Work work)
{
    // Outside a transaction SAVEPOINT opens one and the RELEASE at the end commits it; inside one
    // it only nests, and the caller's commit decides. So the same code serves both cases, and
    // createTable can run within alterField's rebuild.
    db.exec(QStringLiteral("SAVEPOINT ") + name);
    try {
        work();
    } catch (...) {
        // Some errors make SQLite roll back the whole transaction by itself. The savepoint is then
        // gone, and a ROLLBACK TO would fail and hide the error being passed on. Otherwise RELEASE
        // has to follow, as ROLLBACK TO undoes the work but leaves the savepoint open.
        if (!sqlite3_get_autocommit(db.handle()))
            db.exec(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") + name);
        throw;
    }
    db.exec(QStringLiteral("RELEASE ") + name);
}

// Finds a table regardless of case and returns its name as spelled in the schema. Callers go on
// with that spelling because later queries, such as those on tbl_name and sqlite_sequence, compare
// it exactly.
QString storedTableName(Database& db, const QString& table)
{
    const Recordset rs = db.openRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (rs.eof())
        throw Error(err::TableNotFound, errorText(err::TableNotFound, table));
    return rs.field(0).toString();
}

QString indexSql(const QString& table, const IndexDef& index)
{
    return QStringLiteral("CREATE ") + (index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + quotedName(sqlIndexName(table, index.name)) + QStringLiteral(" ON ") +
           quotedName(table) + QStringLiteral(" (") + quotedList(index.fields) + QLatin1Char(')') +
           (index.primary ? QLatin1Char(' ') + primaryMark : QString());
}

// A primary index on the AutoNumber field is the table's own key.
bool isRowKey(const TableDef& def, const IndexDef& index)
{
    // A key of several fields gets an index of its own even if one of them is the AutoNumber
    // field.
    if (!index.primary || index.fields.size() != 1)
        return false;
    const FieldDef* f = def.field(index.fields.first());
    return f && f->type == FieldType::AutoNumber;
}

} // namespace

// Builds the column definition that createTable and addField share. The constraint names are built
// from the field's name, for example Code.size and Code.zls; readTableDef looks for the second one
// in the table's SQL, so the suffix must not change on one side alone.
QString columnSql(const FieldDef& f)
{
    QString sql = quotedName(f.name) + QLatin1Char(' ') + typeSql(f);
    const bool text = f.type == FieldType::Text || f.type == FieldType::Memo;
    // Comparisons, sorting and unique indexes on the column ignore the case of ASCII letters.
    if (text)
        sql += QStringLiteral(" COLLATE NOCASE");
    // An AutoNumber field is the INTEGER PRIMARY KEY, which holds no NULL anyway.
    if (f.required && f.type != FieldType::AutoNumber)
        sql += QStringLiteral(" NOT NULL");
    if (f.defaultValue.isValid() && !f.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + literal(f.defaultValue, f.type);
    else if (f.type == FieldType::YesNo)
        sql += QStringLiteral(" DEFAULT 0");
    // SQLite does not enforce the width in VARCHAR(n), so a CHECK does: with size 50, a text of 51
    // characters is refused. A NULL passes this check and the next one, since a CHECK fails only
    // on a false result; NOT NULL alone keeps nulls out.
    if (f.type == FieldType::Text)
        sql += QStringLiteral(" CONSTRAINT ") + quotedName(f.name + QStringLiteral(".size")) +
               QStringLiteral(" CHECK (length(") + quotedName(f.name) + QStringLiteral(") <= ") +
               QString::number(f.size > 0 ? f.size : 255) + QLatin1Char(')');
    if (text && !f.allowZeroLength)
        sql += QStringLiteral(" CONSTRAINT ") + quotedName(f.name + QStringLiteral(".zls")) +
               QStringLiteral(" CHECK (") + quotedName(f.name) + QStringLiteral(" <> '')");
    return sql;
}

bool tableExists(Database& db, const QString& table)
{
    return !db.openRecordset(
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
                .eof();
}

QStringList tableNames(Database& db)
{
    QStringList names;
    for (Recordset rs = db.openRecordset(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite*' ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        names.append(rs.field(0).toString());
    return names;
}

bool fieldExists(Database& db, const QString& table, const QString& field, Qt::CaseSensitivity cs)
{
    const QString name = storedTableName(db, table);
    // The names are compared here and not in the query, so that a caller can ask for the exact
    // spelling through cs.
    for (Recordset rs = db.openRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name}); !rs.eof();
         rs.moveNext())
        if (rs.field(0).toString().compare(field, cs) == 0)
            return true;
    return false;
}

bool indexExists(Database& db, const QString& table, const QString& index)
{
    // A missing table raises TableNotFound from storedTableName instead of giving false.
    return !db.openRecordset(
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                  {sqlIndexName(storedTableName(db, table), index)})
                .eof();
}

void createTable(Database& db, const TableDef& def)
{
    if (tableExists(db, def.name))
        throw Error(err::TableExists, errorText(err::TableExists, def.name));
    QStringList parts;
    QStringList keyFields;
    // Gathers the fields of a primary key that is kept as an index. SQLite lets a unique index
    // hold several NULLs, so without NOT NULL on these columns rows without a key could be stored.
    for (const IndexDef& index : def.indexes)
        if (index.primary && !isRowKey(def, index))
            keyFields += index.fields;
    for (const FieldDef& f : def.fields) {
        FieldDef column = f;
        // The fields of a primary key are required, as in Jet.
        if (keyFields.contains(f.name, Qt::CaseInsensitive))
            column.required = true;
        parts.append(columnSql(column));
    }
    for (const ForeignKeyDef& fk : def.foreignKeys)
        parts.append(QStringLiteral("FOREIGN KEY (") + quotedList(fk.fields) + QStringLiteral(") REFERENCES ") +
                     quotedName(fk.refTable) + QStringLiteral(" (") + quotedList(fk.refFields) + QLatin1Char(')') +
                     (fk.cascadeDelete ? QStringLiteral(" ON DELETE CASCADE") : QString()));
    // Table and indexes come into being together: if one index fails, the table goes too.
    atomically(db, QStringLiteral("q_create"), [&] {
        db.exec(QStringLiteral("CREATE TABLE ") + quotedName(def.name) + QStringLiteral(" (") +
                parts.join(QLatin1String(", ")) + QLatin1Char(')'));
        for (const IndexDef& index : def.indexes)
            if (!isRowKey(def, index))
                db.exec(indexSql(def.name, index));
    });
}

void dropTable(Database& db, const QString& table)
{
    db.exec(QStringLiteral("DROP TABLE ") + quotedName(storedTableName(db, table)));
}

void addField(Database& db, const QString& table, const FieldDef& field)
{
    const QString name = storedTableName(db, table);
    // Checked beforehand so that the caller gets FieldExists and not the engine's general SQL
    // error.
    if (fieldExists(db, name, field.name))
        throw Error(err::FieldExists, errorText(err::FieldExists, field.name));
    // SQLite adds no PRIMARY KEY column this way, so an AutoNumber field is refused; in a table
    // that has rows, a required field must bring a default for them.
    db.exec(QStringLiteral("ALTER TABLE ") + quotedName(name) + QStringLiteral(" ADD COLUMN ") + columnSql(field));
}

void createIndex(Database& db, const QString& table, const IndexDef& index)
{
    const QString name = storedTableName(db, table);
    if (indexExists(db, name, index.name))
        throw Error(err::IndexExists, errorText(err::IndexExists, index.name));
    // A unique or primary index fails here when the rows already hold duplicates.
    db.exec(indexSql(name, index));
}

void declareStatistics(Database& db, const QList<TableDef>& tables)
{
    // Statistics that stand as declared are not written again: a database that is up to date is not
    // written at all (other users may be opening it at the same moment).
    struct Stat {
        QString table, index, stat;
    };
    QList<Stat> differing;
    // Looked up once, because a query on sqlite_stat1 cannot even be prepared while that table is
    // missing.
    const bool statTable = !db.openRecordset(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"))
                                .eof();
    for (const TableDef& def : tables) {
        if (!tableExists(db, def.name))
            continue;
        const QString table = storedTableName(db, def.name);
        for (const IndexDef& index : def.indexes) {
            // Zero or less means that nothing is declared for the index.
            if (index.rowsPerKey <= 0)
                continue;
            // The table's size stands at the engine's own guess for a table it knows nothing of.
            Stat want{table, sqlIndexName(table, index.name), QStringLiteral("1000000 %1").arg(index.rowsPerKey)};
            // The entry stands only if there is exactly one row for the index with this table and
            // text. For 5 rows per key the text is "1000000 5": the rows in the index, then the
            // average rows for one value of its first column. No row, or two, makes the query give
            // 0, and the entry is written again.
            if (!statTable ||
                db.openRecordset(QStringLiteral("SELECT count(*) = 1 AND max(tbl) = ? AND max(stat) = ? FROM "
                                                "sqlite_stat1 WHERE idx = ? COLLATE NOCASE"),
                                 {want.table, want.stat, want.index})
                        .field(0)
                        .toInt() != 1)
                differing.append(want);
        }
    }
    // Without the statistics table the work goes on even with an empty list, so that the table is
    // made and later calls can stop here.
    if (statTable && differing.isEmpty())
        return;
    // ANALYZE of the schema table makes the statistics table where it is missing and reloads the
    // statistics into the connection; it measures no table of the database.
    db.exec(QStringLiteral("ANALYZE sqlite_schema"));
    for (const Stat& s : std::as_const(differing)) {
        // sqlite_stat1 has no unique key, so an INSERT alone would leave the old row beside the
        // new one.
        db.execute(QStringLiteral("DELETE FROM sqlite_stat1 WHERE idx = ? COLLATE NOCASE"), {s.index});
        db.execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                   {s.table, s.index, s.stat});
    }
    // The planner works from statistics loaded into memory, so the rows just written count in this
    // connection only after this second run.
    db.exec(QStringLiteral("ANALYZE sqlite_schema"));
}

void dropIndex(Database& db, const QString& table, const QString& index)
{
    const QString name = storedTableName(db, table);
    const Recordset rs = db.openRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
        {sqlIndexName(name, index)});
    // The key made by an AutoNumber field has no index in sqlite_master, so its name ends here
    // too.
    if (rs.eof())
        throw Error(err::NoSuchIndex, errorText(err::NoSuchIndex, index));
    // Drops by the name found in the schema, which already carries the table's name in front.
    db.exec(QStringLiteral("DROP INDEX ") + quotedName(rs.field(0).toString()));
}

TableDef readTableDef(Database& db, const QString& table)
{
    TableDef def;
    def.name = storedTableName(db, table);
    const QString tableSql =
        db.openRecordset(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {def.name})
            .field(0)
            .toString();
    // The column list does not tell whether a key counts up by itself; only the CREATE TABLE text
    // does.
    const bool autoIncrement = tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    for (Recordset rs = db.openRecordset(
             QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {def.name});
         !rs.eof(); rs.moveNext()) {
        FieldDef f;
        f.name = rs.field(0).toString();
        f.type = typeOf(rs.field(1).toString(), &f.size);
        // pk is the column's place in the primary key, counted from 1, and 0 outside it. An
        // AutoNumber column is reported as plain INTEGER, which typeOf reads as Long, so it is
        // raised to AutoNumber here.
        if (autoIncrement && rs.field(4).toInt() == 1 && f.type == FieldType::Long)
            f.type = FieldType::AutoNumber;
        f.required = rs.field(2).toInt() != 0;
        f.defaultValue = parseDefault(rs.field(3));
        // columnSql writes DEFAULT 0 for a YesNo field that declares none, so a 0 is read back as
        // no default.
        if (f.type == FieldType::YesNo && f.defaultValue == QVariant(0))
            f.defaultValue = QVariant();
        // A field of another type has no such constraint and reads as true, which columnSql
        // ignores for it.
        f.allowZeroLength = !tableSql.contains(quotedName(f.name + QStringLiteral(".zls")), Qt::CaseInsensitive);
        def.fields.append(f);
    }
    for (Recordset rs = db.openRecordset(
             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                            "AND sql IS NOT NULL ORDER BY rowid"),
             {def.name});
         !rs.eof(); rs.moveNext()) {
        IndexDef index;
        const QString stored = rs.field(0).toString();
        const QString sql = rs.field(1).toString();
        // Takes off the prefix that sqlIndexName puts on: SPIR.Code in table SPIR becomes Code. A
        // name without the prefix is kept whole.
        index.name = stored.startsWith(def.name + QLatin1Char('.'), Qt::CaseInsensitive)
                         ? stored.mid(def.name.size() + 1)
                         : stored;
        // SQLite stores the text with this beginning however the statement was spelled.
        index.unique = sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive);
        index.primary = sql.contains(primaryMark);
        for (Recordset cols =
                 db.openRecordset(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {stored});
             !cols.eof(); cols.moveNext())
            index.fields.append(cols.field(0).toString());
        def.indexes.append(index);
    }
    // One row comes per column of a key, and rows with the same id form one key: ids 0, 0, 1 give
    // a key of two fields and a key of one. Ids start at 0, so -1 makes the first row open a key.
    // The pointer goes into the list and is taken anew after each append, which may move the
    // elements.
    ForeignKeyDef* current = nullptr;
    int currentId = -1;
    for (Recordset rs = db.openRecordset(
             QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?) "
                            "ORDER BY id, seq"),
             {def.name});
         !rs.eof(); rs.moveNext()) {
        if (rs.field(0).toInt() != currentId) {
            currentId = rs.field(0).toInt();
            def.foreignKeys.append(ForeignKeyDef{});
            current = &def.foreignKeys.last();
            current->refTable = rs.field(1).toString();
            current->cascadeDelete = rs.field(4).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) == 0;
        }
        current->fields.append(rs.field(2).toString());
        current->refFields.append(rs.field(3).toString());
    }
    return def;
}

// SQLite cannot change a column's type or constraints in place, so the table is copied aside,
// dropped, created with the new field and filled again. Rows that break the new rules, say a text
// of 12 characters in a field cut to 10, make the copy fail and the savepoint undoes everything.
void alterField(Database& db, const QString& table, const FieldDef& field)
{
    TableDef def = readTableDef(db, table);
    bool found = false;
    for (FieldDef& f : def.fields)
        if (f.name.compare(field.name, Qt::CaseInsensitive) == 0) {
            // The whole definition is replaced, not merged, so the caller must pass each property
            // that is to stay. The name takes the caller's spelling, so a change of case is
            // carried out too.
            f = field;
            f.name = field.name;
            found = true;
        }
    if (!found)
        throw Error(err::ItemNotFound, errorText(err::ItemNotFound));

    const bool outside = sqlite3_get_autocommit(db.handle()) != 0;
    if (!outside) {
        // Inside a transaction references cannot be switched off; rows that cascade would be lost.
        const Recordset cascading = db.openRecordset(
            QStringLiteral("SELECT 1 FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                           "WHERE m.type = 'table' AND f.\"table\" = ? COLLATE NOCASE AND f.on_delete = 'CASCADE'"),
            {def.name});
        if (!cascading.eof())
            throw Error(3211, QStringLiteral("The table '%1' is referenced with cascading deletes and cannot be "
                                             "rebuilt inside a transaction.")
                                  .arg(def.name));
        // Dropping a referenced table counts as deleting its rows. Deferred, the broken references
        // are judged at commit, when the rows are back; SQLite ends this setting with the
        // transaction.
        db.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    } else {
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    }
    QStringList names;
    bool hasRowKey = false;
    for (const FieldDef& f : def.fields) {
        names.append(quotedName(f.name));
        hasRowKey = hasRowKey || f.type == FieldType::AutoNumber;
    }
    try {
        atomically(db, QStringLiteral("q_rebuild"), [&] {
            // Read before the drop, which also removes the table's row in sqlite_sequence.
            const Recordset seq = db.openRecordset(
                QStringLiteral("SELECT seq FROM sqlite_master m, sqlite_sequence s WHERE m.name = 'sqlite_sequence' "
                               "AND s.name = ?"),
                {def.name});
            // The rowid is saved under a name of its own, because a table made by CREATE TABLE AS
            // numbers its rows afresh.
            db.exec(QStringLiteral("CREATE TEMP TABLE q_rebuild AS SELECT rowid AS q_rowid, * FROM ") +
                    quotedName(def.name));
            // Must come before createTable, which refuses a name that exists; the table's indexes
            // go with it and are made again from def.
            db.exec(QStringLiteral("DROP TABLE ") + quotedName(def.name));
            createTable(db, def);
            const QString cols = names.join(QLatin1String(", "));
            // With an AutoNumber field the key column already carries the rowid. Without one the
            // rowid is written explicitly, so the rows keep their numbers and stored order.
            db.exec(QStringLiteral("INSERT INTO ") + quotedName(def.name) + QStringLiteral(" (") +
                    (hasRowKey ? QString() : QStringLiteral("rowid, ")) + cols + QStringLiteral(") SELECT ") +
                    (hasRowKey ? QString() : QStringLiteral("q_rowid, ")) + cols +
                    QStringLiteral(" FROM temp.q_rebuild ORDER BY q_rowid"));
            // Temporary tables last as long as the connection, so a copy left behind would block
            // the next rebuild.
            db.exec(QStringLiteral("DROP TABLE temp.q_rebuild"));
            if (!seq.eof()) {
                // The copy sets the counter to the highest key present. With a counter of 120 and
                // a last row of 100, the next record would get 101, a number used before; putting
                // 120 back makes it 121.
                db.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {def.name});
                db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                           {def.name, seq.field(0)});
            }
        });
    } catch (...) {
        // Enforcement is a setting of the connection that no rollback restores, so both ways out
        // switch it on again, after the savepoint has ended.
        if (outside)
            db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (outside)
        db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

} // namespace quorvel::db
