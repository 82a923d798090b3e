#include "platform/db/LegacyReader.h"

#include "platform/db/Error.h"
#include "platform/db/JetFile.h"
#include "platform/db/Values.h"
#include "platform/sys/ReplacedFile.h"
#include "platform/sys/SharedFolder.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mdbtools.h>
#include <memory>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::db {

namespace {

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw mapSqliteError(sqlite3_extended_errcode(db), text, sql);
}

QString columnType(const jet::Column& col, bool jet3)
{
    switch (col.type) {
    case MDB_BOOL: return QStringLiteral("YESNO");
    case MDB_BYTE: return QStringLiteral("TINYINT");
    case MDB_INT: return QStringLiteral("SMALLINT");
    case MDB_LONGINT: return QStringLiteral("INTEGER");
    case MDB_MONEY: return QStringLiteral("CURRENCY");
    case MDB_FLOAT: return QStringLiteral("REAL");
    case MDB_DOUBLE:
    case MDB_NUMERIC: return QStringLiteral("DOUBLE");
    case MDB_DATETIME: return QStringLiteral("DATETIME");
    case MDB_TEXT: return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(jet3 ? col.size : col.size / 2);
    case MDB_MEMO:
    case MDB_REPID: return QStringLiteral("TEXT COLLATE NOCASE");
    default: return QStringLiteral("BLOB");
    }
}

using TableDef = std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)>;

// The columns of a table as the library reads its definition.
std::vector<jet::Column> readColumns(MdbCatalogEntry* entry, jet::File& file)
{
    const TableDef table(mdb_read_table(entry), &mdb_free_tabledef);
    if (!table)
        file.damaged();
    // Column definitions the library cannot read (they run past the table's pages) leave it none.
    const GPtrArray* columns = mdb_read_columns(table.get());
    if (!columns || columns != table->columns || columns->len < table->num_cols)
        file.damaged();
    // The names as the reader reads the file's text: each column's is that of the entry of its number (a
    // number given twice is damage, refused when the rows are read).
    const std::vector<jet::ColumnName> names = file.columnNames(quint32(entry->table_pg));
    if (names.size() != table->num_cols)
        file.damaged();
    std::array<std::vector<size_t>, 256> byNumber;
    for (size_t i = names.size(); i-- > 0;)
        byNumber[size_t(names[i].number)].push_back(i);
    std::vector<jet::Column> read;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (col->col_num < 0 || col->col_num > 255 || byNumber[size_t(col->col_num)].empty())
            file.damaged();
        const jet::ColumnName& named = names[byNumber[size_t(col->col_num)].back()];
        byNumber[size_t(col->col_num)].pop_back();
        if (named.type != col->col_type)
            file.damaged();
        jet::Column c;
        c.name = named.name;
        c.type = col->col_type;
        // The library gives a Yes/No column no length: the definition's own tells whether it is one.
        c.size = col->col_type == MDB_BOOL ? named.size : col->col_size;
        c.fixed = col->is_fixed != 0;
        c.fixedOffset = col->fixed_offset;
        c.variableIndex = int(col->var_col_num);
        c.rowIndex = col->col_num;
        // A Decimal column's definition gives its precision, then its scale: the library keeps the
        // second in col_prec (and prints the column's values with it).
        c.scale = col->col_prec;
        read.push_back(c);
    }
    return read;
}

struct UserTable {
    QString name;
    quint32 page;
};

