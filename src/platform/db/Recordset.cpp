#include "platform/db/Recordset.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseCache.h"
#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <sqlite3.h>

namespace quorvel::db {

struct Recordset::Data {
    std::shared_ptr<Database> db;
    QStringList names;          // as the recordset shows them
    QHash<QString, int> byName; // lower-cased name -> index
    // Names as callers spell them -> index (-1: none): a name is lower-cased once per recordset.
    QHash<QString, int> resolved;
    // The names last resolved, found by where their text lies: a caller mostly passes the same string
    // (a literal, a variable) again and again. The text is kept too, in case that place now holds
    // another name.
    struct Recent {
        const QChar* at = nullptr;
        QString name;
        int index = -1;
    };
    std::array<Recent, 16> recent;
    QStringList columns; // the table's columns the fields come from (updatable recordsets)
    QList<ColumnKind> kinds;
    QList<bool> currency;
    QString table; // the one table an updatable recordset reads
    // The rows one after the other, a value for each field: one block for all of them.
    std::vector<QVariant> cells;
    int rowCount = 0;
    std::vector<QVariant>::iterator row(int index) { return cells.begin() + std::ptrdiff_t(index) * names.size(); }
    std::vector<qint64> rowids;
    std::vector<bool> deleted;
    // Filled on the first addNew.
    bool tableInfoRead = false;
    int autoNumber = -1; // field index of the AutoNumber key
    QVariantList defaults;
    // What a new row holds after its INSERT, worked out without reading it back where the engine's
    // rules tell: how each column stores a value, what a column left out reads back as (known from the
    // start for a column without default, learnt from a row read back for a literal default), and the
    // field that is the rowid. Triggers and conflict clauses can change a row: such rows are read back.
    std::vector<Affinity> affinities;
    std::vector<std::optional<QVariant>> leftOut;
    std::vector<bool> literalDefault;
    int rowidField = -1;
    bool readBack = false;
    QString rowSql;        // reads one row back by its rowid
    QString nextNumberSql; // the next AutoNumber value
    QByteArray tableUtf8;  // the table's name as the sequence of AutoNumbers names it
    qint64 takenNumber = 0; // the AutoNumber the last addNew took
    // The last INSERT written, for the fields it set.
    std::vector<bool> insertFields;
    QString insertSql;
};

namespace {

// Statements whose rows cannot be traced back to one row of one table.
bool readOnlyShape(const QString& sql)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SELECT\\s+DISTINCT\\b|\\bGROUP\\s+BY\\b|\\bUNION\\b|\\bINTERSECT\\b|\\bEXCEPT\\b|"
                       "\\b(count|sum|min|max|avg|total|group_concat)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    return !select.match(sql).hasMatch() || shape.match(sql).hasMatch();
}

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

Database::RecordsetPlan Database::recordsetPlan(const QString& sql)
{
    if (const RecordsetPlan* found = cachedPlan(sql))
        return *found;
    QString text = sql.trimmed();
    static const QRegularExpression tableOnly(QStringLiteral("^(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w$]+)$"));
    if (tableOnly.match(text).hasMatch())
        text = QStringLiteral("SELECT * FROM ") + text;

    // An updatable recordset reads the rowid of each row in a hidden first column.
    RecordsetPlan plan{text, text, QString()};
    static const QRegularExpression selectWord(QStringLiteral("^\\s*SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!readOnlyShape(text)) {
        const QString rowidSql = QString(text).replace(selectWord, QStringLiteral("SELECT rowid, "));
        QString table;
        if (sqlite3_stmt* stmt = tryCachedStatement(rowidSql)) {
            const int n = sqlite3_column_count(stmt);
            table = ::quorvel::db::text(sqlite3_column_table_name(stmt, 0));
            for (int i = 1; i < n && !table.isEmpty(); ++i) {
                if (!sqlite3_column_origin_name(stmt, i) ||
                    table.compare(::quorvel::db::text(sqlite3_column_table_name(stmt, i)), Qt::CaseInsensitive) != 0)
                    table.clear();
            }
        }
        if (!table.isEmpty())
            plan = RecordsetPlan{text, rowidSql, table};
        else
            refuse(rowidSql);
    }
    // A text the engine refuses is not remembered: it raises its error each time it is opened.
    cachedStatement(plan.statement);
    rememberPlan(sql, plan);
    return plan;
}

struct Database::RecordsetShape {
    int preparations = 0; // the engine's count of the statement's preparations it was read after
    QStringList names;
    QHash<QString, int> byName;
    QStringList columns;
    QList<ColumnKind> kinds;
    QList<bool> currency;
};

std::shared_ptr<const Database::RecordsetShape> Database::recordsetShape(sqlite3_stmt* stmt, int first)
{
    // The engine prepares a statement anew when the schema changed under it; its fields may differ then.
    const int preparations = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (std::shared_ptr<const RecordsetShape> cached = cachedShape(stmt);
        cached && cached->preparations == preparations)
        return cached;
    auto shape = std::make_shared<RecordsetShape>();
    shape->preparations = preparations;
    const int n = sqlite3_column_count(stmt);
    QStringList lowered;
    QHash<QString, int> seen;
    for (int i = first; i < n; ++i) {
        shape->names.append(::quorvel::db::text(sqlite3_column_name(stmt, i)));
        shape->columns.append(::quorvel::db::text(sqlite3_column_origin_name(stmt, i)));
        const char* decl = sqlite3_column_decltype(stmt, i);
        shape->kinds.append(columnKind(decl));
        shape->currency.append(decl && QByteArray(decl).toUpper().startsWith("CURRENCY"));
        lowered.append(shape->names.last().toLower());
        seen[lowered.last()] += 1;
    }
    // After "SELECT *" over a join a name that two tables share reads as "Table.Field".
    for (int i = 0; i < shape->names.size(); ++i) {
        const QString tableName = ::quorvel::db::text(sqlite3_column_table_name(stmt, i + first));
        if (seen.value(lowered[i]) > 1 && !tableName.isEmpty()) {
            shape->names[i] = tableName + QLatin1Char('.') + shape->names[i];
            lowered[i] = shape->names[i].toLower();
        }
        if (!shape->byName.contains(lowered[i]))
            shape->byName.insert(lowered[i], i);
    }
    rememberShape(stmt, shape);
    return shape;
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params)
{
    sqlite3* db = handle();
    const RecordsetPlan plan = recordsetPlan(sql);
    sqlite3_stmt* stmt = cachedStatement(plan.statement);
    const bool withRowid = !plan.table.isEmpty();
    const QString& table = plan.table;
    const QString& text = plan.text;
    const int first = withRowid ? 1 : 0;
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw Error(err::TooFewParameters, QStringLiteral("Too few parameters. Expected %1.").arg(expected));
    bindValues(stmt, params);

    auto d = std::make_shared<Recordset::Data>();
    d->db = shared_from_this();
    if (withRowid)
        d->table = table;
    const int n = sqlite3_column_count(stmt);
    const std::shared_ptr<const RecordsetShape> shape = recordsetShape(stmt, first);
    d->names = shape->names;
    d->byName = shape->byName;
    d->columns = shape->columns;
    d->kinds = shape->kinds;
    d->currency = shape->currency;

    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = first; i < n; ++i)
            d->cells.push_back(columnValue(stmt, i, d->kinds[i - first]));
        ++d->rowCount;
        if (withRowid)
            d->rowids.push_back(sqlite3_column_int64(stmt, 0));
    }
    endLockWait();
    if (rc != SQLITE_DONE) {
        const Error error = mapEngineError(db, text);
        sqlite3_reset(stmt);
        throw error;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    d->deleted.assign(d->rowCount, false);

    Recordset rs;
    rs.d = std::move(d);
    rs.m_pos = 0;
    rs.m_reached = rs.d->rowCount == 0 ? 0 : 1;
    return rs;
}

Recordset::Recordset() : d(std::make_shared<Data>()) {}

bool Recordset::eof() const
{
    return m_pos >= d->rowCount;
}

bool Recordset::bof() const
{
    return m_pos < 0 || d->rowCount == 0;
}

void Recordset::touch()
{
    m_mode = EditMode::None;
    if (m_pos >= 0 && m_pos < d->rowCount)
        m_reached = std::max(m_reached, m_pos + 1);
}

void Recordset::moveFirst()
{
    if (d->rowCount == 0)
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    m_pos = 0;
    while (m_pos < d->rowCount && d->deleted[m_pos])
        ++m_pos;
    touch();
}

void Recordset::moveLast()
{
    if (d->rowCount == 0)
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    m_pos = d->rowCount - 1;
    while (m_pos >= 0 && d->deleted[m_pos])
        --m_pos;
    m_reached = d->rowCount;
    touch();
}

void Recordset::moveNext()
{
    if (eof())
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    do
        ++m_pos;
    while (m_pos < d->rowCount && d->deleted[m_pos]);
    touch();
}

void Recordset::movePrevious()
{
    if (bof())
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    do
        --m_pos;
    while (m_pos >= 0 && d->deleted[m_pos]);
    touch();
}

int Recordset::recordCount() const
{
    int gone = 0;
    for (int i = 0; i < std::min(m_reached, int(d->deleted.size())); ++i)
        gone += d->deleted[i] ? 1 : 0;
    return m_reached - gone;
}

int Recordset::fieldCount() const
{
    return int(d->names.size());
}

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(err::ItemNotFound, errorText(err::ItemNotFound));
    return d->names[index];
}

