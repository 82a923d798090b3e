// Importing a supplier exchange file of 10,000 and 100,000 part lines (equipment of 100 lines, 10 units each,
// every part new, one manufacturer and one supplier company) into a new database, against a bare
// loader: the same lines split with std::string_view and the statements the import runs for a new
// SPIR, prepared once and bound, in the import's one transaction on a plain sqlite3 connection with the
// program's durability. Both sides must store the same rows in every table (ExchangeImportBench.h).
// Run as it stands, the two are measured alternately (random interleaving, 9 repetitions); compare
// the medians. The modes of ExchangeImportBench.h time one import (--once=LINES), the wait of another
// program's reads (--reader-wait=LINES) and count the statements of both sides (--statements=LINES).
#include "BareSql.h"
#include "ExchangeImportBench.h"
#include "exchange/SupplierImport.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <map>
#include <set>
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

// With 10,000 lines the two constants give 100 equipment and 1,000 units. BareLoad does not use
// them: it takes equipment and units from the fields of the file, so changing them changes only
// the shape of the data.
constexpr int kLinesPerEquipment = 100;
constexpr int kUnitsPerEquipment = 10;

// A supplier exchange file of `lines` part lines.
void WriteSupplierFile(const QString& path, int lines)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    const QByteArray date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
    // The three heading lines come first and in this order, because BareLoad takes the project
    // from index 1, the SPIR from index 2 and treats everything from index 3 on as part lines. The
    // rate 920 is in thousandths and is stored as 0.92.
    out.write("0001;Supplier program;0006;6001;\r\n"
              "0010;P-7;North;Refinery X;OpCo;920;EUR;First issue;PO-4711;\r\n"
              "0020;J. Doe;SR-1;Pump package;Remarks;" +
              date +
              ";1.00;7;0;Pump Works Ltd;Harbour Road 12;Rotterdam;;+31 10 1;J. Doe;NL;+31 10 2;"
              "info@pump.example;\r\n");
    // Counting from 1 gives each line its own n, and with it its own manufacturer and supplier
    // part numbers, which is what makes every part new.
    for (int i = 1; i <= lines; ++i) {
        const int equipment = (i - 1) / kLinesPerEquipment + 1;
        const int unit = (i - 1) % kUnitsPerEquipment + 1;
        const QByteArray e = QByteArray::number(equipment), n = QByteArray::number(i),
                         u = QByteArray::number((equipment - 1) * kUnitsPerEquipment + unit);
        // BareLoad reads these fields by position, the record code being field 0: 4 is the model,
        // 10 the part's manufacturer, 18 the price in thousandths, 26 the pieces per unit, 33 and
        // 34 the equipment and its parent, 59 the unit number. A semicolon added or dropped moves
        // every field after it. The parent equals the equipment itself, so each equipment here is
        // a main one.
        out.write("0030;ORD-" + e + ";" + QByteArray::number(kUnitsPerEquipment) + ";Centrifugal pump;CP-" + e +
                  ";;12;SN-" + u + ";TAG-" + u + ";Impeller seal ring " + n + ";Flowtec;FT-" + n +
                  ";200 x 30 mm;;;u1;;EA;12500;PW-" + n + ";X" + n + ";6;2;weeks;EUR;" + date + ";2;DRW-" + n +
                  ";1;1;2;3;" + n + ";" + e + ";" + e +
                  ";Motor Makers;Mill Lane 3;Leeds;;;;UK;+44 113 555;sales@motor.example;Parts & Co;Quay 1;;;;"
                  "Anna;DE;+49 1;a@b.de;;Bronze;;;;0;" +
                  u + ";;\r\n");
    }
}