// The user tables of the file's catalog (the system table whose definition is on page 2), in the
// catalog's order. The objects' properties, which the catalog keeps beside their names, are not read.
std::vector<UserTable> userTables(MdbHandle* mdb, jet::File& file)
{
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
    const std::vector<jet::Column> columns = readColumns(&objects, file);
    jet::Table catalog{2, {}};
    for (const char* name : {"Id", "Name", "Type", "Flags"}) {
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const jet::Column& c) { return c.name == QLatin1String(name); });
        if (column == columns.end())
            file.damaged();
        catalog.columns.push_back(*column);
    }
    std::vector<UserTable> tables;
    std::set<quint32> pages;
    file.forEachRow(catalog, [&](const QVariantList& row) {
        if (row.at(2) != QVariant(qint64(MDB_TABLE)))
            return;
        if (row.at(0).typeId() != QMetaType::LongLong || row.at(1).typeId() != QMetaType::QString)
            file.damaged();
        MdbCatalogEntry entry{};
        entry.object_type = MDB_TABLE;
        entry.flags = int(row.at(3).toLongLong());
        if (!mdb_is_user_table(&entry))
            return;
        const quint32 page = quint32(row.at(0).toLongLong()) & 0x00FFFFFF;
        // Each table has a definition of its own.
        if (!pages.insert(page).second)
            file.damaged();
        tables.push_back({row.at(1).toString(), page});
    });
    return tables;
}

void bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(stmt, index, value.toDouble()); break;
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(stmt, index);
    }
}

void copyTable(MdbHandle* mdb, jet::File& file, const UserTable& user, sqlite3* target)
{
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = user.page;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", user.name.toUtf8().constData());
    // The library reads a definition whose pages are all there.
    file.checkDefinition(user.page);
    const jet::Table table{user.page, readColumns(&entry, file)};
    // A name SQLite keeps for itself (a valid Jet name) is none of the program's tables: its rows are
    // read, as every table's, and left out.
    if (user.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        file.forEachRow(table, [](const QVariantList&) {});
        return;
    }
    QStringList defs, names;
    for (const jet::Column& c : table.columns) {
        names.append(quotedName(c.name));
        defs.append(names.last() + QLatin1Char(' ') + columnType(c, file.jet3()));
    }
    const QString name = quotedName(user.name);
    const QByteArray create = (QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") +
                               defs.join(QLatin1String(", ")) + QLatin1Char(')'))
                                  .toUtf8();
    // Names that cannot make a table (two alike) come from a damaged catalog or definition.
    const int created = sqlite3_exec(target, create.constData(), nullptr, nullptr, nullptr);
    if (created == SQLITE_ERROR)
        file.damaged();
    if (created != SQLITE_OK)
        throw mapSqliteError(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    const QByteArray insert =
        (QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + names.join(QLatin1String(", ")) +
         QStringLiteral(") VALUES (") + QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", ")) +
         QLatin1Char(')'))
            .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(target, insert.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw mapSqliteError(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(stmt, &sqlite3_finalize);
    file.forEachRow(table, [&](const QVariantList& row) {
        for (int i = 0; i < row.size(); ++i)
            bind(stmt, i + 1, row.at(i));
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            throw mapSqliteError(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    });
}

struct Handle {
    MdbHandle* mdb;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

std::function<void(const char*)> g_moment;

void moment(const char* name)
{
    if (g_moment)
        g_moment(name);
}

// How often a file that changes while it is read is read again before it is refused, and how long a
// reading waits for the step of the file's times to pass.
constexpr int kReadings = 3;
constexpr qint64 kLongestWait = 3000000000;

// The file the path names, opened once for the whole reading: links on the way to it followed as the
// user named them, the file itself opened without following a link put at its name and without blocking
// on a pipe; looked at again where a link took the file's place meanwhile. Something other than a plain
// file is no database (3343).
int openToRead(const QString& path)
{
    for (int look = 0;; ++look) {
        const QByteArray name = QFile::encodeName(sys::FileBehind(path));
        const int fd = sys::RetryingOnSignal(
            [&] { return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW); });
        if (fd < 0 && errno == ELOOP && look < kReadings)
            continue;
        if (fd < 0)
            throw fileError(errno, path, Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, path)));
        struct stat file;
        if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode))
            return fd;
        ::close(fd);
        throw Error(err::UnrecognizedFormat, errorText(err::UnrecognizedFormat, path));
    }
}

