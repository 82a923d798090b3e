// The spare-part list's search against the bare query and its row loop: 600 hits out of 100,000
// catalogue parts, listed and written into the work table of the search result.
#include "BareSql.h"
#include "BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Like.h"
#include "platform/db/Workspace.h"
#include "platform/sys/NumericLocale.h"
#include "schema/NewDatabase.h"
#include "spareparts/SparePartStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kParts = 100000;
constexpr int kHits = 600;

// 100,000 catalogue parts with their supplier records; 600 of them have part numbers beginning "HIT".
class Fixture {
public:
    Fixture()
    {
        m_path = m_dir.filePath(QStringLiteral("bench.mdb"));
        CreateNewDatabase(m_path);
        database = db::Database::open(m_path);
        workspace = std::make_unique<db::Workspace>(database);
        db::TransactionGuard transaction(*workspace);
        database->execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) VALUES (1, 'Acme')"));
        database->execute(QStringLiteral("INSERT INTO DEFAULTS (ArticleMask) VALUES ('###-###')"));
        database->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, AdvArtNo) "
                           "SELECT i, 'Spare part ' || i, 'Maker', 'M-' || i, i FROM n")
                .arg(kParts));
        database->execute(
            QStringLiteral(
                "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb) "
                "SELECT SparePartID, SparePartID, 0, 1, "
                "CASE WHEN SparePartID % %1 = 0 AND SparePartID / %1 <= %2 THEN 'HIT-' ELSE 'PN-' END || SparePartID "
                "FROM SparePart")
                .arg(kParts / kHits)
                .arg(kHits));
        transaction.commit();
        where = BuildSpareSearchConditions(SpareListKind::SpareList, criteria).where;
    }

    QString path() const { return m_path; }
    std::shared_ptr<db::Database> database;
    std::unique_ptr<db::Workspace> workspace;
    const SpareSearchCriteria criteria{.partNumber = QStringLiteral("HIT")};
    QString where;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void SpareListSearch(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<SpareListRow> found = SearchSpareParts(*f.database, SpareListKind::SpareList, f.criteria);
        WriteSearchResult(*f.workspace, SpareListKind::SpareList, found);
        rows = found.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(SpareListSearch)->Unit(benchmark::kMillisecond);

// The same statement on one connection with the engine's LIKE of the program, each row's columns read,
// and the same rows written into the work table with one prepared statement in one transaction; it
// stops on any engine error.
int BareSearch(benchmark::State& state)
{
    Fixture& f = fixture();
    const bench::Connection connection = bench::Open(f.path().toStdString(), SQLITE_OPEN_READWRITE);
    sqlite3* db = connection.get();
    bench::Exec(db, bench::kProgramsSettings);
    db::installJetLike(db);
    const QByteArray select = SpareSearchSql(SpareListKind::SpareList, f.where, false).toUtf8();
    bench::Statement query(db, select.constData());
    bench::Statement write(db, "INSERT INTO TEMP_REPORT_9 ([Eqpt Mfr part no], [Article number], [Description], "
                               "[Original part no], [Original Manufacturer], [Equipment Manufacturer]) "
                               "VALUES (?, ?, ?, ?, ?, ?)");
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        bench::Exec(db, "BEGIN");
        bench::Exec(db, "DELETE FROM [Temp_Report_9]");
        rows = query.text(1, "HIT*").each([&](sqlite3_stmt* row) {
            for (int c = 0, n = sqlite3_column_count(row); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(row, c));
            // The texts the query's row holds, read by the engine where they lie.
            const int columns[] = {4, 2, 5, 6, 7, 0};
            for (int i = 0; i < 6; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, columns[i]));
                if (text)
                    write.text(i + 1, {text, size_t(sqlite3_column_bytes(row, columns[i]))});
                else
                    write.null(i + 1);
            }
            write.step();
        });
        bench::Exec(db, "COMMIT");
    }
    return rows;
}

void BareSpareListSearch(benchmark::State& state)
{
    try {
        state.counters["rows"] = BareSearch(state);
    } catch (const bench::SqlError& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BareSpareListSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quorvel::sys::UseCNumericLocale();
    return bench::RunInterleaved(argc, argv);
}
