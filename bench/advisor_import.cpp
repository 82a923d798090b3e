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

// At 100 lines an equipment, a file of 10,000 lines describes 100 equipments and 1,000 units, and
// one of 100,000 lines ten times as many. BareLoad doesn't use these constants: it finds the
// groups from the fields alone.
constexpr int kLinesPerEquipment = 100;
// Lines take the units in turn, so the line count of an equipment must stay a multiple of this
// number for its units to be named equally often: with 100 and 10, ten times each.
constexpr int kUnitsPerEquipment = 10;

// An advisor exchange file of `lines` part lines.
void WriteAdvisorFile(const QString& path, int lines)
{
    // Opening with WriteOnly empties an existing file, so nothing of an earlier, longer file
    // remains behind the new lines.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    // One date text serves both the 0020 record and the part lines. It is written with slashes,
    // which isoDate in BareLoad turns into dashes before storing.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // BareLoad reads these three records by position: index 1 is the project, index 2 the SPIR,
    // and part lines start at index 3. A record added or removed here must be matched there. The
    // fields are positional too, so the empty ones between semicolons have to stay.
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
        // The list starts with L::Count empty strings, so a field not set below is still written
        // as an empty one and the later fields keep their positions.
        QStringList f(L::Count);
        f[0] = advisor::LineCode;
        f[L::EquipOrderRef] = QStringLiteral("ORD-") + e;
        f[L::NumberUnits] = QString::number(kUnitsPerEquipment);
        f[L::EquipType] = QStringLiteral("Centrifugal pump");
        // The model carries the equipment number while the type is the same throughout, so the
        // model is what tells the equipments apart when BareLoad searches by SPIR, model and type.
        f[L::EquipModel] = QStringLiteral("CP-") + e;
        f[L::EquipmentId] = e;
        // The parent is the equipment itself, which BareLoad mirrors by binding the new key as
        // both SPIREQUIPID and ParentEquip.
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
        // One maker name for the whole file, while the order number on the next line changes with
        // the line: parts are new on every line, but the maker is looked up and added at most
        // once.
        f[L::Manufact] = QStringLiteral("Flowtec");
        f[L::ManufactOrderNo] = QStringLiteral("FT-") + n;
        f[L::ActualStock] = QStringLiteral("0");
        f[L::Dimension] = QStringLiteral("200 x 30 mm");
        f[L::Measure] = QStringLiteral("EA");
        // Prices are whole numbers in thousandths: BareLoad divides by 1000 and stores 12.5. The
        // lead time below is stored undivided.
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
        // The join puts semicolons between fields only, so the one that closes the record, as in
        // the three records above, is added here.
        out.write((f.join(u';') + QStringLiteral(";\r\n")).toLatin1());
    }
}

