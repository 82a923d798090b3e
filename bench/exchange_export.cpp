// Writing the supplier exchange file of a SPIR with 10,000 part lines (100 equipment, each with 10
// units and 10 spare-part links) against a bare loop: the same two queries prepared on one sqlite3
// connection and 10,000 lines of the same length written with stdio.
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
#include "BenchSupport.h"
#include "exchange/ExchangeStore.h"
#include "exchange/SupplierExport.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/ui/Dialogs.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kSpir = 1;
constexpr int kEquipment = 100;
constexpr int kUnits = 10;
constexpr int kLinks = 10;
constexpr int kLines = kEquipment * kUnits * kLinks;

class Fixture {
public:
    Fixture()
    {
        m_path = m_dir.filePath(QStringLiteral("bench.mdb"));
        CreateNewDatabase(m_path);
        database = db::Database::open(m_path);
        db::Workspace workspace(database);
        db::TransactionGuard transaction(workspace);
        const auto run = [&](const QString& sql) { database->execute(sql); };
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        run(QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
        run(QStringLiteral(
            "INSERT INTO COMPANY (COMPANYID, Name, Address1, Address2, Country, Phone, EMail) VALUES "
            "(1, 'Pump Works; Ltd', 'Harbour Road 12', 'Rotterdam', 'NL', '+31 10 555', 'info@pump.example'), "
            "(2, 'Motor Makers', 'Mill Lane 3', 'Leeds', 'UK', '+44 113 555', 'sales@motor.example')"));
        run(QStringLiteral(
                "INSERT INTO SPIR (SPIRID, ProjectCode, PurchaseOrder, EquipmSuppl, FocalPointSuppl, SupplRef, "
                "SPIRDescrip, Remarks, LastRevision) VALUES (%1, '####', 'PO-4711', 1, 'J. Doe', 'REF-1', "
                "'Pump package', 'Remarks of the SPIR', '3.00')")
                .arg(kSpir));
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipOrderRef, NumberUnits, "
                               "EquipType, EquipModel, EquipManuf, BulkIndicator) SELECT i, %2, i, 'ORD-' || i, %3, "
                               "'Centrifugal pump type ' || i, 'CP-' || i, 2, 0 FROM n"))
                .arg(kEquipment)
                .arg(kSpir)
                .arg(kUnits));
        run(QString(numbers +
                    QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, SerialNumber, TAGNumber) "
                                   "SELECT i, (i + %2 - 1) / %2, 'SN-' || i, 'TAG-' || i FROM n"))
                .arg(kEquipment * kUnits)
                .arg(kUnits));
        run(QString(
                numbers +
                QStringLiteral("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, Dimension, "
                               "Measure, SparePartMaterial) SELECT i, 'Impeller seal ring ' || i, 'Flowtec', "
                               "'FT-' || i, '200 x 30 mm', 'EA', 'Bronze' FROM n"))
                .arg(kEquipment * kLinks));
        run(QStringLiteral(
                "INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                "SupplPrice, Currency, SupplDelivTime, LeadTime, LeadTimeType) SELECT SparePartID, SparePartID, "
                "%1, 1, 'PW-' || SparePartID, 12.5 + SparePartID, 'USD', 6, 2, 'weeks' FROM SparePart")
                .arg(kSpir));
        run(QStringLiteral(
                "INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo, SupplCom, SupplInit, SupplNorm, Status) "
                "SELECT %1, SparePartID, SparePartID, '1', '2', '3', -1 FROM SparePart")
                .arg(kSpir));
        run(QStringLiteral(
                "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo) "
                "SELECT (SparePartID + %1 - 1) / %1, SparePartID, 2, 'DRW-' || SparePartID, '1' FROM SparePart")
                .arg(kLinks));
        transaction.commit();
        SetExportSpirID(kSpir);
        // The bare loop writes lines of the length the export gives them on average.
        const QString sample = file(QStringLiteral("sample.asc"));
        QString revision;
        ExportSupplierSpir(*database, sample, input, revision);
        lineLength = int(QFileInfo(sample).size() / (kLines + 3));
    }

    const SupplierExportInput input{QStringLiteral("EUR"), QStringLiteral("5"), QStringLiteral("Revision"),
                                    QStringLiteral("Project"), QStringLiteral("Company")};
    int lineLength = 0;

    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    std::shared_ptr<db::Database> database;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void SupplierFileOf10000Lines(benchmark::State& state)
{
    const QString target = fixture().file(QStringLiteral("supplier.asc"));
    QString revision;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(target);
        state.ResumeTiming();
        if (!ExportSupplierSpir(*fixture().database, target, fixture().input, revision))
            state.SkipWithError("the export failed");
    }
    state.counters["lines"] = kLines;
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(SupplierFileOf10000Lines)->Unit(benchmark::kMillisecond);

// Reads every column of every row of the statement as text into the line.
void readRows(sqlite3* db, const QByteArray& sql, int spirId, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, spirId);
    if (sqlite3_bind_parameter_count(stmt) > 1)
        sqlite3_bind_int(stmt, 2, spirId);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
}

void BareLoopOf10000Lines(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString target = fixture().file(QStringLiteral("bare.asc"));
    // The statements the export runs, as its store gives them.
    const QByteArray lineSql =
        QByteArray("SELECT * FROM ((SPIREQUIP "
                   "LEFT JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID) "
                   "LEFT JOIN SerialSpirEquip ON SPIREQUIP.SPIREQUIPID = SerialSpirEquip.SpirEquipID) "
                   "LEFT JOIN COMPANY AS Company_Equip ON SPIREQUIP.EquipManuf = Company_Equip.COMPANYID "
                   "WHERE SPIREQUIP.SPIRID = ? "
                   "ORDER BY SPIREQUIP.SPIREQUIPID, SPARESPIREQUIP.SpareSpirEquipID, SerialSpirEquip.SerialID");
    const QByteArray partSql =
        QByteArray("SELECT * FROM ((SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) "
                   "LEFT JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID) "
                   "INNER JOIN COMPANY ON SpareSuppl.CompanyID = COMPANY.COMPANYID "
                   "WHERE SpirSpare.SPIRID = ? AND SpareSuppl.SupplSpirID <> 0 AND SpareSuppl.SupplSpirID = ? "
                   "ORDER BY SpareSuppl.SpareSupplID");
    std::string line;
    int lines = 0;
    for (auto _ : state) {
        const int length = fixture().lineLength;
        FILE* out = std::fopen(QFile::encodeName(target).constData(), "wb");
        readRows(db, partSql, kSpir, [&](sqlite3_stmt* stmt) {
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        });
        lines = 0;
        readRows(db, lineSql, kSpir, [&](sqlite3_stmt* stmt) {
            line.clear();
            for (int c = 0, n = sqlite3_column_count(stmt); c < n && int(line.size()) < length - 2; ++c) {
                if (const unsigned char* text = sqlite3_column_text(stmt, c))
                    line += reinterpret_cast<const char*>(text);
                line += ';';
            }
            line.resize(length - 2, ';');
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
            ++lines;
        });
        std::fclose(out);
    }
    sqlite3_close(db);
    state.counters["lines"] = lines;
    state.counters["bytes"] = double(QFileInfo(target).size());
}
BENCHMARK(BareLoopOf10000Lines)->Unit(benchmark::kMillisecond);

} // namespace

QUORVEL_WIDGET_BENCHMARK_MAIN()
