// The spare-part search of the Find window against the bare query and row loop that do the same work:
// a description found on 1,000 of 100,000 catalogue parts, each on a SPIR line with one use, the use
// rows stored with their installed quantity and listed again.
#include "BareSql.h"
#include "BenchSupport.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Like.h"
#include "platform/db/Workspace.h"
#include "platform/ui/FlexGrid.h"
#include "reports/SearchStore.h"
#include "reports/mdiSearch.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// Fills one database and times two ways to the same listing. The first benchmark calls the
// program's RunSearch and ShowSearchResult. The second steps prepared SQLite statements: for each
// hit it looks up the company, walks the equipment tree for the quantity, stores one row per use
// in TEMP_REPORT_8 and reads that table back into split cells. Both share the fixture, built on
// first use, and the bare side opens a second connection to its file. Each sets a "rows" counter,
// so a difference in the work done shows.
constexpr int kParts = 100000;
constexpr int kSpirs = 1000;
// 100 lines per SPIR. The inserts below use it as an integer divisor to spread the parts, so
// kParts must stay a multiple of kSpirs.
constexpr int kLinesPerSpir = kParts / kSpirs;

// 100,000 parts, each with a supplier record of one of 50 companies and on one line of one of 1,000
// SPIRs; every SPIR has a main equipment of 2 units and a sub-equipment of 3 units under it, and each
// line's part is used on one of them. Every hundredth part is a "Pump seal".
class Fixture : public bench::BenchDatabase {
public:
    Fixture()
    {
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        // QString::arg fills only a percent sign followed directly by a digit. The space in "i %
        // 50" therefore keeps it as SQL's modulo, while "%1" takes the number.
        auto run = [this](const QString& sql) { database->execute(sql); };
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        run(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        run(numbers.arg(50) + QStringLiteral("INSERT INTO COMPANY (COMPANYID, Name) SELECT i, 'Company ' || i FROM n"));
        run(numbers.arg(kSpirs) +
            QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip, PurchaseOrder, EquipmSuppl) "
                           "SELECT i, '####', 'REF-' || i, 'SPIR ' || i, 'PO-' || i, 1 + i % 50 FROM n"));
        // A main equipment has an even number and is its own parent, which is what ends the
        // quantity walk in BareSearch. SPIR 1 gets equipment 2 with parent 2.
        run(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, NumberUnits) "
                           "SELECT 2 * SPIRID, SPIRID, 2 * SPIRID, 'Main ' || SPIRID, 2 FROM SPIR"));
        // The sub-equipment takes the odd number after its main one: SPIR 1 gets equipment 3 with
        // parent 2.
        run(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, NumberUnits) "
                           "SELECT 2 * SPIRID + 1, SPIRID, 2 * SPIRID, 'Sub ' || SPIRID, 3 FROM SPIR"));
        run(numbers.arg(kParts) +
            QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, ManufactOrderNo, ManufactOrderNoClean, "
                           "Manufact) SELECT i, CASE WHEN i % 100 = 0 THEN 'Pump seal ' || i ELSE 'Part ' || i END, "
                           "'MO-' || i, 'MO' || i, 'Maker ' || (i % 70) FROM n"));
        // The supplier record takes the part's own number, so the SPIR lines below can use
        // SparePartID as their SupplierID without a lookup.
        run(QStringLiteral("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, CompanyID, SupplOrderNumb, "
                           "SupplOrderNumbClean, SupplPrice) SELECT SparePartID, SparePartID, 1 + SparePartID % 50, "
                           "'S-' || SparePartID, 'S' || SparePartID, 1.25 * (SparePartID % 40) FROM SparePart"));
        // Integer division puts parts 1 to 100 on SPIR 1 and 101 to 200 on SPIR 2. Each SPIR thus
        // holds exactly one "Pump seal", its last part.
        run(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SupplierID, SPIRItemNo) "
                           "SELECT 1 + (SparePartID - 1) / %1, SparePartID, SparePartID, SparePartID FROM SparePart")
                .arg(kLinesPerSpir));
        // Even parts go on the main equipment and odd ones on the sub-equipment. Part 100 is used
        // on equipment 2 with 1 + 100 % 3 = 2 pieces, part 99 on equipment 3 with 1 piece. The
        // hits are multiples of 100, so they all sit on main equipment.
        run(QStringLiteral(
                "INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID, NoPartsEquip) "
                "SELECT 2 * (1 + (SparePartID - 1) / %1) + SparePartID % 2, SparePartID, 1 + SparePartID % 3 "
                "FROM SparePart")
                .arg(kLinesPerSpir));
        // The bare side reads through a connection of its own, which sees these rows only once
        // they are committed.
        transaction.commit();
        cdata().dbCurrent = database;
        cdata().strProjectCode = QStringLiteral("####");
        cdata().strProject = QStringLiteral("Supplier");
    }
};

