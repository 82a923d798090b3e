// The overview's tree against the bare queries that read the same rows: the tree of 100, 1,000 and
// 10,000 realistic SPIRs as the window's load builds it, and an equipment with 2,000 spare-part
// lines opened. The sides run interleaved; compare medians.
#include "BareSql.h"
#include "BenchSupport.h"
#include "overview/OverviewTree.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/TreeView.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <strings.h>
#include <vector>

using namespace quorvel;

namespace {

// Each comparison runs over one database file: the program's side drives OverviewTree into a
// ui::TreeView through the fixture's database object, and the bare side opens the same file
// read-only through the SQLite C interface. Both bare tree builders fill a QTreeWidget, while the
// grouped query only reads its rows. Opening connections and adding parent nodes happen before the
// timing loop, and loops that build nodes remove the former ones with timing paused, so a result
// covers reading and building alone. The constants here size the fixture of the 2,000-line pair;
// the other benchmarks take their number of SPIRs from the benchmark argument.
constexpr int kSpirs = 1000;
constexpr int kLines = 2000;
// The SPIR whose equipment carries the long list of lines, and that equipment.
constexpr int kBigSpir = kSpirs + 1;
// Must stay above kSpirs, because the small equipment take the ids of their SPIRs, 1 to 1000, in
// the same table.
constexpr int kBigEquipment = 100000;

// A database of the current schema: 1,000 SPIRs of the project "####", each with one equipment and
// two lines, and one more SPIR whose equipment has 2,000 lines.
class Fixture : public bench::BenchDatabase {
public:
    // Fills the tables from parents to children, since later inserts select from the rows of
    // earlier ones: equipment is made from SPIR, and both line tables are made from SparePart.
    Fixture()
    {
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        database->execute(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        // The counter runs to 1001, so this one statement makes the big SPIR along with the small
        // ones.
        database->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                         "INSERT INTO SPIR (SPIRID, ProjectCode, SupplRef, SPIRDescrip) "
                                         "SELECT i, '####', 'REF-' || i, 'SPIR number ' || i FROM n")
                              .arg(kBigSpir));
        // Equipment id, SPIR id and parent id are the same number here, so each equipment is its
        // own parent. The WHERE leaves out SPIR 1001, which gets its equipment from the next
        // insert.
        database->execute(
            QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) "
                           "SELECT SPIRID, SPIRID, SPIRID, 'Model ' || SPIRID, 'T' FROM SPIR WHERE SPIRID <= %1")
                .arg(kSpirs));
        database->execute(
            QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel, EquipType) "
                           "VALUES (%1, %2, %1, 'Big model', 'B')")
                .arg(kBigEquipment)
                .arg(kBigSpir));
        // Makes 2 * 1000 + 2000 = 4000 parts: 1 to 2000 for the small SPIRs, 2001 to 4000 for the
        // big equipment.
        database->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SparePart (SparePartID, SpareDescr) SELECT i, 'Spare part ' || i FROM n")
                .arg(2 * kSpirs + kLines));
        // Two lines per small SPIR, parts 2i-1 and 2i; the big equipment takes the parts after them.
        database->execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom) "
                                         "SELECT (SparePartID + 1) / 2, SparePartID, SparePartID, '1' FROM SparePart "
                                         "WHERE SparePartID <= %1")
                              .arg(2 * kSpirs));
        // Integer division pairs the parts: 1 and 2 both give equipment 1, and 1999 and 2000 both
        // give 1000. The expression is the one used for SPIRID above and works for both only
        // because the two ids are equal.
        database->execute(
            QStringLiteral("INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID) "
                           "SELECT (SparePartID + 1) / 2, SparePartID FROM SparePart WHERE SparePartID <= %1")
                .arg(2 * kSpirs));
        // Unlike the small SPIRs' lines, which fill only SupplCom, these have all three supplier
        // fields set, so every line of the big SPIR counts as filled in the bare query below.
        database->execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, "
                                         "SupplNorm) SELECT %1, SparePartID, SparePartID, '1', '1', '1' FROM SparePart "
                                         "WHERE SparePartID > %2")
                              .arg(kBigSpir)
                              .arg(2 * kSpirs));
        // A line needs a row here as well as in SpirSpare: the bare query inner-joins both tables
        // on the part, so a part missing from either one would drop out of the list.
        database->execute(QStringLiteral("INSERT INTO SpareSpirEquip (SPIREQUIPID, SparePartID) "
                                         "SELECT %1, SparePartID FROM SparePart WHERE SparePartID > %2")
                              .arg(kBigEquipment)
                              .arg(2 * kSpirs));
        // The bare sides read through connections of their own, which see only committed rows.
        transaction.commit();
    }
};