// The bare side: the statements the import runs for this file, each prepared once, with what the
// import keeps in memory (companies, makers and units found, the keys given out, what was last written
// to each equipment) kept in plain containers.
int BareLoad(sqlite3* db, const QString& exchangeFile)
{
    // The lines and fields below are string views, which own no text, so this buffer must stay
    // alive and unchanged until the last statement has run.
    const QByteArray bytes = bench::ReadFile(exchangeFile);
    const std::vector<std::string_view> lines = bench::SplitLines(bytes);
    bench::BareKeys keys(db);
    // These are references, not copies: raising them changes the counters inside keys, which
    // keys.commit() stores at the end. They hold the last key given out, so a new key is taken by
    // incrementing first.
    sqlite3_int64 &equipmentId = keys.equipment, &partId = keys.part, &recordId = keys.record;
    const sqlite3_int64 spirId = keys.spir();
    Statement findSpir(db, bench::FindSpirSql);
    Statement addSpir(db, bench::AddSpirSql);
    bench::BareEquipment findEquipment(db);
    // The row is stepped to but its values are not used: the statement is here so that the bare
    // side pays for the same read as the import.
    Statement readEquipment(db, "SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, PenaltyCost, "
                                "PathToDoc, ClassifCode, EquipManuf, EquipBoM, ObjectType FROM SPIREQUIP "
                                "WHERE SPIREQUIPID = ?");
    // Parameters 1 to 13 have the same meaning and order as in updateEquipment, since
    // equipmentValues binds them for both. Here 14 is the new key and 15 the parent; in the update
    // 14 is the key to look for. A column moved in one statement must be moved in the other and in
    // equipmentValues.
    Statement addEquipment(db, "INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, UnitNo, "
                               "PenaltyCost, PathToDoc, ClassifCode, TagNumber, EquipManuf, BulkIndicator, EquipBoM, "
                               "ObjectType, EquipmentNo, SPIRID, SPIREQUIPID, ParentEquip) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, '', ?, ?, ?)");
    Statement updateEquipment(db, "UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                                  "EquipModel = ?, UnitNo = ?, PenaltyCost = ?, PathToDoc = ?, ClassifCode = NULL, "
                                  "TagNumber = ?, EquipManuf = ?, BulkIndicator = ?, EquipBoM = ?, ObjectType = ?, "
                                  "EquipmentNo = '', SPIRID = ?, CheckField = 0 WHERE SPIREQUIPID = ?");
    Statement findUnit(db, "SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? AND SerialNumber = ? AND "
                           "TAGNumber = ?");
    // SerialID_Temp takes the unit id of the file for the length of the load; the update after the
    // loop sets it back to NULL.
    Statement addUnit(db, "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                          "SerialID_Temp, ParentID) VALUES (?, ?, ?, ?, ?, NULL)");
    // The stock columns are fixed to NULL, so the stock of 0 that the file carries is not stored.
    Statement addPart(db, "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, MinimalStock, "
                          "ActualStock, TypeIndicator, AdvArtNo, Measure, ManufactOrderNoClean, Dimension, "
                          "SparePartMaterial, Hazardous, ShelfLife, UserDef1, UserDef2, ManufactClean, Material, "
                          "EmergencyStock) VALUES (?, ?, ?, ?, NULL, NULL, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "NULL, NULL)");
    // The part's own key is excluded because the lookup runs after the part was added; without
    // that it would find the part itself on each line.
    Statement otherPartWithManufacturerNo(db, "SELECT SparePartID FROM SparePart WHERE ManufactOrderNoClean = ? AND "
                                              "SparePartID <> ?");
    Statement findMaker(db, "SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?");
    Statement addMaker(db, "INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES (?, NULL)");
    Statement addRecord(db, "INSERT INTO SpareSuppl (SupplPrice, SupplOrderNumb, SupplSpareID, SupplDelivTime, "
                            "LeadTime, LeadTimeType, Currency, SupplDate, SupplOrderNumbClean, SpareSupplID, "
                            "SparePartID, CompanyID, SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // This and the next two statements look for the line's order numbers outside the new SPIR. A
    // SupplSpirID of 0 marks the records that belong to no SPIR, of which the loop adds one a
    // line.
    Statement supplierNoInCatalogue(db, "SELECT SparePartID FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND "
                                        "SupplSpirID <> ? AND SupplSpirID = 0 LIMIT 2");
    Statement manufacturerNoAsSupplierNo(db, "SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.SupplSpirID <> ?");
    Statement supplierNoAsManufacturerNo(db, "SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ?");
    Statement addLine(db, "INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, AdvCom, AdvInit, AdvNorm, "
                          "OrderQnty, Status, SPIRItemNo, TotalUnits, Ordered, sparepartdescr, SPIRID, SparePartID, "
                          "SupplierID, CheckField, Dubbele) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, 0, 0)");
    Statement addUsage(db, "INSERT INTO SPARESPIREQUIP (DrawNo, PosNo, NoPartsEquip, PartIndic, URLTechSpec, "
                           "URLManufDraw, URLTechManual, SPIREQUIPID, SparePartID, CheckField) "
                           "VALUES (?, ?, ?, NULL, ?, ?, ?, ?, ?, 0)");

    bench::BareCompanies company(db, true);
    // An empty field counts as 0. Other text must begin with a number, as std::stod throws if it
    // can't convert; the copy is needed because it takes a std::string, not a view.
    const auto number = [](std::string_view s) { return s.empty() ? 0.0 : std::stod(std::string(s)); };
    // The value goes through double and is cut towards zero, so 1.10 would become 1 and -1 stays
    // -1.
    const auto whole = [&](std::string_view s) { return sqlite3_int64(number(s)); };
    // Year, month and day are already in ISO order, so changing the separators is enough. The
    // result is a temporary, but it lives until the end of the full expression, hence until the
    // step() that closes the chain.
    const auto isoDate = [](std::string_view ymd) {
        std::string date(ymd);
        std::replace(date.begin(), date.end(), '/', '-');
        return date;
    };

    // at() throws if the file has fewer than three records, so a file that could not be written
    // ends the run here rather than giving an empty load.
    const std::vector<std::string_view> spir = bench::SplitFields(lines.at(2));
    const std::vector<std::string_view> project = bench::SplitFields(lines.at(1));
    using S = advisor::SpirRecord;
    using P = advisor::ProjectRecord;
    // The company comes first because its key is bound as the first value of the SPIR. It is the
    // supplier of the SPIR, not the supplier of the parts, which is looked up on each line as
    // partSupplier.
    const sqlite3_int64 supplier = company(spir, S::CompanyName);
    // The outcome is not used: the SPIR is added in either case, and the search is run for its
    // cost.
    findSpir.text(1, project[P::PurchaseOrder]).text(2, "####").step();
    addSpir.integer(1, supplier)
        .text(2, spir[S::FocalPointSuppl])
        .text(3, spir[S::SupplRef])
        .text(4, spir[S::SpirDescrip])
        .text(5, spir[S::Remarks])
        .text(6, isoDate(spir[S::SubmitDateSuppl]))
        .text(7, spir[S::LastRevision])
        .integer(8, whole(spir[S::SpirIdSuppl]))
        .integer(9, spirId)
        .text(10, project[P::PurchaseOrder])
        .integer(11, whole(spir[S::SpareItems]))
        .text(12, spir[S::AdvSpirNo])
        .text(13, spir[S::SparePartAdvisor])
        .text(14, project[P::Currency])
        .step();
    // Counts how often an equipment was found again. Of its 100 lines the first inserts it, the
    // second reads and updates it, and the other 98 only update it.
    std::map<sqlite3_int64, int> equipmentFound;
    // Units and makers already dealt with in this run, so that repeats cost a set lookup instead
    // of a query.
    std::set<std::string> units, makers;
    int stored = 0;
    for (size_t i = 3; i < lines.size(); ++i, ++stored) {
        const std::vector<std::string_view> f = bench::SplitFields(lines[i]);
        const sqlite3_int64 manufacturer = company(f, L::EquipManufName);
        sqlite3_int64 equipment = 0;
        // The line's values of its equipment.
        const auto equipmentValues = [&](Statement& statement) -> Statement& {
            // Binds the thirteen values shared by insert and update and returns the statement, so
            // that the caller can append the key and step.
            return statement.integer(1, whole(f[L::NumberUnits]))
                .text(2, f[L::EquipOrderRef])
                .text(3, f[L::EquipType])
                .text(4, f[L::EquipModel])
                .text(5, f[L::UnitNo])
                .text(6, f[L::PenaltyCost])
                .text(7, f[L::PathToDoc])
                .text(8, f[L::TagNumber])
                .integer(9, manufacturer)
                .integer(10, whole(f[L::EquipBulkIndicator]))
                .text(11, f[L::EquipBoM])
                .text(12, f[L::ObjType])
                .integer(13, spirId);
        };
        if (findEquipment.find(spirId, f[L::EquipModel], f[L::EquipType], equipment)) {
            // Read for the log once after its first line; updated on every line, as the tag number changes.
            if (++equipmentFound[equipment] == 1)
                readEquipment.integer(1, equipment).step();
            equipmentValues(updateEquipment).integer(14, equipment).step();
        } else {
            equipment = ++equipmentId;
            equipmentValues(addEquipment).integer(14, equipment).integer(15, equipment).step();
        }
        // The zero bytes keep the three parts apart; without them equipment 1 with serial 23 and
        // equipment 12 with serial 3 could give the same key. The order of the conditions matters:
        // the query runs only for a unit new to the set, and the insert only if the query finds no
        // row. Of an equipment's 100 lines, the first ten get past the set.
        if (units.insert(std::to_string(equipment) + '\0' + std::string(f[L::SerialNumber]) + '\0' +
                         std::string(f[L::TagNumber]))
                .second &&
            !findUnit.integer(1, equipment).text(2, f[L::SerialNumber]).text(3, f[L::TagNumber]).step())
            addUnit.integer(1, equipment)
                .text(2, f[L::SerialNumber])
                .text(3, f[L::TagNumber])
                .null(4) // no functional location in the file
                .integer(5, whole(f[L::UnitId]))
                .step();
        const sqlite3_int64 partSupplier = company(f, L::SupplierName);
        // Both cleaned numbers are computed once, since they are stored with the part and the
        // supplier records and then searched for again below.
        const std::string supplierKey = CleanKey(f[L::SupplOrderNumb]), makerNoKey = CleanKey(f[L::ManufactOrderNo]);
        // Every supplier record of the new SPIR is this run's: a part number it has not added is not known.
        addPart.integer(1, ++partId)
            .text(2, f[L::SpareDescr])
            .text(3, f[L::Manufact])
            .text(4, f[L::ManufactOrderNo])
            .text(5, f[L::AdvArtNo])
            .text(6, f[L::Measure])
            .text(7, makerNoKey)
            .text(8, f[L::Dimension])
            .text(9, f[L::SparePartMaterial])
            .text(10, f[L::Hazardous])
            .text(11, f[L::ShelfLife])
            .text(12, f[L::UserDef1])
            .text(13, f[L::UserDef2])
            .text(14, CleanKey(f[L::Manufact]))
            .step();
        otherPartWithManufacturerNo.text(1, makerNoKey).integer(2, partId).step();
        // With the single maker of this file, the first line does the lookup and, if no row is
        // found, the insert; later lines stop at the set.
        if (makers.insert(std::string(f[L::Manufact])).second && !findMaker.text(1, f[L::Manufact]).step())
            addMaker.text(1, f[L::Manufact]).step();
        // Two supplier records a line, first with SPIR 0, then for the new SPIR. The order
        // matters, as recordId must end on the second one: starting from 10, key 11 goes to SPIR 0
        // and key 12 to the new SPIR, and addLine below stores 12. The cast gives both list
        // elements one type, without which the list would not compile.
        for (const sqlite3_int64 recordSpir : {sqlite3_int64(0), spirId})
            addRecord.real(1, number(f[L::Price]) / 1000)
                .text(2, f[L::SupplOrderNumb])
                .text(3, f[L::SupplSpareId])
                .integer(4, whole(f[L::SupplDelivTime]))
                .real(5, number(f[L::LeadTime]))
                .text(6, f[L::LeadTimeType])
                .text(7, f[L::Currency])
                .text(8, isoDate(f[L::SupplDate]))
                .text(9, supplierKey)
                .integer(10, ++recordId)
                .integer(11, partId)
                .integer(12, partSupplier)
                .integer(13, recordSpir)
                .step();
        // The three searches run after the inserts, so the first can meet the record just added
        // with SPIR 0. Their outcomes are not used.
        supplierNoInCatalogue.text(1, supplierKey).integer(2, spirId).step();
        manufacturerNoAsSupplierNo.text(1, makerNoKey).integer(2, spirId).step();
        supplierNoAsManufacturerNo.text(1, supplierKey).integer(2, spirId).step();
        // Parameter 14, SupplierID, takes the key of the supplier record just added for the new
        // SPIR, not the company's key. The quantities are bound as text, as they stand in the
        // file, while the advice given goes into Status as a whole number, here -1.
        addLine.text(1, f[L::SupplCom])
            .text(2, f[L::SupplInit])
            .text(3, f[L::SupplNorm])
            .text(4, f[L::AdvCom])
            .text(5, f[L::AdvInit])
            .text(6, f[L::AdvNorm])
            .text(7, f[L::OrderQnty])
            .integer(8, whole(f[L::AdviceGiven]))
            .integer(9, whole(f[L::ItemNo]))
            .integer(10, whole(f[L::TotalUnits]))
            .text(11, f[L::SpirPartDescription])
            .integer(12, spirId)
            .integer(13, partId)
            .integer(14, recordId)
            .step();
        // Links the part to its equipment, so both keys must be settled by now: equipment by the
        // search or insert above, partId by addPart.
        addUsage.text(1, f[L::DrawNo])
            .text(2, f[L::PosNo])
            .integer(3, whole(f[L::NoPartsEquip]))
            .text(4, f[L::UrlTechSpec])
            .text(5, f[L::UrlManufDraw])
            .text(6, f[L::UrlTechManual])
            .integer(7, equipment)
            .integer(8, partId)
            .step();
    }
    // The file's unit ids cleared once the group is read, the submission's history, the counters.
    bench::Exec(db, "UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SpirEquipID IN "
                    "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = " + std::to_string(spirId) + ")");
    // A statement used once, so it is prepared, bound and run as a temporary. The exchange rate is
    // in thousandths, like the price.
    Statement(db, "INSERT INTO HistSpir (dDate, Remark, OldRevision, Hist_Currency, Hist_ExchangeRate, Hist_Project, "
                  "Hist_Oper_Company, Hist_Plant, Hist_Plant_No, SPIRID) VALUES (?, ?, ?, ?, ?, 'Supplier', ?, ?, ?, ?)")
        .text(1, QDate::currentDate().toString(Qt::ISODate).toStdString())
        .text(2, project[P::Reason])
        .text(3, spir[S::LastRevision])
        .text(4, project[P::Currency])
        .real(5, number(project[P::ExchangeRate]) / 1000)
        .text(6, project[P::OperatingCompany])
        .text(7, project[P::Plant])
        .text(8, project[P::PlantNo])
        .integer(9, spirId)
        .step();
    // Must come after the last key is given out: otherwise the stored counters would lag behind
    // the keys already in the tables.
    keys.commit();
    // The number of part lines loaded; the three records at the head of the file are not counted.
    return stored;
}

} // namespace

int main(int argc, char** argv)
{
    // The values are matched by position: the benchmark's name, the exchange file's name, its
    // writer, the import to measure and the bare loader to compare it with.
    return bench::RunImportBenchmarks(argc, argv,
                                      {"advisor-import", QStringLiteral("advisor.asc"), WriteAdvisorFile,
                                       [](const QString& file) {
                                           // The import takes a variable for the SPIR's key, but
                                           // the value is not used here: only a result of
                                           // Completed counts as success.
                                           qint32 spirId = 0;
                                           return StartImportAdvisorSpir(file, false, false, spirId) ==
                                                  SpirImportResult::Completed;
                                       },
                                       BareLoad});
}