// The bare side: the program's statements for this file, each prepared once, with what the program
// keeps in memory (companies, makers and units found, the keys given out, each equipment's units and
// each part's uses for the totals) kept in plain containers.
int BareLoad(sqlite3* db, const QString& exchangeFile)
{
    // The lines and fields below are views of text rather than copies, so these bytes have to stay
    // alive until the last statement has been bound.
    const QByteArray bytes = bench::ReadFile(exchangeFile);
    const std::vector<std::string_view> lines = bench::SplitLines(bytes);
    bench::BareKeys keys(db);
    // These are references to the counters inside keys, so each ++ below advances the counter that
    // keys itself holds, not a local copy.
    sqlite3_int64 &equipmentId = keys.equipment, &partId = keys.part, &recordId = keys.record;
    const sqlite3_int64 spirId = keys.spir();
    Statement findSpir(db, bench::FindSpirSql);
    Statement addSpir(db, bench::AddSpirSql);
    bench::BareEquipment findEquipment(db);
    Statement readEquipment(db, "SELECT NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc FROM SPIREQUIP "
                                "WHERE SPIREQUIPID = ?");
    Statement addEquipment(db, "INSERT INTO SPIREQUIP (NumberUnits, EquipOrderRef, EquipType, EquipModel, PathToDoc, "
                               "EquipManuf, SPIRID, SPIREQUIPID, ParentEquip, BulkIndicator) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    Statement updateEquipment(db, "UPDATE SPIREQUIP SET NumberUnits = ?, EquipOrderRef = ?, EquipType = ?, "
                                  "EquipModel = ?, PathToDoc = ?, EquipManuf = ?, CheckField = 0, BulkIndicator = 0 "
                                  "WHERE SPIREQUIPID = ?");
    Statement findUnit(db, "SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = ? AND SerialNumber = ? AND "
                           "TAGNumber = ?");
    // SerialID_Temp takes the file's own unit number (field 59). It is needed only during the load
    // and is set back to NULL at the end.
    Statement addUnit(db, "INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, OperatorEquipNumber, "
                          "SerialID_Temp, ParentID) VALUES (?, ?, ?, NULL, ?, NULL)");
    Statement manufacturerNoStored(db, "SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                       "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                       "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ? LIMIT 2");
    Statement addPart(db, "INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo, AdvArtNo, "
                          "Measure, ManufactOrderNoClean, Dimension, SparePartMaterial, Hazardous, ShelfLife, UserDef1, "
                          "UserDef2, ManufactClean) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement findMaker(db, "SELECT CompanyName FROM OrigSpareManuf WHERE CompanyName = ?");
    Statement addMaker(db, "INSERT INTO OrigSpareManuf (CompanyName, SupplierCode) VALUES (?, NULL)");
    Statement addRecord(db, "INSERT INTO SpareSuppl (SpareSupplID, SupplPrice, SupplOrderNumb, SupplSpareID, "
                            "SparePartID, Currency, SupplDate, CompanyID, SupplOrderNumbClean, LeadTime, LeadTimeType, "
                            "SupplDelivTime, SupplSpirID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // SPIR 0 marks the catalogue's records, of which the loop adds one for every part.
    Statement supplierNoInCatalogue(db, "SELECT SparePartID FROM SpareSuppl WHERE SupplOrderNumbClean = ? AND "
                                        "SupplSpirID <> ? AND SupplSpirID = 0 LIMIT 2");
    Statement supplierNoAsManufacturerNo(db, "SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SparePart.ManufactOrderNoClean = ? AND SpareSuppl.SupplSpirID <> ?");
    Statement manufacturerNoAsSupplierNo(db, "SELECT SpareSuppl.SupplSpirID FROM SparePart INNER JOIN SpareSuppl ON "
                                             "SparePart.SparePartID = SpareSuppl.SparePartID WHERE "
                                             "SpareSuppl.SupplOrderNumbClean = ? AND SpareSuppl.SupplSpirID <> ?");
    Statement addLine(db, "INSERT INTO SpirSpare (SupplCom, SupplInit, SupplNorm, SPIRID, SparePartID, SupplierID, "
                          "SPIRItemNo, Dubbele, Status) VALUES (?, ?, ?, ?, ?, ?, ?, 0, -1)");
    Statement addUsage(db, "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, DrawNo, PosNo, NoPartsEquip, "
                           "URLTechSpec, URLManufDraw, URLTechManual) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

    // One object serves the supplier and both companies of each part line, so a company met once
    // is shared by all three uses.
    bench::BareCompanies company(db, false);
    // std::stod needs a terminated string, which a view into the file is not, hence the copy. It
    // throws on an empty field, so the fields read through it must be filled. Integers pass
    // through double, which is exact up to 2^53.
    const auto number = [](std::string_view s) { return std::stod(std::string(s)); };
    const auto isoDate = [](std::string_view ymd) {
        std::string date(ymd);
        std::replace(date.begin(), date.end(), '/', '-');
        return date;
    };

    const std::vector<std::string_view> spir = bench::SplitFields(lines.at(2));
    const std::vector<std::string_view> project = bench::SplitFields(lines.at(1));
    // The second argument is the position of the company's name within the fields: 9 in the SPIR
    // line, 35 for the equipment's maker and 44 for the part's supplier.
    const sqlite3_int64 supplier = company(spir, 9);
    // The result is not used. The lookup runs because the import runs it, and its cost belongs in
    // the comparison.
    findSpir.text(1, project[8]).text(2, "####").step();
    addSpir.integer(1, supplier)
        .text(2, spir[1])
        .text(3, spir[2])
        .text(4, spir[3])
        .text(5, spir[4])
        .text(6, isoDate(spir[5]))
        .text(7, spir[6])
        .integer(8, sqlite3_int64(number(spir[7])))
        .integer(9, spirId)
        .text(10, project[8])
        .integer(11, sqlite3_int64(number(spir[8])))
        .text(12, "-")
        .text(13, "-")
        .text(14, project[6])
        .step();
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // For the totals at the end: each equipment's parent and units, each part's uses.
    std::unordered_map<sqlite3_int64, sqlite3_int64> equipmentOfFile, parentOf, unitsOf;
    std::unordered_map<sqlite3_int64, int> equipmentFound;
    std::set<std::string> units, makers;
    struct Use {
        sqlite3_int64 part, equipment, perUnit;
    };
    std::vector<Use> uses;
    int stored = 0;
    // The count returned is the number of part lines, the three heading lines left out.
    for (size_t i = 3; i < lines.size(); ++i, ++stored) {
        const std::vector<std::string_view> f = bench::SplitFields(lines[i]);
        const sqlite3_int64 manufacturer = company(f, 35);
        sqlite3_int64 equipment = 0;
        // The line's values of its equipment: units, order reference, type, model, document, maker.
        const auto equipmentValues = [&](Statement& statement) -> Statement& {
            // Both statements have these six columns in the same order, which lets one binding
            // serve the two. The callers bind what follows: the key alone for the update, the
            // SPIR, the key and the parent for the insert.
            return statement.integer(1, sqlite3_int64(number(f[2])))
                .text(2, f[1])
                .text(3, f[3])
                .text(4, f[4])
                .text(5, f[5])
                .integer(6, manufacturer);
        };
        if (findEquipment.find(spirId, f[4], f[3], equipment)) {
            // Read for the log on the first two lines that find it; updated once.
            const int found = ++equipmentFound[equipment];
            if (found <= 2)
                readEquipment.integer(1, equipment).step();
            if (found == 1)
                equipmentValues(updateEquipment).integer(7, equipment).step();
        } else {
            equipment = ++equipmentId;
            // The key is bound twice because a new equipment is stored as its own parent.
            equipmentValues(addEquipment).integer(7, spirId).integer(8, equipment).integer(9, equipment).step();
        }
        // Two numberings meet here: this map leads from the file's equipment number to the stored
        // key. try_emplace keeps the first entry, so later lines of the same equipment change
        // nothing.
        equipmentOfFile.try_emplace(sqlite3_int64(number(f[33])), equipment);
        // The parent is kept as the file's number and turned into a stored key only after the
        // loop, since a parent's own lines may come later in the file.
        parentOf.try_emplace(equipment, sqlite3_int64(number(f[34])));
        // The zero bytes keep the three values apart, so that equipment 1 with serial 23 cannot
        // look like equipment 12 with serial 3. The set is asked first, so the database is
        // searched once per distinct unit: 10 times for the 100 lines of an equipment.
        if (units.insert(std::to_string(equipment) + '\0' + std::string(f[7]) + '\0' + std::string(f[8])).second &&
            !findUnit.integer(1, equipment).text(2, f[7]).text(3, f[8]).step()) {
            addUnit.integer(1, equipment).text(2, f[7]).text(3, f[8]).integer(4, sqlite3_int64(number(f[59]))).step();
            ++unitsOf[equipment];
        }
        const sqlite3_int64 partSupplier = company(f, 44);
        const std::string supplierKey = CleanKey(f[19]), makerNoKey = CleanKey(f[11]);
        // Every supplier record of the new SPIR is this run's: a part number it has not added is not known.
        manufacturerNoStored.text(1, makerNoKey).integer(2, spirId).step();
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
        // As with the units, the set limits the search to the first line that names a maker. With
        // one manufacturer in the file it runs once.
        if (makers.insert(std::string(f[10])).second && !findMaker.text(1, f[10]).step())
            addMaker.text(1, f[10]).step();
        // The order matters: the catalogue's record (SPIR 0) is added first and the SPIR's own
        // second, so recordId is left at the SPIR's record, which addLine then stores as
        // SupplierID. The price 12500 becomes 12.5.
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
        // These three searches run for their cost alone and their rows are ignored. They come
        // after the inserts, so this one already meets the catalogue record just added under the
        // same supplier number.
        supplierNoInCatalogue.text(1, supplierKey).integer(2, spirId).step();
        supplierNoAsManufacturerNo.text(1, supplierKey).integer(2, spirId).step();
        manufacturerNoAsSupplierNo.text(1, makerNoKey).integer(2, spirId).step();
        addLine.text(1, f[29])
            .text(2, f[30])
            .text(3, f[31])
            .integer(4, spirId)
            .integer(5, partId)
            .integer(6, recordId)
            .integer(7, sqlite3_int64(number(f[32])))
            .step();
        // Totals cannot be worked out yet: the units of this equipment and of its parents are
        // complete only after the last line.
        uses.push_back({partId, equipment, sqlite3_int64(number(f[26]))});
        addUsage.integer(1, equipment)
            .integer(2, partId)
            .text(3, f[27])
            .text(4, f[28])
            .integer(5, sqlite3_int64(number(f[26])))
            .text(6, f[55])
            .text(7, f[56])
            .text(8, f[57])
            .step();
    }
    // The units of each equipment counted, the file's unit ids cleared, each line's total units: its
    // pieces per unit times the units of its equipment and of each parent up to the main equipment.
    Statement setUnits(db, "UPDATE SPIREQUIP SET NumberUnits = ? WHERE SPIREQUIPID = ?");
    // The count of units added replaces the number the file gave in field 2. Both are 10 for the
    // generated file.
    for (const auto& [equipment, count] : unitsOf)
        setUnits.integer(1, count).integer(2, equipment).step();
    // Limited to the equipment of this SPIR, so the units of others are left alone.
    bench::Exec(db, "UPDATE SerialSpirEquip SET SerialID_Temp = NULL WHERE SpirEquipID IN "
                    "(SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = " + std::to_string(spirId) + ")");
    std::unordered_map<sqlite3_int64, sqlite3_int64> totals;
    for (const Use& use : uses) {
        sqlite3_int64 pieces = use.perUnit, at = use.equipment;
        // With 2 pieces per unit and 10 units the total is 20, and the loop ends at once because
        // the equipment is its own parent. Under a parent of 3 units it would go on to 2 * 10 * 3
        // = 60. The limit of 100 steps ends the walk if parents form a circle.
        for (int depth = 0; depth < 100; ++depth) {
            pieces *= unitsOf[at];
            // A parent number that no line of the file carries is looked up as 0, which ends the
            // walk like a main equipment does.
            const sqlite3_int64 parent = equipmentOfFile[parentOf[at]];
            if (parent == at || parent == 0)
                break;
            at = parent;
        }
        // Added rather than assigned, so a part used in several places would get the sum of its
        // uses. Here each part has one.
        totals[use.part] += pieces;
    }
    Statement setTotal(db, "UPDATE SpirSpare SET TotalUnits = ? WHERE SPIRID = ? AND SparePartID = ?");
    // The map's order is unspecified, which does no harm as each update touches a different part.
    for (const auto& [part, total] : totals)
        setTotal.integer(1, total).integer(2, spirId).integer(3, part).step();
    // The submission's history, from the project and SPIR records.
    Statement(db, "INSERT INTO HistSpir (dDate, Remark, OldRevision, Hist_Currency, Hist_ExchangeRate, Hist_Project, "
                  "Hist_Oper_Company, Hist_Plant, Hist_Plant_No, SPIRID) VALUES (?, ?, ?, ?, ?, 'Supplier', ?, ?, ?, ?)")
        .text(1, today)
        .text(2, project[7])
        .text(3, spir[6])
        .text(4, project[6])
        .real(5, number(project[5]) / 1000)
        .text(6, project[4])
        .text(7, project[2])
        .text(8, project[1])
        .integer(9, spirId)
        .step();
    // Comes last, so that the totals and the history are part of the same commit as the lines.
    keys.commit();
    return stored;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunImportBenchmarks(argc, argv,
                                      {"supplier-import", QStringLiteral("supplier.asc"), WriteSupplierFile,
                                       [](const QString& file) {
                                           qint32 spirId = 0;
                                           // The id of the new SPIR is dropped. The harness learns
                                           // only whether the import ran to completion.
                                           return StartImportSupplierSpir(file, spirId) == SpirImportResult::Completed;
                                       },
                                       BareLoad});
}
