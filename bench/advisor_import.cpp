// Importing an advisor exchange file of 10,000 and 100,000 part lines (equipment of 100 lines, 10 units
// each, every part new, one manufacturer and one supplier company) into a new database, against a bare
// loader: the same lines split with std::string_view and the advisor import's statements for a new SPIR
// (lookups and inserts; the key counters read once and written once, as the import takes a group's keys
// from memory), prepared once and bound, in one transaction on one sqlite3 connection. The "lines",
// "units", "parts" and "keys" counters of both sides must agree.
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians.
#include "BareSql.h"
#include "BenchSupport.h"
#include "ExchangeImportBench.h"
#include "app/CApplication.h"
#include "exchange/AdvisorImport.h"
#include "exchange/AdvisorRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Workspace.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FormsRegistry.h"
#include "schema/NewDatabase.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvel;
using bench::CleanKey;
using bench::Count;
using bench::Statement;
using L = advisor::LineRecord;

namespace {

constexpr int kLinesPerEquipment = 100;
constexpr int kUnitsPerEquipment = 10;

// An advisor exchange file of `lines` part lines.
void WriteAdvisorFile(const QString& path, int lines)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    out.write("0001;Keldrax Version 7.0.2. Advisor;0007;7002;\r\n"
              "0010;P-7;North;Refinery X;OpCo;920;EUR;Advice round 1;PO-4711;\r\n"
              "0020;0;J. Doe;SR-1;Pump package;Remarks;Adv. Smith;" +
              date.toLatin1() +
              ";70;A-7;1.10;2;Pump Works Ltd;Harbour Road 12;Rotterdam;;+31 10 1;J. Doe;NL;+31 10 2;"
              "info@pump.example;;;;;;;;;\r\n");
    for (int i = 1; i <= lines; ++i) {
        const int equipment = (i - 1) / kLinesPerEquipment + 1;
        const int unit = (equipment - 1) * kUnitsPerEquipment + (i - 1) % kUnitsPerEquipment + 1;
        const QString e = QString::number(equipment), n = QString::number(i), u = QString::number(unit);
        QStringList f(L::Count);
        f[0] = advisor::LineCode;
        f[L::EquipOrderRef] = QStringLiteral("ORD-") + e;
        f[L::NumberUnits] = QString::number(kUnitsPerEquipment);
        f[L::EquipType] = QStringLiteral("Centrifugal pump");
        f[L::EquipModel] = QStringLiteral("CP-") + e;
        f[L::EquipmentId] = e;
        f[L::ParentEquip] = e;
        f[L::EquipCheckField] = QStringLiteral("0");
        f[L::SerialNumber] = QStringLiteral("SN-") + u;
        f[L::TagNumber] = QStringLiteral("TAG-") + u;
        f[L::EquipManufName] = QStringLiteral("Motor Makers");
        f[L::EquipManufAddress1] = QStringLiteral("Mill Lane 3");
        f[L::EquipManufAddress2] = QStringLiteral("Leeds");
        f[L::EquipManufCountry] = QStringLiteral("UK");
        f[L::EquipManufPhone] = QStringLiteral("+44 113 555");
        f[L::EquipManufEMail] = QStringLiteral("sales@motor.example");
        f[L::NoPartsEquip] = QStringLiteral("2");
        f[L::DrawNo] = QStringLiteral("DRW-") + n;
        f[L::PosNo] = QStringLiteral("1");
        f[L::PartUseCheckField] = QStringLiteral("0");
        f[L::SpareDescr] = QStringLiteral("Impeller seal ring ") + n;
        f[L::Manufact] = QStringLiteral("Flowtec");
        f[L::ManufactOrderNo] = QStringLiteral("FT-") + n;
        f[L::ActualStock] = QStringLiteral("0");
        f[L::Dimension] = QStringLiteral("200 x 30 mm");
        f[L::Measure] = QStringLiteral("EA");
        f[L::Price] = QStringLiteral("12500");
        f[L::SupplOrderNumb] = QStringLiteral("PW-") + n;
        f[L::SupplSpareId] = QStringLiteral("X") + n;
        f[L::SupplDelivTime] = QStringLiteral("6");
        f[L::LeadTime] = QStringLiteral("2");
        f[L::LeadTimeType] = QStringLiteral("weeks");
        f[L::Currency] = QStringLiteral("EUR");
        f[L::SupplDate] = date;
        f[L::SupplierName] = QStringLiteral("Parts & Co");
        f[L::SupplierAddress1] = QStringLiteral("Quay 1");
        f[L::SupplierFocalPoint] = QStringLiteral("Anna");
        f[L::SupplierCountry] = QStringLiteral("DE");
        f[L::SupplierPhone] = QStringLiteral("+49 1");
        f[L::SupplierEMail] = QStringLiteral("a@b.de");
        f[L::SupplCom] = QStringLiteral("1");
        f[L::SupplInit] = QStringLiteral("1");
        f[L::SupplNorm] = QStringLiteral("2");
        f[L::AdvCom] = QStringLiteral("1");
        f[L::AdvInit] = QStringLiteral("2");
        f[L::AdvNorm] = QStringLiteral("2");
        f[L::OrderQnty] = QStringLiteral("3");
        f[L::AdviceGiven] = QStringLiteral("-1");
        f[L::TotalUnits] = QStringLiteral("20");
        f[L::ItemNo] = n;
        f[L::SparePartMaterial] = QStringLiteral("Bronze");
        f[L::EquipBulkIndicator] = QStringLiteral("0");
        f[L::UnitId] = u;
        f[L::SpirPartDescription] = QStringLiteral("Impeller seal ring ") + n;
        out.write((f.join(u';') + QStringLiteral(";\r\n")).toLatin1());
    }
}