int Recordset::fieldIndex(const QString& name) const
{
    Data::Recent& recent = d->recent[(quintptr(name.constData()) / sizeof(QChar)) % d->recent.size()];
    if (recent.at == name.constData() && recent.name == name)
        return recent.index;
    int index;
    if (const auto known = d->resolved.constFind(name); known != d->resolved.cend()) {
        index = *known;
    } else {
        index = d->byName.value(name.toLower(), -1);
        d->resolved.insert(name, index);
    }
    recent = {name.constData(), QString(name.constData(), name.size()), index};
    return index;
}

int Recordset::fieldOrThrow(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(err::ItemNotFound, errorText(err::ItemNotFound));
    return i;
}

void Recordset::requireCurrent() const
{
    if (bof() || eof())
        throw Error(err::NoCurrentRecord, errorText(err::NoCurrentRecord));
    if (d->deleted[m_pos])
        throw Error(err::NoCurrentRecordAfterDelete, errorText(err::NoCurrentRecordAfterDelete));
}

QVariant Recordset::field(const QString& name) const
{
    return field(fieldOrThrow(name));
}

QVariant Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(err::ItemNotFound, errorText(err::ItemNotFound));
    if (m_mode != EditMode::None)
        return m_buffer[index];
    requireCurrent();
    return d->row(m_pos)[index];
}