Fixture& fixture()
{
    // Built on the first call and kept until the process ends, so the 2,000-line benchmarks read
    // the same rows and the filling is not repeated when a benchmark function is entered again.
    // The first call has to come before a timing loop.
    static Fixture f;
    return f;
}

// The bare rows: a statement prepared once per run, each row's columns read as text.
class Bare {
public:
    Bare() { bench::OpenBare(fixture().path().toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY); }
    // Closing succeeds only when no statement is left open on the connection; rows() finalizes its
    // own before returning.
    ~Bare() { sqlite3_close(m_db); }

    // Runs the statement with the bound whole numbers and reads every column of every row.
    int rows(const char* sql, std::initializer_list<qint64> params)
    {
        // The statement lives for this call only, so a caller inside a timing loop also measures
        // its preparation.
        sqlite3_stmt* stmt = nullptr;
        bench::Check(m_db, sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr), sql);
        // SQLite numbers parameters from 1, while the columns read below count from 0. The values
        // must come in the order of the question marks.
        int i = 1;
        for (qint64 p : params)
            sqlite3_bind_int64(stmt, i++, p);
        int count = 0;
        while (bench::StepRow(m_db, stmt)) {
            // Asking for text makes SQLite convert numeric columns too, and DoNotOptimize keeps
            // the compiler from dropping reads whose results nobody uses.
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++count;
        }
        sqlite3_finalize(stmt);
        return count;
    }

private:
    sqlite3* m_db = nullptr;
};

// A database of realistic SPIRs (see FillRealisticSpirs).
class RealisticFixture : public bench::BenchDatabase {
public:
    explicit RealisticFixture(int spirs) { bench::FillRealisticSpirs(*database, spirs); }
};

RealisticFixture& realistic(int spirs)
{
    return bench::FixtureOfSize<RealisticFixture>(spirs);
}