// The bare side.
int BareLoad(sqlite3* db, const QString& exchangeFile)
{
    const QByteArray bytes = bench::ReadFile(exchangeFile);
    const std::vector<std::string_view> lines = bench::SplitLines(bytes);
    bench::Exec(db, "BEGIN IMMEDIATE");
    // The counters, read once and written once at the end, as the import takes a group's keys.
    sqlite3_int64 equipmentCounter = 0, partCounter = 0, spirCounter = 0, recordCounter = 0;
    {
        Statement counters(db, "SELECT SpirEquipID, SparePartID, SpirId, SupplId FROM Rec_Config_ID");
        counters.step([&](sqlite3_stmt* row) {
            equipmentCounter = sqlite3_column_int64(row, 0);
            partCounter = sqlite3_column_int64(row, 1);
            spirCounter = sqlite3_column_int64(row, 2);
            recordCounter = sqlite3_column_int64(row, 3);
        });
    }
    const auto next = [](sqlite3_int64& counter) { return ++counter; };
    const sqlite3_int64 spirId = next(spirCounter);
    const auto sql = [&](std::string text) {
        for (size_t at = text.find("$SPIR"); at != std::string::npos; at = text.find("$SPIR"))
            text.replace(at, 5, std::to_string(spirId));
        return text;
    };
    Statement findCompany(db, "SELECT COMPANYID, Name, FocalPoint FROM COMPANY WHERE CleanName = ? AND "
                              "FocalPoint = ? ORDER BY COMPANYID");
    Statement addCompany(db, "INSERT INTO COMPANY (Name, FocalPoint, Address1, Address2, Address3, Country, Phone, "
                             "Fax, EMail, CleanName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement findSpir(db, "SELECT SPIRID FROM SPIR WHERE PurchaseOrder = ? AND ProjectCode = ?");
    Statement addSpir(db, "INSERT INTO SPIR (SPIRID, EquipmSuppl, FocalPointSuppl, SupplRef, SPIRDescrip, "
                          "LastRevision, SparePartAdvisor, AdvSpirNo, ProjectCode, PurchaseOrder) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '####', ?)");
    Statement findEquipment(db, sql("SELECT SPIREQUIPID, ParentEquip FROM SPIREQUIP WHERE SPIRID = $SPIR AND "
                                    "EquipModel = ? AND EquipType = ? ORDER BY SPIREQUIPID"));
    Statement readEquipment(db, "SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, PenaltyCost, "
                                "PathToDoc, ClassifCode, EquipManuf, EquipBoM, ObjectType FROM SPIREQUIP "
                                "WHERE SPIREQUIPID = ?");
    Statement addEquipment(db, sql("INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, "
                                   "UnitNo, PenaltyCost, PathToDoc, ClassifCode, TagNumber, EquipManuf, "
                                   "BulkIndicator, EquipBoM, ObjectType, EquipmentNo, SPIRID, SPIREQUIPID, "
                                   "ParentEquip) VALUES (?, ?, ?, ?, '', '', '', NULL, '', ?, 0, '', NULL, '', "
                                   "$SPIR, ?, ?)"));
    Statement updateEquipment(db, sql("UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                                      "EquipModel = ?, UnitNo = '', PenaltyCost = '', PathToDoc = '', "
                                      "ClassifCode = NULL, TagNumber = '', EquipManuf = ?, BulkIndicator = 0, "
                                      "EquipBoM = '', ObjectType = NULL, EquipmentNo = '', SPIRID = $SPIR, "
                                      "CheckField = 0 WHERE SPIREQUIPID = ?"));
    Statement findUnit(db, "SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? AND SerialNumber = ? AND "
                           "TAGNumber = ?");
    Statement addUnit(db, "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                          "SerialID_Temp, ParentID) VALUES (?, ?, ?, '', ?, NULL)");
    Statement findKnown(db, sql("SELECT DISTINCT SpareSuppl.SpareSupplID, SpareSuppl.SparePartID FROM SpareSuppl, "
                                "SpirSpare WHERE SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.CompanyID = ? AND "
                                "SpareSuppl.SupplSpirID = $SPIR AND SpirSpare.SPIRItemNo = ? AND "
                                "SpirSpare.SparePartID = SpareSuppl.SparePartID"));
    Statement addPart(db, "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, MinimalStock, "
                          "ActualStock, TypeIndicator, AdvArtNo, Measure, ManufactOrderNoClean, Dimension, "
                          "SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2, ManufactClean, Material, "
                          "EmergencyStock) VALUES (?, ?, ?, ?, NULL, ?, NULL, '', ?, ?, ?, ?, '', '', '', '', ?, "
                          "NULL, NULL)");
    Statement otherPartWithManufacturerNo(db, "SELECT SparePartID FROM SparePart WHERE ManufactOrderNoClean = ? AND "
                                              "SparePartID <> ?");
    Statement findMaker(db, "SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?");
    Statement addMaker(db, "INSERT INTO OrigSpareManuf (CompanyName) VALUES (?)");
    Statement addRecord(db, "INSERT INTO SpareSuppl (SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, "
                            "LeadTime, LeadTimeType, Currency, SupplDate, SupplOrderNumbClean, SpareSupplID, "
                            "SparePartID, CompanyID, SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement supplierNoInCatalogue(db, sql("SELECT DISTINCT SupplOrderNumb, SupplSpirID, CompanyID, SparePartID, "
                                            "SupplPrice, Currency FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND "
                                            "SupplSpirID <> $SPIR AND SupplSpirID = 0"));
    Statement manufacturerNoAsSupplierNo(db, sql("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl "
                                                 "ON SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                                 "SpareSuppl.SupplOrderNumbClean = ? AND "
                                                 "SpareSuppl.SupplSpirID <> $SPIR"));
    Statement supplierNoAsManufacturerNo(db, sql("SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl "
                                                 "ON SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                                 "SparePart.ManufactOrderNoClean = ? AND "
                                                 "SpareSuppl.SupplSpirID <> $SPIR"));
    Statement findLine(db, sql("SELECT SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, SPIRItemNo, "
                               "OrderQnty, TotalUnits, Ordered, sparepartdescr FROM SpirSpare WHERE SparePartID = ? "
                               "AND SPIRID = $SPIR AND SupplierID = ?"));
    Statement addLine(db, sql("INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, "
                              "OrderQnty, Status, SPIRItemNo, TotalUnits, Ordered, sparepartdescr, SPIRID, "
                              "SparePartID, SupplierID, CheckField, Dubbele) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, $SPIR, ?, ?, 0, 0)"));
    Statement findUsage(db, "SELECT DrawNo, PosNo, NoPartsEquip, PartIndic FROM SPARESPIREQUIP WHERE SparePartID = ? "
                            "AND SPIREQUIPID = ? ORDER BY SpareSpirEquipID");
    Statement addUsage(db, "INSERT INTO SPARESPIREQUIP (DrawNo, PosNo, NoPartsEquip, PartIndic, URLTechSpec, "
                           "URLManufDraw, URLTechManual, SPIREQUIPID, SparePartID, CheckField) "
                           "VALUES (?, ?, ?, '', '', '', '', ?, ?, 0)");

    // A company of the file (name, address 1 to 3, fax, focal point, country, phone, e-mail from `first`).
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
    const auto number = [](std::string_view s) { return s.empty() ? 0.0 : std::stod(std::string(s)); };

    const std::vector<std::string_view> spir = bench::SplitFields(lines.at(2));
    const std::vector<std::string_view> project = bench::SplitFields(lines.at(1));
    using S = advisor::SpirRecord;
    const sqlite3_int64 supplier = company(spir, S::CompanyName);
    findSpir.text(1, project[advisor::ProjectRecord::PurchaseOrder]).text(2, "####").step();
    addSpir.integer(1, spirId)
        .integer(2, supplier)
        .text(3, spir[S::FocalPointSuppl])
        .text(4, spir[S::SupplRef])
        .text(5, spir[S::SpirDescrip])
        .text(6, spir[S::LastRevision])
        .text(7, spir[S::SparePartAdvisor])
        .text(8, spir[S::AdvSpirNo])
        .text(9, project[advisor::ProjectRecord::PurchaseOrder])
        .step();
    int stored = 0;
    for (size_t i = 3; i < lines.size(); ++i, ++stored) {
        const std::vector<std::string_view> f = bench::SplitFields(lines[i]);
        const sqlite3_int64 manufacturer = company(f, L::EquipManufName);
        sqlite3_int64 equipment = 0;
        if (findEquipment.text(1, f[L::EquipModel]).text(2, f[L::EquipType]).step(&equipment)) {
            readEquipment.integer(1, equipment).step();
            updateEquipment.text(1, f[L::NumberUnits])
                .text(2, f[L::EquipOrderRef])
                .text(3, f[L::EquipType])
                .text(4, f[L::EquipModel])
                .integer(5, manufacturer)
                .integer(6, equipment)
                .step();
        } else {
            equipment = next(equipmentCounter);
            addEquipment.text(1, f[L::NumberUnits])
                .text(2, f[L::EquipOrderRef])
                .text(3, f[L::EquipType])
                .text(4, f[L::EquipModel])
                .integer(5, manufacturer)
                .integer(6, equipment)
                .integer(7, equipment)
                .step();
        }
        if (!findUnit.integer(1, equipment).text(2, f[L::SerialNumber]).text(3, f[L::TagNumber]).step())
            addUnit.integer(1, equipment)
                .text(2, f[L::SerialNumber])
                .text(3, f[L::TagNumber])
                .text(4, f[L::UnitId])
                .step();
        const sqlite3_int64 partSupplier = company(f, L::SupplierName);
        const std::string supplierKey = CleanKey(f[L::SupplOrderNumb]), makerNoKey = CleanKey(f[L::ManufactOrderNo]);
        findKnown.text(1, supplierKey).integer(2, partSupplier).text(3, f[L::ItemNo]).step();
        const sqlite3_int64 partId = next(partCounter);
        addPart.integer(1, partId)
            .text(2, f[L::SpareDescr])
            .text(3, f[L::Manufact])
            .text(4, f[L::ManufactOrderNo])
            .text(5, f[L::ActualStock])
            .text(6, f[L::Measure])
            .text(7, makerNoKey)
            .text(8, f[L::Dimension])
            .text(9, f[L::SparePartMaterial])
            .text(10, CleanKey(f[L::Manufact]))
            .step();
        otherPartWithManufacturerNo.text(1, makerNoKey).integer(2, partId).step();
        if (!findMaker.text(1, f[L::Manufact]).step())
            addMaker.text(1, f[L::Manufact]).step();
        sqlite3_int64 recordId = 0;
        for (const sqlite3_int64 recordSpir : {sqlite3_int64(0), spirId}) {
            recordId = next(recordCounter);
            addRecord.real(1, number(f[L::Price]) / 1000)
                .text(2, f[L::SupplOrderNumb])
                .text(3, f[L::SupplSpareId])
                .text(4, f[L::SupplDelivTime])
                .real(5, number(f[L::LeadTime]))
                .text(6, f[L::LeadTimeType])
                .text(7, f[L::Currency])
                .text(8, f[L::SupplDate])
                .text(9, supplierKey)
                .integer(10, recordId)
                .integer(11, partId)
                .integer(12, partSupplier)
                .integer(13, recordSpir)
                .step();
        }
        supplierNoInCatalogue.text(1, supplierKey).step();
        manufacturerNoAsSupplierNo.text(1, makerNoKey).step();
        supplierNoAsManufacturerNo.text(1, supplierKey).step();
        if (!findLine.integer(1, partId).integer(2, recordId).step())
            addLine.text(1, f[L::SupplCom])
                .text(2, f[L::SupplInit])
                .text(3, f[L::SupplNorm])
                .text(4, f[L::AdvCom])
                .text(5, f[L::AdvInit])
                .text(6, f[L::AdvNorm])
                .text(7, f[L::OrderQnty])
                .integer(8, sqlite3_int64(number(f[L::AdviceGiven])))
                .integer(9, sqlite3_int64(number(f[L::ItemNo])))
                .real(10, number(f[L::TotalUnits]))
                .text(11, f[L::SpirPartDescription])
                .integer(12, partId)
                .integer(13, recordId)
                .step();
        if (!findUsage.integer(1, partId).integer(2, equipment).step())
            addUsage.text(1, f[L::DrawNo])
                .text(2, f[L::PosNo])
                .text(3, f[L::NoPartsEquip])
                .integer(4, equipment)
                .integer(5, partId)
                .step();
    }
    // The file's unit ids cleared once the group is read.
    bench::Exec(db, sql("UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SpirEquipID IN "
                        "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = $SPIR)"));
    Statement setCounters(db, "UPDATE Rec_Config_ID SET SpirEquipID = ?, SparePartID = ?, SpirId = ?, SupplId = ?");
    setCounters.integer(1, equipmentCounter).integer(2, partCounter).integer(3, spirCounter).integer(4, recordCounter).step();
    bench::Exec(db, "COMMIT");
    return stored;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunImportBenchmarks(argc, argv,
                                      {"advisor-import", QStringLiteral("advisor.asc"), WriteAdvisorFile,
                                       [](const QString& file) {
                                           qint32 spirId = 0;
                                           return StartImportAdvisorSpir(file, false, false, spirId) ==
                                                  SpirImportResult::Completed;
                                       },
                                       BareLoad});
}
