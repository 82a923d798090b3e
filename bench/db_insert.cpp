// Inserting 100,000 rows in one transaction: a bare sqlite3 loop, the layer's bound statements,
// and the layer's addNew/update; each into a table without a key (argument 0) and into one whose
// AutoNumber key numbers the rows (argument 1). And 300 saves of one row each, a bare connection's and
// the layer's. The sides run interleaved unless flags say otherwise.
#include "BareSql.h"
#include "BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/db/Workspace.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace quorvel::db;

namespace {

constexpr int rows = 100000;


// The table the rows go into; with an AutoNumber key first when `numbered`.
TableDef part(bool numbered)
{
    TableDef table{QStringLiteral("Part"),
                   {{QStringLiteral("PartId"), FieldType::Long},
                    {QStringLiteral("Name"), FieldType::Text, 40},
                    {QStringLiteral("Price"), FieldType::Double},
                    {QStringLiteral("Made"), FieldType::DateTime}},
                   {},
                   {}};
    if (numbered)
        table.fields.prepend({QStringLiteral("PartKey"), FieldType::AutoNumber});
    return table;
}

QString name(int i)
{
    return QStringLiteral("Part number %1").arg(i);
}

void BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("bare.db")).toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, quorvel::bench::kEnginesOwnFiles);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;", nullptr,
                     nullptr, nullptr);
        QStringList columns;
        for (const FieldDef& field : part(state.range(0) != 0).fields)
            columns << columnSql(field);
        sqlite3_exec(db, ("CREATE TABLE Part (" + columns.join(", ") + ")").toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Part (PartId, Name, Price, Made) VALUES (?, ?, ?, ?)", -1, &stmt, nullptr);
        for (int i = 0; i < rows; ++i) {
            const QByteArray text = name(i).toUtf8();
            const QByteArray made = QDate(2024, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            sqlite3_bind_int(stmt, 1, i);
            sqlite3_bind_text(stmt, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 3, i * 0.25);
            sqlite3_bind_text(stmt, 4, made.constData(), int(made.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// Times `insert` (the 100,000 rows) on a new database with the table, inside one transaction.
template <typename Insert>
void throughLayer(benchmark::State& state, Insert insert)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("layer.mdb")));
        createTable(*db, part(state.range(0) != 0));
        Workspace ws(db);
        state.ResumeTiming();
        ws.beginTrans();
        insert(*db);
        ws.commitTrans();
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BoundStatements(benchmark::State& state)
{
    throughLayer(state, [](Database& db) {
        const QString sql = QStringLiteral("INSERT INTO Part (PartId, Name, Price, Made) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < rows; ++i)
            db.execute(sql, {i, name(i), i * 0.25, QDate(2024, 1, 1).addDays(i % 365)});
    });
}

void AddNewUpdate(benchmark::State& state)
{
    throughLayer(state, [](Database& db) {
        Recordset rs = db.openRecordset(QStringLiteral("Part"));
        for (int i = 0; i < rows; ++i) {
            rs.addNew();
            rs.setField(QStringLiteral("PartId"), i);
            rs.setField(QStringLiteral("Name"), name(i));
            rs.setField(QStringLiteral("Price"), i * 0.25);
            rs.setField(QStringLiteral("Made"), QDate(2024, 1, 1).addDays(i % 365));
            rs.update();
        }
    });
}

// Saves of one row each, as an editor's OK makes them: every save its own transaction, and so its own
// journal. The bare side runs the same statement on a plain connection with the same durability, through
// the engine's own file layer; the layer's side goes through the program's file layer of the shared
// folder (each journal made whole with the database's rights and the stamp of its database, removed as
// the save ends).
constexpr int saves = 300;

void BareSingleRowSaves(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("bare.db")).toUtf8();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, quorvel::bench::kEnginesOwnFiles) !=
                SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; "
                             "CREATE TABLE Part (PartId INTEGER, Name VARCHAR(40))",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Part (PartId, Name) VALUES (?, ?)", -1, &stmt, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < saves; ++i) {
            const QByteArray text = name(i).toUtf8();
            sqlite3_bind_int(stmt, 1, i);
            sqlite3_bind_text(stmt, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(stmt);
        }
        state.PauseTiming();
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * saves);
}

void SingleRowSaves(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("layer.mdb")));
        db->execute(QStringLiteral("CREATE TABLE Part (PartId INTEGER, Name VARCHAR(40))"));
        state.ResumeTiming();
        for (int i = 0; i < saves; ++i)
            db->execute(QStringLiteral("INSERT INTO Part (PartId, Name) VALUES (?, ?)"), {i, name(i)});
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * saves);
}

} // namespace

BENCHMARK(BareSingleRowSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(SingleRowSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BoundStatements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AddNewUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    return quorvel::bench::RunInterleaved(argc, argv);
}