// The tree of the SPIRs as the window's load builds it.
void TreeOfRealisticSpirs(benchmark::State& state)
{
    RealisticFixture& data = realistic(int(state.range(0)));
    // Declared before the tree that is built on it, so it is destroyed after the tree.
    ui::TreeView view;
    OverviewTree tree(view);
    tree.setSource(data.database, QStringLiteral("####"));
    for (auto _ : state) {
        // Emptying the view is not timed, so each iteration measures a load into an empty view.
        state.PauseTiming();
        view.Clear();
        state.ResumeTiming();
        tree.InitSpirTreeView(true);
    }
    // Read after the loop, so it describes the tree of the last iteration.
    state.counters["nodes"] = view.Count();
}
BENCHMARK(TreeOfRealisticSpirs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The grouped query that read the totals of every SPIR at once, for comparison: one open connection,
// the statement prepared once, numbers read as numbers and texts as texts.
void BareGroupedQueryOfRealisticSpirs(benchmark::State& state)
{
    RealisticFixture& data = realistic(int(state.range(0)));
    sqlite3* db = nullptr;
    bench::OpenBare(data.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    // The left join keeps a SPIR without lines as one row whose l.SPIRID is NULL, and
    // count(l.SPIRID) makes that 0 where count(*) would give 1. The CASE has no ELSE, so a line
    // with an empty or NULL supplier field yields NULL and is not counted as complete.
    bench::Check(db,
                 sqlite3_prepare_v2(
                     db,
                     "SELECT s.SPIRID, s.SupplRef, s.SPIRDescrip, count(l.SPIRID), "
                     "count(CASE WHEN length(l.SupplCom) > 0 AND length(l.SupplInit) > 0 AND length(l.SupplNorm) > 0 "
                     "THEN 1 END), EXISTS (SELECT 1 FROM SpirEquip e WHERE e.SPIRID = s.SPIRID) "
                     "FROM SPIR s LEFT JOIN SpirSpare l ON l.SPIRID = s.SPIRID WHERE s.PROJECTCODE = ? "
                     "GROUP BY s.SPIRID ORDER BY s.SPIRID",
                     -1, &stmt, nullptr),
                 "prepare");
    for (auto _ : state) {
        // The literal outlives the statement, so SQLITE_STATIC lets SQLite use it without a copy;
        // 4 is its length in bytes.
        sqlite3_bind_text(stmt, 1, "####", 4, SQLITE_STATIC);
        qint64 sum = 0;
        while (bench::StepRow(db, stmt)) {
            sum += sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 3) + sqlite3_column_int64(stmt, 4) +
                   sqlite3_column_int64(stmt, 5);
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
        }
        // Without the reset, the bind at the start of the next iteration would be refused, because
        // the statement has been stepped.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BareGroupedQueryOfRealisticSpirs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same work as the tree in the bare libraries: the SPIRs of the project with their probes for
// children, both statements prepared once, made into items of a QTreeWidget in the order of their
// texts, each with its icon and, when it has children, a placeholder child; then the line totals of
// the first 100, whose icons they set.
void BareSpirsAndFirstTotalsOfRealisticSpirs(benchmark::State& state)
{
    RealisticFixture& data = realistic(int(state.range(0)));
    sqlite3* db = nullptr;
    bench::OpenBare(data.path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt* spirs = nullptr;
    // The CASE looks for lines only when a SPIR has no equipment, so most of the second probes are
    // saved where equipment is common. Column 3 is 1 or 0.
    bench::Check(db,
                 sqlite3_prepare_v2(db,
                                    "SELECT s.SPIRID, s.SupplRef, s.SPIRDescrip, "
                                    "CASE WHEN EXISTS (SELECT 1 FROM SpirEquip e WHERE e.SPIRID = s.SPIRID) "
                                    "THEN 1 ELSE EXISTS (SELECT 1 FROM SpirSpare l WHERE l.SPIRID = s.SPIRID) "
                                    "END FROM SPIR s WHERE s.PROJECTCODE = ? ORDER BY s.SPIRID",
                                    -1, &spirs, nullptr),
                 "prepare");
    sqlite3_stmt* totals = nullptr;
    // With GROUP BY, a SPIR without lines gives no row at all rather than a row of zeros; the loop
    // below relies on this to leave such a SPIR's first icon in place.
    bench::Check(
        db,
        sqlite3_prepare_v2(db,
                           "SELECT SPIRID, count(*), count(CASE WHEN length(SupplCom) > 0 AND length(SupplInit) > 0 "
                           "AND length(SupplNorm) > 0 THEN 1 END) FROM SpirSpare WHERE SPIRID = ? GROUP BY SPIRID",
                           -1, &totals, nullptr),
        "prepare");
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    // Three separate icons of one picture: the choice between them costs its time but cannot be
    // seen in the view.
    const QIcon received(pixmap), complete(pixmap), incomplete(pixmap);
    QTreeWidget view;
    view.setHeaderHidden(true);
    for (auto _ : state) {
        state.PauseTiming();
        view.clear();
        state.ResumeTiming();
        struct Spir {
            qint64 id;
            QString text;
            bool hasChildren;
        };
        std::vector<Spir> rows;
        sqlite3_bind_text(spirs, 1, "####", 4, SQLITE_STATIC);
        while (bench::StepRow(db, spirs)) {
            // The pointers hold only until the statement is stepped or reset, so the text is
            // copied into a QString within the same pass. A NULL column gives a null pointer and
            // becomes empty text, which leaves the separator: a missing reference gives " - " and
            // the description.
            const auto* ref = reinterpret_cast<const char*>(sqlite3_column_text(spirs, 1));
            const auto* description = reinterpret_cast<const char*>(sqlite3_column_text(spirs, 2));
            rows.push_back({sqlite3_column_int64(spirs, 0),
                            QString::fromUtf8(ref ? ref : "") + QStringLiteral(" - ") +
                                QString::fromUtf8(description ? description : ""),
                            sqlite3_column_int64(spirs, 3) != 0});
        }
        sqlite3_reset(spirs);
        // Texts that differ only in case compare equal and keep the SPIRID order of the query. The
        // sort must come before the items are made, because the totals loop uses one index for
        // both rows and items.
        std::stable_sort(rows.begin(), rows.end(), [](const Spir& a, const Spir& b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        });
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(rows.size()));
        for (const Spir& row : rows) {
            auto* item = new QTreeWidgetItem(QStringList(row.text));
            item->setIcon(0, received);
            if (row.hasChildren)
                item->addChild(new QTreeWidgetItem);
            items.append(item);
        }
        // The view takes ownership of the items; the list keeps its pointers, which stay valid for
        // setting icons until the view is cleared.
        view.addTopLevelItems(items);
        // With 100 SPIRs this covers the whole tree, with 10,000 only its first hundredth, so this
        // part of the work stops growing with the size.
        const qsizetype first = std::min<qsizetype>(100, items.size());
        for (qsizetype i = 0; i < first; ++i) {
            sqlite3_bind_int64(totals, 1, rows[size_t(i)].id);
            // One step is enough, since the id selects at most one group. With 40 lines and 40 of
            // them filled the icon is complete, with 39 it is incomplete.
            if (bench::StepRow(db, totals))
                items[i]->setIcon(0, sqlite3_column_int64(totals, 1) == sqlite3_column_int64(totals, 2) ? complete
                                                                                                       : incomplete);
            // The statement usually still stands on its row here, and the next id could not be
            // bound without this.
            sqlite3_reset(totals);
        }
    }
    // Counts the SPIRs only; the placeholder children are not top-level items.
    state.counters["nodes"] = view.topLevelItemCount();
    sqlite3_finalize(totals);
    sqlite3_finalize(spirs);
    sqlite3_close(db);
}
BENCHMARK(BareSpirsAndFirstTotalsOfRealisticSpirs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void EquipmentWith2000Lines(benchmark::State& state)
{
    ui::TreeView view;
    OverviewTree tree(view);
    tree.setSource(fixture().database, QStringLiteral("####"));
    const QString spirKey = QStringLiteral("S%1").arg(kBigSpir);
    const QString equipmentKey = QStringLiteral("E%1").arg(kBigEquipment);
    // Only the big SPIR's node is added by hand, which spares loading the other 1,000. Expanding
    // it once before the loop brings in the equipment's node, which the loop looks up by its key,
    // E100000.
    view.Add(spirKey, QStringLiteral("Big"));
    tree.ExpandNode(QString::number(kBigSpir), spirKey);
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the first remaining child afresh each time, as the former one is gone, until the
        // equipment is empty. The timed expansion then has to add all the lines again.
        ui::TreeNode equipment = view.Node(equipmentKey);
        while (equipment.Children() > 0)
            view.RemoveNode(equipment.Child());
        state.ResumeTiming();
        // The first argument stays the SPIR's id even though the key names the equipment.
        tree.ExpandNode(QString::number(kBigSpir), equipmentKey);
    }
    state.counters["lines"] = view.Node(equipmentKey).Children();
}
BENCHMARK(EquipmentWith2000Lines)->Unit(benchmark::kMillisecond);

// The same rows: the SPIR, its sub-equipment of the equipment, and the equipment's lines, each line
// made into a child item of the equipment's item in a QTreeWidget, with its text and icon.
void BareQueriesOf2000Lines(benchmark::State& state)
{
    Bare bare;
    sqlite3* db = nullptr;
    bench::OpenBare(fixture().path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    sqlite3_stmt* lines = nullptr;
    // SpirSpare is joined on the SPIR as well as the part, so lines that another SPIR has for the
    // same part would not be mixed in. This statement is prepared once, unlike the two that run
    // through Bare.
    const int prepared = sqlite3_prepare_v2(
        db,
        "SELECT SpareSpirEquip.SpareSpirEquipID, SpirSpare.SPIRItemNo, SparePart.SpareDescr, SpirSpare.SupplCom, "
        "SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.Status, SpirSpare.Dubbele "
        "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SPIRID "
        "INNER JOIN SpareSpirEquip ON SpirEquip.SPIREQUIPID = SpareSpirEquip.SPIREQUIPID "
        "INNER JOIN SparePart ON SpareSpirEquip.SparePartID = SparePart.SparePartID "
        "INNER JOIN SpirSpare ON SpirSpare.SPIRID = Spir.SPIRID AND SpirSpare.SparePartID = SparePart.SparePartID "
        "WHERE Spir.SPIRID = ? AND SpirEquip.SPIREQUIPID = ?",
        -1, &lines, nullptr);
    bench::Check(db, prepared, "prepare");
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    const QIcon complete(pixmap), incomplete(pixmap);
    QTreeWidget view;
    view.setHeaderHidden(true);
    auto* spir = new QTreeWidgetItem(QStringList(QStringLiteral("Big")));
    view.addTopLevelItem(spir);
    auto* equipment = new QTreeWidgetItem(QStringList(QStringLiteral("Big model")));
    spir->addChild(equipment);
    // Expanding works only on an item that is already in a view, so it follows the adding.
    spir->setExpanded(true);
    for (auto _ : state) {
        state.PauseTiming();
        // takeChildren hands the items over to the caller, so they have to be deleted here. The
        // equipment item itself stays in use for every iteration.
        qDeleteAll(equipment->takeChildren());
        state.ResumeTiming();
        // Finds one row, and the next query finds one more: the big equipment is its own parent
        // and so matches the search for its sub-equipment. The sum is 2 and serves only to keep
        // the work from being optimized away.
        int rows = bare.rows("Select * from [SPIR] where [SPIRID] = ?", {kBigSpir});
        rows += bare.rows("SELECT * FROM [SPIREQUIP] WHERE SPIRID = ? AND [PARENTEQUIP] = ? ORDER BY SPIREQUIPID ASC",
                          {kBigSpir, kBigEquipment});
        sqlite3_bind_int64(lines, 1, kBigSpir);
        sqlite3_bind_int64(lines, 2, kBigEquipment);
        QList<QTreeWidgetItem*> items;
        while (bench::StepRow(db, lines)) {
            const auto* description = reinterpret_cast<const char*>(sqlite3_column_text(lines, 2));
            auto* item = new QTreeWidgetItem(QStringList(QString::number(sqlite3_column_int64(lines, 1)) +
                                                         QStringLiteral(" - ") +
                                                         QString::fromUtf8(description ? description : "")));
            // A NULL and an empty text both have 0 bytes, so either makes the line incomplete, as
            // length(...) > 0 does in the other queries.
            const bool filled = sqlite3_column_bytes(lines, 3) > 0 && sqlite3_column_bytes(lines, 4) > 0 &&
                                sqlite3_column_bytes(lines, 5) > 0;
            item->setIcon(0, filled ? complete : incomplete);
            items.append(item);
        }
        sqlite3_reset(lines);
        // The order is that of texts, not numbers: "10 - " would come before "9 - ". In this
        // fixture the two agree, because the item numbers 2001 to 4000 all have four digits.
        std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        // Adds the sorted items in one call and gives them to the equipment, from which the next
        // iteration takes them back.
        equipment->addChildren(items);
        equipment->setExpanded(true);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["lines"] = equipment->childCount();
    // The statement goes before its connection, which could not be closed otherwise; bare closes
    // its own connection when it leaves scope.
    sqlite3_finalize(lines);
    sqlite3_close(db);
}
BENCHMARK(BareQueriesOf2000Lines)->Unit(benchmark::kMillisecond);

} // namespace

QUORVEL_WIDGET_BENCHMARK_MAIN()