// Reads the file open at fd into target, inside the transaction the caller holds: every page through the
// descriptor, and the library handed the descriptor's own path, so that all of it comes from one file.
bool readOnce(int fd, const QString& path, sqlite3* target)
{
    moment("opened");
    QByteArray header(0x15, '\0');
    const int got = sys::RetryingOnSignal([&] { return int(::pread(fd, header.data(), size_t(header.size()), 0)); });
    header.truncate(std::max(got, 0));
    const FileKind kind = fileKindOf(header);
    if (kind != FileKind::Jet3 && kind != FileKind::Jet4)
        throw Error(err::UnrecognizedFormat, errorText(err::UnrecognizedFormat, path));
    jet::File file(fd, path, kind == FileKind::Jet3);
    moment("definitions");
    // The library reads the definitions of the tables and their columns; the reader reads the rest.
    Handle h{mdb_open(QFile::encodeName(sys::DescriptorPath(fd)).constData(), MDB_NOFLAGS)};
    struct stat opened, reached;
    if (!h.mdb || ::fstat(fd, &opened) != 0 || ::fstat(fileno(h.mdb->f->stream), &reached) != 0 ||
        !sys::SameFile(opened, reached))
        file.damaged();
    if ((h.mdb->f->jet_version == MDB_VER_JET3) != file.jet3())
        file.damaged();
    file.checkDefinition(2);
    for (const UserTable& table : userTables(h.mdb, file))
        copyTable(h.mdb, file, table, target);
    moment("read");
    return file.jet3();
}

} // namespace

JetReading readJetFile(const QString& path, sqlite3* target, DoubtfulTimes doubtful)
{
    const int fd = openToRead(path);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    const auto look = [&] {
        const std::optional<sys::FileStamp> stamp = sys::FileStamp::of(fd);
        if (!stamp)
            throw Error(err::CannotOpenForWriting, errorText(err::CannotOpenForWriting, path));
        return *stamp;
    };
    const auto changedEachTime = [&] {
        return Error(err::CannotUseFile,
                     errorText(err::CannotUseFile, path) +
                         QStringLiteral(" It changed each time it was read: another program is writing it. Try again "
                                        "once that program is done with it."));
    };
    const auto rollBack = [&] { sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr); };
    for (int reading = 1;; ++reading) {
        JetReading read{look(), false, false, {}};
        qint64 now = sys::FileClockNow();
        // A write just after the stamp could leave it as it is.
        if (doubtful == DoubtfulTimes::WaitOut && read.stamp.doubtfulUntil() > now &&
            read.stamp.doubtfulUntil() - now <= kLongestWait) {
            QThread::usleep(quint64(read.stamp.doubtfulUntil() - now) / 1000 + 1);
            read.stamp = look();
            now = sys::FileClockNow();
        }
        read.vouched = read.stamp.doubtfulUntil() <= now;
        run(target, QStringLiteral("BEGIN"));
        try {
            read.jet3 = readOnce(fd, path, target);
            read.digest = sys::ContentDigest(fd);
        } catch (const Error&) {
            rollBack();
            // What does not hold together is damage only in a file that stayed as it was, by a stamp that
            // would have shown a write. A stamp too recent for that is looked at again once its step is
            // over, and the file read again.
            const sys::FileStamp after = look();
            const qint64 wait = read.stamp.doubtfulUntil() - sys::FileClockNow();
            if (after.sameAs(read.stamp) && (read.vouched || wait > kLongestWait))
                throw;
            if (reading == kReadings)
                throw changedEachTime();
            if (after.sameAs(read.stamp) && wait > 0)
                QThread::usleep(quint64(wait) / 1000 + 1);
            continue;
        } catch (...) {
            rollBack();
            throw;
        }
        if (look().sameAs(read.stamp)) {
            run(target, QStringLiteral("COMMIT"));
            return read;
        }
        rollBack();
        if (reading == kReadings)
            throw changedEachTime();
    }
}

namespace testing {

void SetLegacyReadingMoment(std::function<void(const char*)> call)
{
    g_moment = std::move(call);
}

} // namespace testing

} // namespace quorvel::db