Fixture& fixture()
{
    // Built once, at the first call, and shared by both benchmarks. Bare's constructor calls this
    // function, so the fixture is complete before Bare is and is destroyed after it.
    static Fixture f;
    return f;
}

void SparePartSearch(benchmark::State& state)
{
    ui::FlexGrid grid;
    SearchCriteria criteria;
    criteria.partDescription = QStringLiteral("pump seal");
    db::Database& database = *fixture().database; // made before the timing
    for (auto _ : state)
        ShowSearchResult(RunSearch(database, SearchKind::SparePart, criteria), grid);
    // One grid row is taken off so that the figure compares with the bare side's count of listed
    // rows.
    state.counters["rows"] = grid.Rows() - 1;
}
BENCHMARK(SparePartSearch)->Unit(benchmark::kMillisecond);

// The bare side: one connection with the same LIKE, each statement prepared once, the same statements
// and rows, the listed rows split into the grid's cells; it stops on any engine error (SqlError).
class Bare {
public:
    // Without SQLITE_OPEN_CREATE a wrong path fails here instead of giving an empty new database.
    Bare() : m_connection(bench::Open(fixture().path().toStdString(), SQLITE_OPEN_READWRITE))
    {
        bench::Exec(m_connection.get(), bench::kProgramsSettings);
        // The program's connection compares with Jet's LIKE; so does this one.
        db::installJetLike(m_connection.get());
    }
    // Runs before the members are destroyed, so the statements are finalized while their
    // connection is still open; SQLite does not close a connection normally with statements left
    // on it.
    ~Bare()
    {
        for (sqlite3_stmt* stmt : m_statements)
            sqlite3_finalize(stmt);
    }
    // The returned statement belongs to this object: callers reset it for reuse and must not
    // finalize it.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        bench::Check(db(), sqlite3_prepare_v2(db(), sql, -1, &stmt, nullptr), sql);
        m_statements.push_back(stmt);
        return stmt;
    }
    void exec(const char* sql) { bench::Exec(db(), sql); }
    // Steps the statement: true with a row.
    bool row(sqlite3_stmt* stmt) { return bench::StepRow(db(), stmt); }
    sqlite3* db() const { return m_connection.get(); }

private:
    bench::Connection m_connection;
    std::vector<sqlite3_stmt*> m_statements;
};

