// Importing a supplier exchange file of 10,000 and 100,000 part lines (equipment of 100 lines, 10 units each,
// every part new, one manufacturer and one supplier company) into a new database, against a bare
// loader: the same lines split with std::string_view and the import's statements for a new SPIR
// (lookups and inserts), prepared once and bound, in one transaction on one sqlite3 connection; at its
// end the units of each equipment and the total units of each line are stored and the counters of
// the keys it gave out advanced, as the program stores them (the "units" and "keys" counters of both
// sides must agree).
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
// Once: `supplier_import --peak-rss=LINES` writes a file of LINES part lines and imports it once in a
// fresh process, printing its time and the peak resident size as bench/scale.sh does.
#include "BareSql.h"
#include "BenchSupport.h"
#include "ExchangeImportBench.h"
#include "app/CApplication.h"
#include "exchange/SupplierImport.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FormsRegistry.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace quorvel;
using bench::CleanKey;
using bench::Count;
using bench::Statement;

namespace {

constexpr int kLinesPerEquipment = 100;
constexpr int kUnitsPerEquipment = 10;

// A supplier exchange file of `lines` part lines.
void WriteSupplierFile(const QString& path, int lines)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    const QByteArray date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
    out.write("0001;Supplier program;0006;6001;\r\n"
              "0010;P-7;North;Refinery X;OpCo;920;EUR;First issue;PO-4711;\r\n"
              "0020;J. Doe;SR-1;Pump package;Remarks;" +
              date +
              ";1.00;7;0;Pump Works Ltd;Harbour Road 12;Rotterdam;;+31 10 1;J. Doe;NL;+31 10 2;"
              "info@pump.example;\r\n");
    for (int i = 1; i <= lines; ++i) {
        const int equipment = (i - 1) / kLinesPerEquipment + 1;
        const int unit = (i - 1) % kUnitsPerEquipment + 1;
        const QByteArray e = QByteArray::number(equipment), n = QByteArray::number(i),
                         u = QByteArray::number((equipment - 1) * kUnitsPerEquipment + unit);
        out.write("0030;ORD-" + e + ";" + QByteArray::number(kUnitsPerEquipment) + ";Centrifugal pump;CP-" + e +
                  ";;12;SN-" + u + ";TAG-" + u + ";Impeller seal ring " + n + ";Flowtec;FT-" + n +
                  ";200 x 30 mm;;;u1;;EA;12500;PW-" + n + ";X" + n + ";6;2;weeks;EUR;" + date + ";2;DRW-" + n +
                  ";1;1;2;3;" + n + ";" + e + ";" + e +
                  ";Motor Makers;Mill Lane 3;Leeds;;;;UK;+44 113 555;sales@motor.example;Parts & Co;Quay 1;;;;"
                  "Anna;DE;+49 1;a@b.de;;Bronze;;;;0;" +
                  u + ";;\r\n");
    }
}

class Fixture : public bench::ImportFixture {
public:
    explicit Fixture(int lines) : ImportFixture(lines, QStringLiteral("supplier.asc"), WriteSupplierFile) {}
};

Fixture& fixture(benchmark::State& state)
{
    return bench::FixtureOfSize<Fixture>(int(state.range(0)));
}

int SpirLines(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const int n = Count(db, "SELECT COUNT(*) FROM SpirSpare");
    sqlite3_close(db);
    return n;
}

// What both sides must store alike: the lines, their total units and the counters' keys.
void CountStored(benchmark::State& state, const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    state.counters["lines"] = Count(db, "SELECT COUNT(*) FROM SpirSpare");
    state.counters["units"] = Count(db, "SELECT SUM(TotalUnits) FROM SpirSpare");
    state.counters["keys"] = Count(db, "SELECT SpirEquipID + SparePartID + SpirId + SupplId FROM Rec_Config_ID");
    sqlite3_close(db);
}

// The program's import of the file into a session on the database; true when it completed.
bool ImportOnce(const QString& databasePath, const QString& exchangeFile)
{
    return bench::ImportInSession(databasePath, [&] {
        qint32 spirId = 0;
        return StartImportSupplierSpir(exchangeFile, spirId) == SpirImportResult::Completed;
    });
}

void ProgramImport(benchmark::State& state)
{
    const Fixture& f = fixture(state);
    bench::RunProgramImport(
        state, f, [&](const QString& path) { return ImportOnce(path, f.exchangeFile); }, CountStored);
}
BENCHMARK(ProgramImport)->Apply(bench::ImportSizes);