bool Recordset::isUpdatable() const
{
    return !d->table.isEmpty() && d->db && !d->db->isReadOnly();
}

void Recordset::requireUpdatable() const
{
    if (!isUpdatable())
        throw Error(err::NotUpdatable, errorText(err::NotUpdatable));
    if (!d->db->m_db)
        d->db->handle(); // raises for a closed database
    d->db->requireNoWait();
}

void Recordset::addNew()
{
    requireUpdatable();
    Database& db = *d->db;
    if (!d->tableInfoRead) {
        // Defaults and the AutoNumber key, as the new row starts with them.
        const Recordset info =
            db.openRecordset(QStringLiteral("SELECT name, dflt_value, pk, type FROM pragma_table_info(?)"), {d->table});
        const Recordset master = db.openRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {d->table});
        const QString tableSql = master.eof() ? QString() : master.field(0).toString();
        const bool autoIncrement = tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        const Recordset triggers =
            db.openRecordset(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                                            "COLLATE NOCASE UNION ALL SELECT 1 FROM sqlite_temp_master "
                                            "WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE"),
                             {d->table});
        int keyColumns = 0;
        for (Recordset rs = info; !rs.eof(); rs.moveNext())
            keyColumns += rs.field(2).toInt() > 0 ? 1 : 0;
        const int n = fieldCount();
        d->defaults = QVariantList(n);
        d->affinities.assign(n, Affinity::Blob);
        d->leftOut.assign(n, std::nullopt);
        d->literalDefault.assign(n, false);
        static const QRegularExpression descendingKey(QStringLiteral("\\bPRIMARY\\s+KEY\\s+DESC\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
        d->readBack = !triggers.eof() || tableSql.contains(QLatin1String("ON CONFLICT"), Qt::CaseInsensitive) ||
                      descendingKey.match(tableSql).hasMatch() ||
                      QSet<QString>(d->columns.begin(), d->columns.end()).size() != d->columns.size();
        static const QRegularExpression literal(
            QStringLiteral("^\\s*([+-]?\\s*[0-9.]+(e[+-]?[0-9]+)?|'([^']|'')*'|x'[0-9a-f]*'|null|true|false)\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        for (Recordset rs = info; !rs.eof(); rs.moveNext()) {
            int index = -1;
            for (int k = 0; k < d->columns.size(); ++k)
                if (d->columns[k].compare(rs.field(0).toString(), Qt::CaseInsensitive) == 0)
                    index = k;
            if (index < 0)
                continue;
            const QString type = rs.field(3).toString();
            d->affinities[index] = columnAffinity(type);
            // A lone INTEGER key is the rowid.
            if (keyColumns == 1 && rs.field(2).toInt() == 1 &&
                type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                d->rowidField = index;
            if (autoIncrement && index == d->rowidField)
                d->autoNumber = index;
            else if (!rs.field(1).isNull()) {
                const Recordset value = db.openRecordset(QStringLiteral("SELECT ") + rs.field(1).toString());
                d->defaults[index] = value.field(0);
                d->literalDefault[index] = literal.match(rs.field(1).toString()).hasMatch();
            } else {
                d->leftOut[index] = QVariant();
            }
        }
        d->tableInfoRead = true;
    }
    m_buffer = d->defaults;
    m_changed.assign(fieldCount(), false);
    Database::Cache& cache = *db.m_cache;
    if (d->autoNumber >= 0 && !d->readBack && cache.known && cache.known->table == d->table &&
        sqlite3_txn_state(db.m_db, "main") == SQLITE_TXN_WRITE) {
        // Nothing but this recordset ran since its table's highest number became known, and no other
        // connection can write before this transaction ends: the next number follows, and it is
        // written to the sequence only when another statement runs before the row's own INSERT.
        d->takenNumber = (cache.pending ? cache.pending->number : cache.known->number) + 1;
        cache.pending = Database::Cache::Sequence{d->table, d->takenNumber};
        m_buffer[d->autoNumber] = int(d->takenNumber);
        m_changed[d->autoNumber] = true;
    } else if (d->autoNumber >= 0) {
        // The next number is used up now, whether or not the row is saved: one statement takes it from
        // the table's sequence, never below the highest key the table holds.
        if (d->nextNumberSql.isEmpty())
            d->nextNumberSql = QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT max(rowid) "
                                              "FROM ") +
                               quotedName(d->table) + QStringLiteral("), 0)) + 1 WHERE name = ? RETURNING seq");
        if (d->tableUtf8.isEmpty())
            d->tableUtf8 = d->table.toUtf8();
        sqlite3_stmt* take = db.cachedStatement(d->nextNumberSql);
        sqlite3_bind_text(take, 1, d->tableUtf8.constData(), int(d->tableUtf8.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(take);
        const bool taken = rc == SQLITE_ROW;
        qint64 number = 0;
        if (taken) {
            number = sqlite3_column_int64(take, 0);
            rc = sqlite3_step(take);
        }
        endLockWait();
        const int code = sqlite3_extended_errcode(db.handle());
        sqlite3_reset(take);
        if (rc != SQLITE_DONE)
            db.raise(code, d->nextNumberSql);
        if (!taken) {
            // The table has not numbered a row yet: its sequence starts after the keys it holds.
            number = db.openRecordset(QStringLiteral("SELECT coalesce(max(rowid), 0) + 1 FROM ") + quotedName(d->table))
                         .field(0)
                         .toLongLong();
            db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {d->table, number});
        }
        m_buffer[d->autoNumber] = int(number);
        m_changed[d->autoNumber] = true;
        d->takenNumber = number;
        cache.known = Database::Cache::Sequence{d->table, number};
    }
    m_mode = EditMode::Add;
}

void Recordset::edit()
{
    requireUpdatable();
    requireCurrent();
    m_buffer = QVariantList(d->row(m_pos), d->row(m_pos + 1));
    m_changed.assign(fieldCount(), false);
    m_mode = EditMode::Edit;
}

void Recordset::setField(const QString& name, const QVariant& value)
{
    setField(fieldOrThrow(name), value);
}

void Recordset::setField(int index, const QVariant& value)
{
    if (index < 0 || index >= fieldCount())
        throw Error(err::ItemNotFound, errorText(err::ItemNotFound));
    if (m_mode == EditMode::None)
        throw Error(err::UpdateWithoutAddNew, errorText(err::UpdateWithoutAddNew));
    QVariant v = value;
    if (d->currency[index] && !v.isNull() && v.canConvert<double>() && v.metaType().id() != QMetaType::QString)
        v = std::round(v.toDouble() * 10000.0) / 10000.0;
    m_buffer[index] = v;
    m_changed[index] = true;
}

bool Recordset::reloadRow(qint64 rowid, int row)
{
    if (d->rowSql.isEmpty()) {
        QStringList cols;
        for (const QString& c : std::as_const(d->columns))
            cols.append(quotedName(c));
        d->rowSql = QStringLiteral("SELECT ") + cols.join(QLatin1String(", ")) + QStringLiteral(" FROM ") +
                    quotedName(d->table) + QStringLiteral(" WHERE rowid = ?");
    }
    sqlite3_stmt* stmt = d->db->cachedStatement(d->rowSql);
    sqlite3_bind_int64(stmt, 1, rowid);
    const int rc = sqlite3_step(stmt);
    endLockWait();
    if (rc != SQLITE_ROW) {
        sqlite3_reset(stmt);
        return false;
    }
    if (row < 0) {
        for (int i = 0; i < fieldCount(); ++i)
            d->cells.push_back(columnValue(stmt, i, d->kinds[i]));
        ++d->rowCount;
        d->rowids.push_back(rowid);
        d->deleted.push_back(false);
    } else {
        auto cell = d->row(row);
        for (int i = 0; i < fieldCount(); ++i)
            *cell++ = columnValue(stmt, i, d->kinds[i]);
    }
    sqlite3_reset(stmt);
    return true;
}

bool Recordset::appendWrittenRow(qint64 rowid)
{
    if (d->readBack)
        return false;
    const int n = fieldCount();
    const auto start = d->cells.size();
    for (int i = 0; i < n; ++i) {
        std::optional<QVariant> value;
        if (m_changed[i])
            value = storedValue(m_buffer[i], d->affinities[i], d->kinds[i]);
        else if (i == d->rowidField)
            value = storedValue(qlonglong(rowid), Affinity::Numeric, d->kinds[i]);
        else
            value = d->leftOut[i];
        if (!value) {
            d->cells.resize(start);
            return false;
        }
        d->cells.push_back(*std::move(value));
    }
    ++d->rowCount;
    d->rowids.push_back(rowid);
    d->deleted.push_back(false);
    return true;
}

void Recordset::learnLeftOut()
{
    if (d->rowCount == 0)
        return;
    auto row = d->row(d->rowCount - 1);
    for (int i = 0; i < fieldCount(); ++i)
        if (!m_changed[i] && d->literalDefault[i] && !d->leftOut[i])
            d->leftOut[i] = row[i];
}

void Recordset::update()
{
    if (m_mode == EditMode::None)
        throw Error(err::UpdateWithoutAddNew, errorText(err::UpdateWithoutAddNew));
    requireUpdatable();
    Database& db = *d->db;
    QVariantList values;
    values.reserve(fieldCount() + 1);
    for (int i = 0; i < fieldCount(); ++i)
        if (m_changed[i])
            values.append(m_buffer[i]);
    auto changedColumns = [&] {
        QStringList cols;
        for (int i = 0; i < fieldCount(); ++i)
            if (m_changed[i])
                cols.append(quotedName(d->columns[i]));
        return cols;
    };
    if (m_mode == EditMode::Add) {
        // Rows added one after the other mostly set the same fields: their statement is made once.
        if (d->insertSql.isEmpty() || d->insertFields != m_changed) {
            const QStringList cols = changedColumns();
            QString sql = QStringLiteral("INSERT INTO ") + quotedName(d->table);
            if (cols.isEmpty())
                sql += QStringLiteral(" DEFAULT VALUES");
            else
                sql += QStringLiteral(" (") + cols.join(QLatin1String(", ")) + QStringLiteral(") VALUES (") +
                       QStringList(values.size(), QStringLiteral("?")).join(QLatin1String(", ")) + QLatin1Char(')');
            d->insertSql = sql;
            d->insertFields = m_changed;
        }
        // The row takes the number its addNew took while nothing else ran: its INSERT writes the
        // number to the sequence itself, and the next row's number is known.
        Database::Cache& cache = *db.m_cache;
        const bool taken = d->autoNumber >= 0 && m_changed[d->autoNumber] &&
                           m_buffer[d->autoNumber].toLongLong() == d->takenNumber && cache.known &&
                           cache.known->table == d->table &&
                           (cache.pending ? cache.pending->number == d->takenNumber
                                          : cache.known->number == d->takenNumber);
        if (taken) {
            sqlite3_stmt* stmt = cache.statements.value(d->insertSql);
            if (stmt) {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            } else {
                stmt = db.cachedStatement(d->insertSql); // once: writes the pending number first
            }
            bindValues(stmt, values);
            try {
                db.runStatement(stmt, d->insertSql);
            } catch (...) {
                cache.known.reset();
                if (sqlite3_get_autocommit(db.m_db))
                    cache.pending.reset(); // the engine gave up the transaction, and the number with it
                throw;
            }
            cache.pending.reset();
            cache.known = Database::Cache::Sequence{d->table, d->takenNumber};
        } else {
            db.execute(d->insertSql, values);
        }
        const bool atEnd = eof();
        const qint64 rowid = sqlite3_last_insert_rowid(db.m_db);
        if (!appendWrittenRow(rowid) && reloadRow(rowid, -1))
            learnLeftOut();
        if (atEnd)
            m_pos = d->rowCount;
        ++m_reached;
    } else {
        if (QStringList cols = changedColumns(); !cols.isEmpty()) {
            for (QString& c : cols)
                c += QStringLiteral(" = ?");
            values.append(d->rowids[m_pos]);
            db.execute(QStringLiteral("UPDATE ") + quotedName(d->table) + QStringLiteral(" SET ") +
                           cols.join(QLatin1String(", ")) + QStringLiteral(" WHERE rowid = ?"),
                       values);
        }
        reloadRow(d->rowids[m_pos], m_pos);
    }
    m_mode = EditMode::None;
    m_buffer.clear();
}

void Recordset::cancelUpdate()
{
    if (m_mode == EditMode::None)
        throw Error(err::UpdateWithoutAddNew, errorText(err::UpdateWithoutAddNew));
    m_mode = EditMode::None;
    m_buffer.clear();
}

void Recordset::remove()
{
    requireUpdatable();
    requireCurrent();
    d->db->execute(QStringLiteral("DELETE FROM ") + quotedName(d->table) + QStringLiteral(" WHERE rowid = ?"),
                   {d->rowids[m_pos]});
    d->deleted[m_pos] = true;
    m_mode = EditMode::None;
}

Recordset Recordset::clone() const
{
    Recordset copy;
    copy.d = d;
    copy.m_pos = 0;
    copy.m_reached = std::min(m_reached, d->rowCount);
    return copy;
}

void Recordset::close()
{
    d = std::make_shared<Data>();
    m_pos = 0;
    m_reached = 0;
    m_mode = EditMode::None;
    m_buffer.clear();
}

} // namespace quorvel::db
