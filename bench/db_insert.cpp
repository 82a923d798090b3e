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
#include <optional>
#include <sqlite3.h>
#include <string_view>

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

// The text as the engine reads it where it lies.
std::string_view utf8(const QByteArray& bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// A new database of the table for a bare side, on a connection opened and set as the program's.
quorvel::bench::Connection BareDatabase(const QTemporaryDir& dir, const QString& table)
{
    quorvel::bench::Connection db = quorvel::bench::Open(dir.filePath(QStringLiteral("bare.db")).toStdString(),
                                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    quorvel::bench::Exec(db.get(), quorvel::bench::kProgramsSettings);
    quorvel::bench::Exec(db.get(), table.toStdString());
    return db;
}

void BareSqlite(benchmark::State& state)
{
        QStringList columns;
        for (const FieldDef& field : part(state.range(0) != 0).fields)
            columns << columnSql(field);
    const QString table = QStringLiteral("CREATE TABLE Part (") + columns.join(QStringLiteral(", ")) + u')';
    try {
        for (auto _ : state) {
            state.PauseTiming();
            QTemporaryDir dir;
            quorvel::bench::Connection db = BareDatabase(dir, table);
        state.ResumeTiming();
            quorvel::bench::Exec(db.get(), "BEGIN");
            {
                quorvel::bench::Statement insert(db.get(),
                                                 "INSERT INTO Part (PartId, Name, Price, Made) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < rows; ++i) {
            const QByteArray text = name(i).toUtf8();
                    const QByteArray made =
                        QDate(2024, 1, 1).addDays(i % 365).toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                    insert.integer(1, i).text(2, utf8(text)).real(3, i * 0.25).text(4, utf8(made)).step();
                }
            }
            quorvel::bench::Exec(db.get(), "COMMIT");
        state.PauseTiming();
            db.reset();
        state.ResumeTiming();
    }
    } catch (const quorvel::bench::SqlError& e) {
        state.SkipWithError(e.what());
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
    try {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
            quorvel::bench::Connection db =
                BareDatabase(dir, QStringLiteral("CREATE TABLE Part (PartId INTEGER, Name VARCHAR(40))"));
            std::optional<quorvel::bench::Statement> insert;
            insert.emplace(db.get(), "INSERT INTO Part (PartId, Name) VALUES (?, ?)");
        state.ResumeTiming();
        for (int i = 0; i < saves; ++i) {
            const QByteArray text = name(i).toUtf8();
                insert->integer(1, i).text(2, utf8(text)).step();
        }
        state.PauseTiming();
            insert.reset();
            db.reset();
        state.ResumeTiming();
    }
    } catch (const quorvel::bench::SqlError& e) {
        state.SkipWithError(e.what());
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
