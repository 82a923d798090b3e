// Importing a spare-part catalogue workbook (50 companies, 70 manufacturers, every part new) of 10,000
// and of 100,000 rows, into an empty catalogue and into one that already holds 100,000 parts with
// their supplier records, against a bare loader: the same cells read with zlib and QXmlStreamReader
// into a plain table, streamed as the program reads, and the same rows written with the import's
// statements, prepared once and bound, on one sqlite3 connection, each row whole and committed as
// often as the program commits, the keys taken from the program's counters and written back. Arguments: rows, then 1 for the filled catalogue.
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians. The 100,000-row cases take minutes: --benchmark_filter=/10000/ leaves them out.
// Once: `catalogue_import --peak-rss=ROWS` writes a workbook of ROWS rows in a child process, imports it
// once and prints its time and the process's peak resident size as bench/scale.sh does.
#include "BareSql.h"
#include "BenchSupport.h"
#include "Installation.h"
#include "PlainTable.h"
#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/xl/Workbook.h"
#include "workbooks/CatalogueImport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cctype>
#include <cstdio>
#include <sqlite3.h>
#include <string>

using namespace quorvel;
using bench::CleanKey;
using bench::Count;
using bench::Statement;

namespace {

constexpr int kFilledParts = 100000;

// A catalogue sheet of `rows` accepted rows from sheet row 5, each a new part.
void WriteCatalogue(const QString& path, int rows)
{
    auto book = xl::Workbook::Add();
    xl::Worksheet& sheet = book->worksheet(1);
    sheet.setCellValue(2, 1, QStringLiteral("Spare part description"));
    sheet.setCellValue(2, 17, QStringLiteral("Material"));
    for (int i = 0; i < rows; ++i) {
        const int row = 5 + i;
        const QString n = QString::number(i + 1);
        sheet.setCellValue(row, 1, QString(QStringLiteral("Mechanical seal ") + n));
        sheet.setCellValue(row, 2, QStringLiteral("Maker %1").arg(i % 70));
        sheet.setCellValue(row, 3, QString(QStringLiteral("MF-") + n));
        sheet.setCellValue(row, 5, QStringLiteral("EA"));
        sheet.setCellValue(row, 6, QStringLiteral("20x30"));
        sheet.setCellValue(row, 7, QStringLiteral("none"));
        sheet.setCellValue(row, 8, QStringLiteral("5 years"));
        sheet.setCellValue(row, 9, QString(QStringLiteral("SP-") + n));
        sheet.setCellValue(row, 10, QStringLiteral("EUR"));
        sheet.setCellValue(row, 11, 1250.0 + i);
        sheet.setCellValue(row, 12, QStringLiteral("Supplier %1").arg(i % 50));
        sheet.setCellValue(row, 13, QStringLiteral("spare"));
        sheet.setCellValue(row, 15, 2.0);
        sheet.setCellValue(row, 17, QStringLiteral("Viton"));
    }
    book->saveAs(path);
}

// The parts and supplier records a catalogue holds before the import, none of them in the workbooks.
void FillCatalogue(const QString& path)
{
    sqlite3* db = nullptr;
    bench::OpenBare(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
    const QByteArray sql =
        QStringLiteral(
            "BEGIN; "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
            "INSERT INTO COMPANY (Name, FocalPoint, CleanName, SupplierCode) "
            "SELECT 'Earlier supplier ' || i, '-', 'EARLIERSUPPLIER' || i, '' FROM n; "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, "
            "ManufactOrderNoClean, AdvArtNo, Measure, Dimension, SparePartMaterial) "
            "SELECT i, 'Bearing ' || i, 'Old maker ' || (i % 70), 'OLDMAKER' || (i % 70), 'OM-' || i, 'OM' || i, "
            "'', 'EA', '10x20', 'Steel' FROM n; "
            "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpareID, CompanyID, SupplOrderNumb, "
            "SupplOrderNumbClean, Currency, SupplPrice, SupplDelivTime, LeadTime, LeadTimeType, SupplSpirID) "
            "SELECT SparePartID, SparePartID, SparePartID, (SELECT MIN(COMPANYID) FROM COMPANY WHERE CleanName = "
            "'EARLIERSUPPLIER' || (SparePartID % 50 + 1)), 'OS-' || SparePartID, 'OS' || SparePartID, 'EUR', "
            "10.5, 4, 28, 'Weeks', 0 FROM SparePart; "
            // The program numbers new rows from its counters.
            "UPDATE Rec_Config_ID SET SparePartID = (SELECT MAX(SparePartID) FROM SparePart), "
            "SUPPLID = (SELECT MAX(SpareSupplID) FROM SpareSuppl); "
            "COMMIT;")
            .arg(kFilledParts)
            .toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "filling the catalogue: %s\n", error);
    sqlite3_free(error);
    sqlite3_close(db);
}

// The workbooks, an installation and copies of its database, empty and filled, to restore before
// each run; each made when a case first needs it.
class Fixture {
public:
    Fixture()
    {
        sys::setSettingsFolder(file(QStringLiteral("settings")));
        installed = bench::MakeInstallation(file(QStringLiteral("install")));
        QFile::copy(installed, file(QStringLiteral("empty.mdb")));
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    QString workbook(int rows)
    {
        const QString path = file(QStringLiteral("catalogue-%1.xlsx").arg(rows));
        if (!QFile::exists(path))
            WriteCatalogue(path, rows);
        return path;
    }

    // The empty or filled database copied to the path, which is returned.
    QString freshDatabase(const QString& path, bool filled)
    {
        const QString source = file(filled ? QStringLiteral("filled.mdb") : QStringLiteral("empty.mdb"));
        if (!QFile::exists(source)) {
            QFile::copy(file(QStringLiteral("empty.mdb")), source);
            QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
            FillCatalogue(source);
        }
        QFile::remove(path);
        QFile::copy(source, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    QString installed;

private:
    QTemporaryDir m_dir;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The cases: rows of the workbook, and whether the catalogue already holds parts.
void Cases(benchmark::internal::Benchmark* b)
{
    b->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
}

int SupplierRecords(const QString& path)
{
    sqlite3* db = nullptr;
    bench::OpenBare(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY);
    const int n = Count(db, "SELECT COUNT(*) FROM SpareSuppl");
    sqlite3_close(db);
    return n;
}

// The program's import of the workbook into a freshly opened session; true when it ran to its end.
bool ImportOnce(const QString& databasePath, QString workbook)
{
    cdata() = CApplication();
    if (!OpenDB(databasePath, true))
        return false;
    cdata().strDbName = databasePath;
    cdata().strProjectCode = QStringLiteral("####");
    const bool completed = StartImportSpareParts(workbook);
    ui::UnloadForm(QStringLiteral("frmProgress"));
    cdata() = CApplication();
    return completed;
}

void ProgramImport(benchmark::State& state)
{
    const QString workbook = fixture().workbook(int(state.range(0)));
    const bool filled = state.range(1) != 0;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = fixture().freshDatabase(fixture().installed, filled);
        state.ResumeTiming();
        if (!ImportOnce(path, workbook))
            state.SkipWithError("the import did not complete");
    }
    state.counters["records"] = SupplierRecords(path);
}
BENCHMARK(ProgramImport)->Apply(Cases);

// The bare side.
int BareLoad(const QString& databasePath, const QString& workbook)
{
    bench::PlainTable cells;
    cells.read(QFile::encodeName(workbook).toStdString());
    const auto text = [&](int row, int column) { return cells.text(size_t(row), size_t(column)); };
    const auto number = [&](int row, int column) { return cells.number(size_t(row), size_t(column)); };

    sqlite3* db = nullptr;
    bench::OpenBare(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE);
    bench::Exec(db, std::string(bench::kProgramsSettings) + "; BEGIN");
    Statement findCompany(db, "SELECT COMPANYID FROM COMPANY WHERE CleanName = ? ORDER BY COMPANYID");
    Statement addCompany(db, "INSERT INTO COMPANY (Name, FocalPoint, CleanName, SupplierCode) VALUES (?, '-', ?, '')");
    Statement findRecord(db, "SELECT SpareSupplID, SparePartID, SupplOrderNumb, Currency, SupplDelivTime, SupplPrice "
                             "FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND CompanyID = ? AND SupplSpirID = 0 "
                             "ORDER BY SpareSupplID");
    Statement findPart(db, "SELECT SparePartID FROM SparePart WHERE ManufactClean = ? AND ManufactOrderNoClean = ? "
                           "ORDER BY SparePartID");
    Statement addPart(db,
                      "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactClean, ManufactOrderNo, "
                      "ManufactOrderNoClean, AdvArtNo, Measure, Dimension, SparePartMaterial, Hazardous, ShelfLife, "
                      "UserDef1, UserDef2, MinimalStock, EmergencyStock) "
                      "VALUES (?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, '', NULL, NULL)");
    Statement findMaker(db, "SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?");
    Statement addMaker(db, "INSERT INTO OrigSpareManuf (CompanyName) VALUES (?)");
    Statement addRecord(db,
                        "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpareID, CompanyID, SupplOrderNumb, "
                        "SupplOrderNumbClean, Currency, SupplPrice, SupplDate, SupplDelivTime, LeadTime, LeadTimeType, "
                        "SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Weeks', 0)");
    // The keys from the program's counters, written back with each commit.
    sqlite3_int64 partId = Count(db, "SELECT SparePartID FROM Rec_Config_ID");
    sqlite3_int64 recordId = Count(db, "SELECT SupplId FROM Rec_Config_ID");
    Statement writeCounters(db, "UPDATE Rec_Config_ID SET SparePartID = ?, SupplId = ?");
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // As the program keeps its promise to a killed import: each row whole, and a commit after 500 rows
    // or a second, whichever comes first.
    Statement beginRow(db, "SAVEPOINT row"), endRow(db, "RELEASE row"), commit(db, "COMMIT"), begin(db, "BEGIN");
    QElapsedTimer batchStarted;
    batchStarted.start();
    int batchRows = 0;
    const auto rowDone = [&] {
        endRow.step();
        if (++batchRows >= 500 || batchStarted.elapsed() >= 1000) {
            writeCounters.integer(1, partId).integer(2, recordId).step();
            commit.step();
            begin.step();
            batchRows = 0;
            batchStarted.start();
        }
    };
    int rows = 0;
    for (int row = 4; !text(row, 0).empty(); ++row, ++rows, rowDone()) {
        beginRow.step();
        const std::string_view maker = text(row, 1), makerNo = text(row, 2), supplierNo = text(row, 8),
                               company = text(row, 11);
        const double weeks = number(row, 14);
        sqlite3_int64 companyId = 0;
        const std::string companyKey = CleanKey(company);
        if (!findCompany.text(1, companyKey).step(&companyId)) {
            addCompany.text(1, company).text(2, companyKey).step();
            companyId = sqlite3_last_insert_rowid(db);
        }
        const std::string supplierKey = CleanKey(supplierNo);
        if (findRecord.text(1, supplierKey).integer(2, companyId).step())
            continue; // every part of the workbook is new: not reached
        const std::string makerKey = CleanKey(maker), makerNoKey = CleanKey(makerNo);
        sqlite3_int64 found = 0;
        if (!findPart.text(1, makerKey).text(2, makerNoKey).step(&found)) {
            addPart.integer(1, ++partId)
                .text(2, text(row, 0))
                .text(3, maker)
                .text(4, makerKey)
                .text(5, makerNo)
                .text(6, makerNoKey)
                .text(7, text(row, 4))
                .text(8, text(row, 5))
                .text(9, text(row, 16))
                .text(10, text(row, 6))
                .text(11, text(row, 7))
                .text(12, text(row, 12))
                .step();
            found = partId;
            if (!findMaker.text(1, maker).step())
                addMaker.text(1, maker).step();
        }
        addRecord.integer(1, ++recordId)
            .integer(2, found)
            .text(3, std::to_string(found))
            .integer(4, companyId)
            .text(5, supplierNo)
            .text(6, supplierKey)
            .text(7, text(row, 9))
            .real(8, number(row, 10) / 100)
            .text(9, today)
            .integer(10, sqlite3_int64(weeks))
            .real(11, weeks * 7)
            .step();
    }
    writeCounters.integer(1, partId).integer(2, recordId).step();
    commit.step();
    sqlite3_close(db);
    return rows;
}

void BareLoader(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString workbook = fixture().workbook(rows);
    const bool filled = state.range(1) != 0;
    QString path;
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        path = fixture().freshDatabase(fixture().file(QStringLiteral("bare.mdb")), filled);
        state.ResumeTiming();
        loaded = BareLoad(path, workbook);
    }
    if (loaded != rows)
        state.SkipWithError("the bare loader read another number of rows");
    state.counters["records"] = SupplierRecords(path);
}
BENCHMARK(BareLoader)->Apply(Cases);

// The reading alone, on either side, to tell how much of the difference the workbook makes.
void ProgramReadOf10000Rows(benchmark::State& state)
{
    const QString workbook = fixture().workbook(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(xl::Workbook::Open(workbook));
}
BENCHMARK(ProgramReadOf10000Rows)->Unit(benchmark::kMillisecond);

void BareReadOf10000Rows(benchmark::State& state)
{
    const std::string path = QFile::encodeName(fixture().workbook(10000)).toStdString();
    for (auto _ : state) {
        bench::PlainTable cells;
        cells.read(path);
        benchmark::DoNotOptimize(cells.rows.size());
    }
}
BENCHMARK(BareReadOf10000Rows)->Unit(benchmark::kMillisecond);

// Writes the workbook in a child process (so its model does not count), then imports it once.
int PeakRss(const QString& program, int rows)
{
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("catalogue.xlsx"));
    if (QProcess::execute(program, {QStringLiteral("--write-catalogue=%1").arg(rows), workbook}) != 0)
        return 1;
    sys::setSettingsFolder(dir.filePath(QStringLiteral("settings")));
    const QString database = bench::MakeInstallation(dir.filePath(QStringLiteral("install")));
    const long before = bench::PeakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const bool completed = ImportOnce(database, workbook);
    return bench::PrintOnce("catalogue-import", clock.elapsed(), before, completed,
                            QStringLiteral("%1 rows, %2 supplier records").arg(rows).arg(SupplierRecords(database)));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 3 && arguments[1].startsWith(QStringLiteral("--write-catalogue="))) {
            WriteCatalogue(arguments[2], arguments[1].section(QLatin1Char('='), 1).toInt());
            return 0;
        }
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--peak-rss=")))
            return PeakRss(app.applicationFilePath(), arguments[1].section(QLatin1Char('='), 1).toInt());
        return std::nullopt;
    });
}