// The bare side.
int BareLoad(const QString& databasePath, const QString& exchangeFile)
{
    QFile in(exchangeFile);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = in.readAll();
    const std::vector<std::string_view> lines = bench::SplitLines(bytes);

    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; BEGIN", nullptr, nullptr, nullptr);
    // The counters, read once and written once at the end: the last key given out of each, the SPIR's
    // one ahead of its counter as the program numbers it.
    sqlite3_int64 equipmentId = 0, partId = 0, spirCounter = 0, recordId = 0;
    {
        Statement counters(db, "SELECT SpirEquipID, SparePartID, SpirId, SupplId FROM Rec_Config_ID");
        counters.step([&](sqlite3_stmt* row) {
            equipmentId = sqlite3_column_int64(row, 0);
            partId = sqlite3_column_int64(row, 1);
            spirCounter = sqlite3_column_int64(row, 2);
            recordId = sqlite3_column_int64(row, 3);
        });
    }
    const sqlite3_int64 spirId = spirCounter + 2;
    const auto sql = [&](std::string text) {
        for (size_t at = text.find("$SPIR"); at != std::string::npos; at = text.find("$SPIR"))
            text.replace(at, 5, std::to_string(spirId));
        return text;
    };
    Statement findCompany(db, sql("SELECT COMPANYID, Name, FocalPoint FROM COMPANY WHERE CleanName = ? AND FocalPoint = ? "
                              "ORDER BY COMPANYID"));
    Statement addCompany(db, sql("INSERT INTO COMPANY (Name, FocalPoint, Address1, Address2, Address3, Country, Phone, "
                             "Fax, EMail, CleanName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement findSpir(db, sql("SELECT SPIRID FROM SPIR WHERE PurchaseOrder = ? AND ProjectCode = ?"));
    Statement addSpir(db, sql("INSERT INTO SPIR (SPIRID, EquipmSuppl, FocalPointSuppl, SupplRef, SPIRDescrip, "
                          "LastRevision, ProjectCode, PurchaseOrder) VALUES (?, ?, ?, ?, ?, ?, '####', ?)"));
    Statement findEquipment(db, sql("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = $SPIR AND EquipModel = ? "
                                "AND EquipType = ? ORDER BY SPIREQUIPID"));
    Statement readEquipment(db, sql("SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc FROM SPIREQUIP "
                                "WHERE SPIREQUIPID = ?"));
    Statement addEquipment(db, sql("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc, "
                               "EquipManuf, SPIRID, SPIREQUIPID, ParentEquip, BulkIndicator) "
                               "VALUES (?, ?, ?, ?, ?, ?, $SPIR, ?, ?, 0)"));
    Statement updateEquipment(db, sql("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                                  "EquipModel = ?, PathToDoc = ?, EquipManuf = ?, CheckField = 0, BulkIndicator = 0 "
                                  "WHERE SPIREQUIPID = ?"));
    Statement findUnit(db, sql("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? AND SerialNumber = ? AND "
                           "TAGNumber = ?"));
    Statement addUnit(db, sql("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, SerialID_Temp, "
                          "ParentID) VALUES (?, ?, ?, ?, NULL)"));
    Statement findKnown(db, sql("SELECT DISTINCT SpareSuppl.SpareSupplID, SpareSuppl.SparePartID FROM SpareSuppl, "
                            "SpirSpare WHERE SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.CompanyID = ? AND "
                            "SpareSuppl.SupplSpirID = $SPIR AND SpirSpare.SPIRItemNo = ? AND "
                            "SpirSpare.SparePartID = SpareSuppl.SparePartID"));
    Statement manufacturerNoStored(db, sql("SELECT DISTINCT SparePart.SparePartID, SpareSuppl.SupplSpirID FROM SparePart "
                                       "INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID "
                                       "WHERE SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> $SPIR"));
    Statement addPart(db, sql("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, AdvArtNo, "
                          "Measure, ManufactOrderNoClean, Dimension, SparePartMaterial, Hazardous, ShelfLife, UserDef1, "
                          "UserDef2, ManufactClean) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement findMaker(db, sql("SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?"));
    Statement addMaker(db, sql("INSERT INTO OrigSpareManuf (CompanyName) VALUES (?)"));
    Statement addRecord(db, sql("INSERT INTO SpareSuppl (SpareSupplID, SupplPrice, SupplOrderNumb, SupplSpareID, "
                            "SparePartID, Currency, SupplDate, CompanyID, SupplOrderNumbClean, LeadTime, LeadTimeType, "
                            "SupplDelivTime, SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement supplierNoInCatalogue(db, sql("SELECT DISTINCT SupplOrderNumb, SupplSpirID, CompanyID, SparePartID, "
                                        "SupplPrice, Currency FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND "
                                        "SupplSpirID <> $SPIR AND SupplSpirID = 0"));
    Statement supplierNoAsManufacturerNo(db, sql("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> $SPIR"));
    Statement manufacturerNoAsSupplierNo(db, sql("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.SupplSpirID <> $SPIR"));
    Statement findLine(db, sql("SELECT SupplCom, SupplInit, SupplNorm FROM SpirSpare WHERE SparePartID = ? AND SPIRID = $SPIR "
                           "AND SupplierID = ?"));
    Statement addLine(db, sql("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, SupplierID, "
                          "SPIRItemNo, Dubbele, Status) VALUES (?, ?, ?, $SPIR, ?, ?, ?, 0, -1)"));
    Statement findUsage(db, sql("SELECT DrawNo, PosNo, NoPartsEquip FROM SPARESPIREQUIP WHERE SparePartID = ? AND "
                            "SPIREQUIPID = ? ORDER BY SpareSpirEquipID"));
    Statement addUsage(db, sql("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, DrawNo, PosNo, NoPartsEquip, "
                           "URLTechSpec, URLManufDraw, URLTechManual) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));

    const auto company = [&](const std::vector<std::string_view>& f, size_t first) {
        sqlite3_int64 id = 0;
        const std::string key = CleanKey(f[first]).substr(0, 30);
        if (findCompany.text(1, key).text(2, f[first + 5]).step(&id))
            return id;
        addCompany.text(1, f[first])
            .text(2, f[first + 5])
            .text(3, f[first + 1])
            .text(4, f[first + 2])
            .text(5, f[first + 3])
            .text(6, f[first + 6])
            .text(7, f[first + 7])
            .text(8, f[first + 4])
            .text(9, f[first + 8])
            .text(10, CleanKey(f[first]))
            .step();
        return sqlite3_last_insert_rowid(db);
    };
    const auto number = [](std::string_view s) { return std::stod(std::string(s)); };

    const std::vector<std::string_view> spir = bench::SplitFields(lines.at(2));
    const std::vector<std::string_view> project = bench::SplitFields(lines.at(1));
    const sqlite3_int64 supplier = company(spir, 9);
    findSpir.text(1, project[8]).text(2, "####").step();
    addSpir.integer(1, spirId)
        .integer(2, supplier)
        .text(3, spir[1])
        .text(4, spir[2])
        .text(5, spir[3])
        .text(6, spir[6])
        .text(7, project[8])
        .step();
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // For the totals at the end: each equipment's parent and units, each part's uses.
    std::unordered_map<sqlite3_int64, sqlite3_int64> equipmentOfFile, parentOf, unitsOf;
    struct Use {
        sqlite3_int64 part, equipment, perUnit;
    };
    std::vector<Use> uses;
    int stored = 0;
    for (size_t i = 3; i < lines.size(); ++i, ++stored) {
        const std::vector<std::string_view> f = bench::SplitFields(lines[i]);
        const sqlite3_int64 manufacturer = company(f, 35);
        sqlite3_int64 equipment = 0;
        if (findEquipment.text(1, f[4]).text(2, f[3]).step(&equipment)) {
            readEquipment.integer(1, equipment).step();
            updateEquipment.integer(1, 10)
                .text(2, f[1])
                .text(3, f[3])
                .text(4, f[4])
                .text(5, f[5])
                .integer(6, manufacturer)
                .integer(7, equipment)
                .step();
        } else {
            equipment = ++equipmentId;
            addEquipment.integer(1, 10)
                .text(2, f[1])
                .text(3, f[3])
                .text(4, f[4])
                .text(5, f[5])
                .integer(6, manufacturer)
                .integer(7, equipment)
                .integer(8, equipment)
                .step();
        }
        equipmentOfFile.try_emplace(sqlite3_int64(number(f[33])), equipment);
        parentOf.try_emplace(equipment, sqlite3_int64(number(f[34])));
        if (!findUnit.integer(1, equipment).text(2, f[7]).text(3, f[8]).step()) {
            addUnit.integer(1, equipment).text(2, f[7]).text(3, f[8]).text(4, f[59]).step();
            ++unitsOf[equipment];
        }
        const sqlite3_int64 partSupplier = company(f, 44);
        const std::string supplierKey = CleanKey(f[19]), makerNoKey = CleanKey(f[11]);
        findKnown.text(1, supplierKey).integer(2, partSupplier).text(3, f[32]).step();
        manufacturerNoStored.text(1, makerNoKey).step();
        addPart.integer(1, ++partId)
            .text(2, f[9])
            .text(3, f[10])
            .text(4, f[11])
            .text(5, f[17])
            .text(6, makerNoKey)
            .text(7, f[12])
            .text(8, f[54])
            .text(9, f[13])
            .text(10, f[14])
            .text(11, f[15])
            .text(12, f[16])
            .text(13, CleanKey(f[10]))
            .step();
        if (!findMaker.text(1, f[10]).step())
            addMaker.text(1, f[10]).step();
        for (const sqlite3_int64 recordSpir : {sqlite3_int64(0), spirId})
            addRecord.integer(1, ++recordId)
                .real(2, number(f[18]) / 1000)
                .text(3, f[19])
                .text(4, f[20])
                .integer(5, partId)
                .text(6, f[24])
                .text(7, today)
                .integer(8, partSupplier)
                .text(9, supplierKey)
                .real(10, number(f[22]))
                .text(11, f[23])
                .integer(12, sqlite3_int64(number(f[21])))
                .integer(13, recordSpir)
                .step();
        supplierNoInCatalogue.text(1, supplierKey).step();
        supplierNoAsManufacturerNo.text(1, supplierKey).step();
        manufacturerNoAsSupplierNo.text(1, makerNoKey).step();
        if (!findLine.integer(1, partId).integer(2, recordId).step())
            addLine.text(1, f[29])
                .text(2, f[30])
                .text(3, f[31])
                .integer(4, partId)
                .integer(5, recordId)
                .text(6, f[32])
                .step();
        uses.push_back({partId, equipment, sqlite3_int64(number(f[26]))});
        if (!findUsage.integer(1, partId).integer(2, equipment).step())
            addUsage.integer(1, equipment)
                .integer(2, partId)
                .text(3, f[27])
                .text(4, f[28])
                .text(5, f[26])
                .text(6, f[55])
                .text(7, f[56])
                .text(8, f[57])
                .step();
    }
    // The units of each equipment counted, the file's unit ids cleared, each line's total units: its
    // pieces per unit times the units of its equipment and of each parent up to the main equipment.
    Statement setUnits(db, "UPDATE SPIREQUIP SET NumberUnits = ? WHERE SPIREQUIPID = ?");
    for (const auto& [equipment, units] : unitsOf)
        setUnits.integer(1, units).integer(2, equipment).step();
    sqlite3_exec(db, sql("UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SpirEquipID IN "
                         "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = $SPIR)")
                         .c_str(),
                 nullptr, nullptr, nullptr);
    std::unordered_map<sqlite3_int64, sqlite3_int64> totals;
    for (const Use& use : uses) {
        sqlite3_int64 pieces = use.perUnit, at = use.equipment;
        for (int depth = 0; depth < 100; ++depth) {
            pieces *= unitsOf[at];
            const sqlite3_int64 parent = equipmentOfFile[parentOf[at]];
            if (parent == at || parent == 0)
                break;
            at = parent;
        }
        totals[use.part] += pieces;
    }
    Statement setTotal(db, sql("UPDATE SpirSpare SET TotalUnits = ? WHERE SPIRID = $SPIR AND SparePartID = ?"));
    for (const auto& [part, total] : totals)
        setTotal.integer(1, total).integer(2, part).step();
    Statement setCounters(db, "UPDATE Rec_Config_ID SET SpirEquipID = ?, SparePartID = ?, SpirId = ?, SupplId = ?");
    setCounters.integer(1, equipmentId).integer(2, partId).integer(3, spirCounter + 1).integer(4, recordId).step();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return stored;
}

void BareLoader(benchmark::State& state)
{
    Fixture& f = fixture(state);
    QString path;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        path = f.freshDatabase(f.file(QStringLiteral("bare.mdb")));
        state.ResumeTiming();
        lines = BareLoad(path, f.exchangeFile);
    }
    if (lines != state.range(0))
        state.SkipWithError("the bare loader read another number of lines");
    CountStored(state, path);
}
BENCHMARK(BareLoader)->Apply(bench::ImportSizes);

// Writes a file of `lines` part lines and imports it once into a new database.
int PeakRss(int lines)
{
    QTemporaryDir dir;
    sys::setSettingsFolder(dir.filePath(QStringLiteral("settings")));
    const QString exchangeFile = dir.filePath(QStringLiteral("supplier.asc"));
    WriteSupplierFile(exchangeFile, lines);
    const QString database = dir.filePath(QStringLiteral("Quorvel.mdb"));
    CreateNewDatabase(database);
    db::Database::open(database)->execute(
        QStringLiteral("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')"));
    const long before = bench::PeakKilobytes();
    QElapsedTimer clock;
    clock.start();
    const bool completed = ImportOnce(database, exchangeFile);
    return bench::PrintOnce("supplier-import", clock.elapsed(), before, completed,
                            QStringLiteral("%1 lines, %2 SPIR lines").arg(lines).arg(SpirLines(database)));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithWidgets(argc, argv, [](QApplication& app) -> std::optional<int> {
        const QStringList arguments = app.arguments();
        if (arguments.size() == 2 && arguments[1].startsWith(QStringLiteral("--peak-rss=")))
            return PeakRss(arguments[1].section(QLatin1Char('='), 1).toInt());
        return std::nullopt;
    });
}