// Copies the column's text, because SQLite's pointer lasts only until the statement is stepped or
// reset. NULL becomes an empty string.
std::string text(sqlite3_stmt* stmt, int col)
{
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

void BareSearch(benchmark::State& state)
{
    // Open and prepared once for the process, as the program keeps its connection and its statements.
    static Bare bare;
    // The loop below reads these columns by position, so a change to the select list must be
    // carried over there. The asterisks are Jet wildcards and depend on the LIKE that Bare's
    // constructor installs.
    static sqlite3_stmt* const hits = bare.prepare(
        "SELECT Spir.PurchaseOrder, Project.PROJECTCODE, Spir.SPIRID, Spir.SPIRDESCRIP, SparePart.SpareDescr, "
        "SparePart.ManufactOrderNo, SpareSuppl.SupplOrderNumb, SpareSuppl.SupplPrice, SparePart.SparePartID, "
        "SpareSuppl.CompanyID, SparePart.Manufact FROM (Project INNER JOIN Spir ON Project.PROJECTCODE = "
        "Spir.ProjectCode) INNER JOIN (((SparePart LEFT JOIN Material ON Material.GROUPCODE = SparePart.Material) "
        "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) INNER JOIN SpirSpare ON "
        "(SpareSuppl.SpareSupplID = SpirSpare.SupplierID) AND (SparePart.SparePartID = SpirSpare.SparePartID)) ON "
        "Spir.SPIRID = SpirSpare.SpirID WHERE SparePart.[SpareDescr] LIKE '*pump seal*'");
    static sqlite3_stmt* const company = bare.prepare("SELECT [Name] FROM Company WHERE [CompanyID] = ?");
    static sqlite3_stmt* const uses = bare.prepare(
        "SELECT SPARESPIREQUIP.SpareSpirEquipID, SPIREQUIP.EquipModel FROM SPARESPIREQUIP INNER JOIN SPIREQUIP ON "
        "SPARESPIREQUIP.SPIREQUIPID = SPIREQUIP.SPIREQUIPID WHERE SPARESPIREQUIP.SparePartID = ? AND "
        "SPIREQUIP.SPIRID = ?");
    static sqlite3_stmt* const lines = bare.prepare(
        "SELECT SpirEquip.SpirEquipID, SPARESPIREQUIP.NoPartsEquip FROM ((((Spir INNER JOIN SpirSpare ON Spir.SPIRID = "
        "SpirSpare.SpirID) INNER JOIN SparePart ON SparePart.SparePartID = SpirSpare.SparePartID) INNER JOIN "
        "SpareSuppl ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID AND SparePart.SparePartID = "
        "SpareSuppl.SparePartID) INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SpirId) INNER JOIN SpareSpirEquip ON "
        "SpirEquip.SPIREQUIPID = SpareSpirEquip.SpirEquipId AND SparePart.SparePartID = SpareSpirEquip.SparePartID "
        "WHERE Spir.ProjectCode = ? AND SparePart.SparePartID = ? AND SpirEquip.SPIRID = ?");
    static sqlite3_stmt* const equipment =
        bare.prepare("SELECT SPIREQUIPID, NumberUnits, ParentEquip FROM SPIREQUIP WHERE SPIREQUIPID = ?");
    static sqlite3_stmt* const insert = bare.prepare(
        "INSERT INTO TEMP_REPORT_8 ([PROJECTCODE], [SpareSPIREQUIPID], [EQUIPMODEL], [SPIRDescrip], "
        "[supplOrderNumb], [Name], [ManufactOrderNo], [Manufact], [SpareDescr], [SupplPrice], [Purchaseorder], "
        "[SPAREPARTID], [SPIRID], [QuantPur]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The star returns columns in table order, and the listing loop picks them by number, so it
    // depends on the layout of TEMP_REPORT_8.
    static sqlite3_stmt* const listing = bare.prepare("SELECT * FROM TEMP_REPORT_8");
    // The grid's cells: each listed row split at its tabs, as a grid holds them.
    std::vector<QStringList> grid;
    for (auto _ : state) {
        // Emptied for each iteration, or the listing would also show the rows of the earlier ones.
        bare.exec("DELETE FROM Temp_Report_6; DELETE FROM Temp_Report_7; DELETE FROM Temp_Report_8");
        // One transaction around all inserts, which spares a commit for every stored row.
        bare.exec("BEGIN");
        while (bare.row(hits)) {
            const std::string projectCode = text(hits, 1);
            const sqlite3_int64 spirId = sqlite3_column_int64(hits, 2);
            const sqlite3_int64 partId = sqlite3_column_int64(hits, 8);
            sqlite3_bind_int64(company, 1, sqlite3_column_int64(hits, 9));
            const std::string name = bare.row(company) ? text(company, 0) : std::string();
            // A statement must be reset before new values can be bound to it, hence the reset
            // after every lookup in this loop.
            sqlite3_reset(company);
            sqlite3_bind_int64(uses, 1, partId);
            sqlite3_bind_int64(uses, 2, spirId);
            // The quantity depends only on the part and the SPIR, so it is worked out at the first
            // use row and reused for further uses of the same hit.
            bool quantityKnown = false;
            sqlite3_int64 quantity = 0;
            while (bare.row(uses)) {
                if (!quantityKnown) {
                    sqlite3_bind_text(lines, 1, projectCode.c_str(), -1, SQLITE_STATIC);
                    sqlite3_bind_int64(lines, 2, partId);
                    sqlite3_bind_int64(lines, 3, spirId);
                    while (bare.row(lines)) {
                        sqlite3_int64 n = sqlite3_column_int64(lines, 1);
                        sqlite3_int64 id = sqlite3_column_int64(lines, 0);
                        // Multiplies the pieces by the units of each equipment up to the top one.
                        // Part 100 gives 2 * 2 = 4; a part like 99, on a sub-equipment, would give
                        // 1 * 3 * 2 = 6. Every chain of parents must end in an equipment that is
                        // its own parent, or the loop does not stop.
                        for (;;) {
                            sqlite3_bind_int64(equipment, 1, id);
                            if (!bare.row(equipment))
                                throw bench::SqlError("a line's equipment is missing");
                            n *= sqlite3_column_int64(equipment, 1);
                            const sqlite3_int64 parent = sqlite3_column_int64(equipment, 2);
                            // Comes after both columns are read and before the break, so the
                            // statement is ready for the next binding on either path.
                            sqlite3_reset(equipment);
                            if (parent == id)
                                break;
                            id = parent;
                        }
                        quantity += n;
                    }
                    sqlite3_reset(lines);
                    quantityKnown = true;
                }
                // In the order of the insert's first 13 columns; the quantity follows separately
                // as parameter 14.
                const std::string values[] = {projectCode,   text(uses, 0), text(uses, 1), text(hits, 3),
                                              text(hits, 6), name,          text(hits, 5), text(hits, 10),
                                              text(hits, 4), text(hits, 7), text(hits, 0), text(hits, 8),
                                              text(hits, 2)};
                // SQLITE_STATIC makes the engine read the strings in place, so the array must live
                // until the insert has been stepped.
                for (int i = 0; i < 13; ++i)
                    sqlite3_bind_text(insert, i + 1, values[i].c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(insert, 14, quantity);
                bare.row(insert);
                sqlite3_reset(insert);
            }
            sqlite3_reset(uses);
        }
        sqlite3_reset(hits);
        bare.exec("COMMIT");
        grid.clear();
        while (bare.row(listing)) {
            std::string row = text(listing, 1);
            for (int col : {2, 3, 4, 5, 6, 7, 8, 9, 10})
                row += "\t " + text(listing, col);
            // The extra tab leaves a blank cell before the quantity, which makes 12 cells a row.
            // Every cell after the first starts with the space that follows its tab.
            row += "\t \t " + text(listing, 14);
            grid.push_back(QString::fromStdString(row).split(QLatin1Char('\t')));
        }
        sqlite3_reset(listing);
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["rows"] = double(grid.size());
}

void BareSparePartSearch(benchmark::State& state)
{
    try {
        BareSearch(state);
    } catch (const bench::SqlError& e) {
        // An engine error marks this benchmark as failed in the report and lets the others run on.
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BareSparePartSearch)->Unit(benchmark::kMillisecond);

} // namespace

QUORVEL_WIDGET_BENCHMARK_MAIN()
