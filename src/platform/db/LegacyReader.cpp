#include "platform/db/LegacyReader.h"

#include "platform/db/Error.h"
#include "platform/db/Values.h"
#include "platform/sys/NumericLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mdbtools.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace quorvel::db {

namespace {

[[noreturn]] void unreadable(const QString& path)
{
    throw Error(err::CorruptFile, errorText(err::CorruptFile, path));
}

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw mapSqliteError(sqlite3_extended_errcode(db), text, sql);
}

QString columnType(const MdbColumn* col, bool jet3)
{
    switch (col->col_type) {
    case MDB_BOOL: return QStringLiteral("YESNO");
    case MDB_BYTE: return QStringLiteral("TINYINT");
    case MDB_INT: return QStringLiteral("SMALLINT");
    case MDB_LONGINT: return QStringLiteral("INTEGER");
    case MDB_MONEY: return QStringLiteral("CURRENCY");
    case MDB_FLOAT: return QStringLiteral("REAL");
    case MDB_DOUBLE:
    case MDB_NUMERIC: return QStringLiteral("DOUBLE");
    case MDB_DATETIME: return QStringLiteral("DATETIME");
    case MDB_TEXT: return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(jet3 ? col->col_size : col->col_size / 2);
    case MDB_MEMO:
    case MDB_REPID: return QStringLiteral("TEXT COLLATE NOCASE");
    default: return QStringLiteral("BLOB");
    }
}

// The row offsets of a data page carry flags in their top bits; the library strips them the same way.
constexpr int kRowOffsetMask = 0x1fff;

// Whether the fields of the row just fetched are Null (text binding gives "" for both). The row is
// cracked again from its own page, with its start and length held to the page: a row that does not
// fit is a damaged file.
std::vector<bool> nullFlags(MdbTableDef* table, const QString& path)
{
    MdbHandle* mdb = table->entry->mdb;
    std::vector<bool> flags(table->num_cols, false);
    if (table->cur_row == 0)
        return flags;
    if (mdb->cur_pg != table->cur_phys_pg && mdb_read_pg(mdb, table->cur_phys_pg) != mdb->fmt->pg_size)
        unreadable(path);
    int start = 0;
    size_t length = 0;
    if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &length) != 0)
        unreadable(path);
    start &= kRowOffsetMask;
    const auto pageSize = size_t(mdb->fmt->pg_size);
    if (length == 0 || size_t(start) >= pageSize || length > pageSize - size_t(start))
        unreadable(path);
    std::vector<MdbField> fields(table->num_cols + 1);
    const int n = mdb_crack_row(table, start, length, fields.data());
    if (n < 0)
        unreadable(path);
    for (int i = 0; i < n && i < int(table->num_cols); ++i)
        if (fields[i].colnum >= 0 && fields[i].colnum < int(table->num_cols))
            flags[fields[i].colnum] = fields[i].is_null != 0;
    return flags;
}

void bindText(sqlite3_stmt* stmt, int index, const char* text, int len)
{
    sqlite3_bind_text(stmt, index, text, len, SQLITE_TRANSIENT);
}

using TableDef = std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)>;

// The definition of the table and its columns.
TableDef readTable(MdbCatalogEntry* entry, const QString& path)
{
    TableDef table(mdb_read_table(entry), &mdb_free_tabledef);
    if (!table)
        unreadable(path);
    // Column definitions the library cannot read (they run past the table's pages) leave it none.
    const GPtrArray* columns = mdb_read_columns(table.get());
    if (!columns || columns != table->columns || columns->len < table->num_cols)
        unreadable(path);
    return table;
}

// The user tables of the file's catalog (the system table on page 2), read as the library reads its
// catalog but without the objects' properties, which the reader never uses: the library's reading
// of those never ends on a property record that gives its length as 0.
std::vector<MdbCatalogEntry> userTables(MdbHandle* mdb, const QString& path)
{
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
    const TableDef table = readTable(&objects, path);
    QByteArray id(MDB_BIND_SIZE, '\0'), name(MDB_BIND_SIZE, '\0'), type(MDB_BIND_SIZE, '\0'), flags(MDB_BIND_SIZE, '\0');
    const auto bind = [&](const char* column, QByteArray& buffer) {
        if (mdb_bind_column_by_name(table.get(), const_cast<gchar*>(column), buffer.data(), nullptr) == -1)
            unreadable(path);
    };
    bind("Id", id);
    bind("Name", name);
    bind("Type", type);
    bind("Flags", flags);
    std::vector<MdbCatalogEntry> tables;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (std::strtol(type.constData(), nullptr, 10) != MDB_TABLE)
            continue;
        MdbCatalogEntry entry{};
        entry.mdb = mdb;
        std::snprintf(entry.object_name, sizeof entry.object_name, "%s", name.constData());
        entry.object_type = MDB_TABLE;
        entry.table_pg = std::strtol(id.constData(), nullptr, 10) & 0x00FFFFFF;
        entry.flags = int(std::strtol(flags.constData(), nullptr, 10));
        if (mdb_is_user_table(&entry))
            tables.push_back(entry);
    }
    return tables;
}

// The whole value of an OLE or binary field, read chunk by chunk as the library's own full read does. The
// chain of a damaged file's pages can lead back into itself, which that read follows for ever: no value
// holds more than the file.
QByteArray longValue(MdbHandle* mdb, MdbColumn* col, qint64 fileSize, const QString& path)
{
    constexpr size_t kChunk = 0x100000;
    char pointer[MDB_MEMO_OVERHEAD];
    std::memcpy(pointer, col->bind_ptr, MDB_MEMO_OVERHEAD);
    QByteArray value;
    const auto take = [&](size_t got) {
        if (qint64(got) > fileSize - qint64(value.size()))
            unreadable(path);
        value.append(static_cast<const char*>(col->bind_ptr), qsizetype(got));
    };
    take(mdb_ole_read(mdb, col, pointer, kChunk));
    while (const size_t got = mdb_ole_read_next(mdb, col, pointer))
        take(got);
    return value;
}

void copyTable(MdbHandle* mdb, MdbCatalogEntry* entry, sqlite3* target, bool jet3, const QString& path)
{
    const qint64 fileSize = QFileInfo(path).size();
    const TableDef owned = readTable(entry, path);
    MdbTableDef* table = owned.get();
    const int n = int(table->num_cols);
    QStringList defs, names;
    for (int i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names.append(quotedName(QString::fromUtf8(col->name)));
        defs.append(names.last() + QLatin1Char(' ') + columnType(col, jet3));
    }
    const QString name = quotedName(QString::fromUtf8(table->name));
    run(target, QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") + defs.join(QLatin1String(", ")) +
                    QLatin1Char(')'));

    std::vector<QByteArray> buffers(n, QByteArray(MDB_BIND_SIZE, '\0'));
    std::vector<int> lengths(n, 0);
    for (int i = 0; i < n; ++i)
        mdb_bind_column(table, i + 1, buffers[i].data(), &lengths[i]);
    const QByteArray insert = (QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") +
                               names.join(QLatin1String(", ")) + QStringLiteral(") VALUES (") +
                               QStringList(n, QStringLiteral("?")).join(QLatin1String(", ")) + QLatin1Char(')'))
                                  .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(target, insert.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw mapSqliteError(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(stmt, &sqlite3_finalize);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        const std::vector<bool> isNull = nullFlags(table, path);
        for (int i = 0; i < n; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            const char* text = buffers[i].constData();
            const int len = lengths[i];
            switch (col->col_type) {
            case MDB_BOOL: sqlite3_bind_int(stmt, i + 1, text[0] == '1' ? -1 : 0); break;
            case MDB_TEXT:
            case MDB_MEMO:
            case MDB_REPID:
                if (len == 0 && isNull[i])
                    sqlite3_bind_null(stmt, i + 1);
                else
                    bindText(stmt, i + 1, text, len);
                break;
            case MDB_OLE:
            case MDB_BINARY: {
                const QByteArray data = len > 0 ? longValue(mdb, col, fileSize, path) : QByteArray();
                if (!data.isEmpty())
                    sqlite3_bind_blob64(stmt, i + 1, data.constData(), sqlite3_uint64(data.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(stmt, i + 1);
                break;
            }
            case MDB_DATETIME:
                if (len == 0) {
                    sqlite3_bind_null(stmt, i + 1);
                } else if (len == 19 && QByteArray(text + 10, 9) == " 00:00:00") {
                    bindText(stmt, i + 1, text, 10); // a date without a time of day
                } else {
                    bindText(stmt, i + 1, text, len);
                }
                break;
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT:
                if (len == 0)
                    sqlite3_bind_null(stmt, i + 1);
                else
                    sqlite3_bind_int64(stmt, i + 1, QByteArray(text, len).toLongLong());
                break;
            default:
                if (len == 0)
                    sqlite3_bind_null(stmt, i + 1);
                else
                    sqlite3_bind_double(stmt, i + 1, QByteArray(text, len).toDouble());
                break;
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            throw mapSqliteError(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    }
}

struct Handle {
    MdbHandle* mdb;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

} // namespace

void readJetFile(const QString& path, sqlite3* target)
{
    // The library hands out Single and Double fields as text printed by the C library.
    const sys::CNumericScope cNumbers;
    // A file cut off inside a page cannot be a whole Jet file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, path));
    const QByteArray header = file.read(0x15);
    const qint64 pageSize = fileKindOf(header) == FileKind::Jet3 ? 2048 : 4096;
    if (file.size() < 2 * pageSize || file.size() % pageSize != 0)
        unreadable(path);
    file.close();

    Handle h{mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS)};
    if (!h.mdb)
        unreadable(path);
    mdb_set_date_fmt(h.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(h.mdb);
    std::vector<MdbCatalogEntry> tables = userTables(h.mdb, path);
    const bool jet3 = h.mdb->f->jet_version == MDB_VER_JET3;
    run(target, QStringLiteral("BEGIN"));
    try {
        for (MdbCatalogEntry& entry : tables)
            copyTable(h.mdb, &entry, target, jet3, path);
        run(target, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace quorvel::db
