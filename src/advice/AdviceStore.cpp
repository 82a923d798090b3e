/*
 * Reads and writes the database rows behind the advice screen; the functions share no state and
 * work only on the database handed to them. Most of them start from a SpareSpirEquip line, which
 * gives the part directly and the SPIR through its equipment. That pair finds the SpirSpare row,
 * whose SupplierID leads to the supplier record with price and lead time. The loaders turn stored
 * values into display text, and the two Store functions convert typed text back and write inside
 * one transaction.
 */
#include "advice/AdviceStore.h"

#include "app/CApplication.h"
#include "app/SparePartUnits.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/BoxText.h"
#include "platform/runtime/Runtime.h"

#include "advice/AdviceLog.h"
#include "advice/AdviceRules.h"
#include "app/ReportErrors.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

// A value as text, Null as "".
QString text(const QVariant& value)
{
    return NullToString(value);
}

} // namespace

// A Null description or reference becomes empty text, so a SPIR that has neither still gets an
// entry, reading " - ".
QList<AdviceSpirChoice> AdviceSpirChoices(db::Database& db)
{
    QList<AdviceSpirChoice> choices;
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT SPIR.SPIRID, SPIR.SPIRDescrip, SPIR.SUPPLREF, "
                                                            "SPIR.PURCHASEORDER FROM SPIR ORDER BY SUPPLREF"));
         !rs.eof(); rs.moveNext())
        choices.append({rs["SPIRID"].toInt(), text(rs["SPIRDescrip"]) + QStringLiteral(" - ") + text(rs["SUPPLREF"])});
    return choices;
}

// The checks run in a fixed order and the first failure decides the answer: a SPIR with an
// incomplete equipment and no spare parts reports EquipmentIncomplete.
SpirReadiness CheckSpirReadiness(db::Database& db, qint32 spirId)
{
    // The query selects the offending rows, so any row at all means refusal. Both conditions must
    // hold: an equipment with 0 units passes when it has an order reference, and one with 4 units
    // passes without a reference.
    if (!db.openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ? AND NumberUnits = 0 "
                                         "AND EquipOrderRef = ''"),
                          {spirId})
             .eof())
        return SpirReadiness::EquipmentIncomplete;
    // Here the sense is reversed: an empty result is the refusal, because the SPIR needs at least
    // one part.
    if (db.openRecordset(QStringLiteral("SELECT SparePartID FROM SpirSpare WHERE SPIRID = ?"), {spirId}).eof())
        return SpirReadiness::NoSpareParts;
    // Price and delivery time are tested on the supplier record that the SPIR's own line points
    // to. Incomplete records of other suppliers for the same part do not hold the SPIR back.
    if (!db.openRecordset(QStringLiteral("SELECT SPIRSPARE.SPAREPARTID FROM SPIRSPARE INNER JOIN SPARESUPPL "
                                         "ON SPIRSPARE.SUPPLIERID = SPARESUPPL.SPARESUPPLID WHERE SPIRSPARE.SPIRID = ? "
                                         "AND (SPARESUPPL.SupplPrice IS NULL OR SPARESUPPL.SupplDelivTime IS NULL)"),
                          {spirId})
             .eof())
        return SpirReadiness::PartIncomplete;
    return SpirReadiness::Ready;
}

QString SpirReadinessMessage(SpirReadiness readiness)
{
    switch (readiness) {
    case SpirReadiness::EquipmentIncomplete:
        return QStringLiteral("Not all equipments of this SPIR have \na number of units and an equipment order ref.");
    case SpirReadiness::NoSpareParts: return QStringLiteral("This SPIR contains no spare parts");
    case SpirReadiness::PartIncomplete:
        return QStringLiteral("Spare part not complete, please complete this spare part\n"
                              "in the manage spare parts screen.");
    case SpirReadiness::Ready: break;
    }
    return QString();
}

QString SpirSupplRef(db::Database& db, qint32 spirId)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT SupplRef FROM SPIR WHERE SPIRID = ?"), {spirId});
    return rs.eof() ? QString() : text(rs["SupplRef"]);
}

// AdviceTreeLines uses only the length of this text, as the width for padding item numbers.
QString SpareItemFormat(db::Database& db, qint32 spirId)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT SPAREITEMS FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (rs.eof())
        return QString();
    const qint64 items = rs["SPAREITEMS"].toLongLong();
    // 9 items give one digit, 10 and 99 give two, 100 gives three. From 1000 on it stays at three,
    // which is enough because the width is a minimum and longer numbers are not cut.
    return items < 10 ? QStringLiteral("0") : items < 100 ? QStringLiteral("00") : QStringLiteral("000");
}

// A part used on three equipments gives three lines with the same partText. The sort by
// SparePartID keeps them next to each other, so a reader can group them by watching for a change
// of part.
QList<AdviceTreeLine> AdviceTreeLines(db::Database& db, qint32 spirId)
{
    const QString format = SpareItemFormat(db, spirId);
    QList<AdviceTreeLine> lines;
    // SpirSpare is joined on the part and on the SPIR. Without the second condition, a part that
    // also occurs in other SPIRs would return extra rows carrying their item numbers and
    // quantities.
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT SparePart.SparePartID, SpirSpare.SpirItemNo, SparePart.SpareDescr, "
                       "SpirSpare.SupplInit, SpirSpare.SupplCom, SpirSpare.SupplNorm, "
                       "SpareSpirEquip.SpareSpirEquipID, SpirEquip.EquipType, SpirEquip.EquipModel, SpirSpare.Status "
                       "FROM SpirEquip INNER JOIN SpareSpirEquip ON SpirEquip.SpirEquipID = SpareSpirEquip.SpirEquipId "
                       "INNER JOIN SparePart ON SparePart.SparePartID = SpareSpirEquip.SparePartID "
                       "INNER JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID "
                       "AND SpirEquip.SpirId = SpirSpare.SpirID "
                       "WHERE SpirEquip.SpirID = ? ORDER BY SparePart.SparePartID"),
        {spirId});
    for (; !rs.eof(); rs.moveNext()) {
        AdviceTreeLine line;
        line.sparePartId = rs["SparePartID"].toInt();
        const QVariant itemNo = rs["SpirItemNo"];
        // In a SPIR of 120 items, item 7 becomes "007" and item 45 becomes "045". A Null item
        // number must take the other branch and stay empty, since converting it would show it as
        // 0.
        const QString number =
            format.isEmpty() || itemNo.isNull()
                ? text(itemNo)
                : QStringLiteral("%1").arg(itemNo.toLongLong(), int(format.size()), 10, QLatin1Char('0'));
        line.partText = number + QStringLiteral(" - ") + text(rs["SpareDescr"]);
        // Any Status other than 0 counts as set; StoreSupplierQuantities writes -1 there, so the
        // test must not compare with 1.
        line.imageKey = GetSparePartImageKey(false, false, text(rs["SupplInit"]), text(rs["SupplCom"]),
                                             text(rs["SupplNorm"]), QString(), QString(), rs["Status"].toInt() != 0);
        line.spareSpirEquipId = rs["SpareSpirEquipID"].toInt();
        line.equipText = text(rs["EquipModel"]) + QStringLiteral(" - ") + text(rs["EquipType"]);
        lines.append(line);
    }
    return lines;
}

// The inner join means that a line whose equipment row is gone gives no key, just like a line that
// does not exist. Callers cannot tell the two apart.
std::optional<AdviceLineKey> AdviceLineKeyOf(db::Database& db, qint32 spareSpirEquipId)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("SELECT SPIREQUIP.SPIRID, SPARESPIREQUIP.SPAREPARTID "
                                                             "FROM SpareSpirEquip INNER JOIN SPIREQUIP "
                                                             "ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                                                             "WHERE SpareSpirEquipId = ?"),
                                              {spareSpirEquipId});
    if (rs.eof())
        return std::nullopt;
    // The fields are read by position, so the SELECT must keep SPIRID first and SPAREPARTID
    // second.
    return AdviceLineKey{rs.field(0).toInt(), rs.field(1).toInt()};
}

// Follows the chain from line to part to SPIR to supplier record. A part row that is not found
// leaves data.part empty and the load goes on, while a line without a key stops it with an error.
AdviceLineData LoadAdviceLineData(db::Database& db, qint32 spareSpirEquipId)
{
    AdviceLineData data;
    const db::Recordset line = db.openRecordset(
        QStringLiteral("SELECT SPAREPARTID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {spareSpirEquipId});
    data.sparePartId = line["SPAREPARTID"].toInt();
    const db::Recordset part =
        db.openRecordset(QStringLiteral("SELECT * FROM [SPAREPART] WHERE [SPAREPARTID] = ?"), {data.sparePartId});
    if (!part.eof())
        data.part = AdvicePartData{text(part["MANUFACT"]), text(part["MANUFACTORDERNO"]), text(part["SPAREDESCR"])};
    // The part alone does not settle the supplier: each SPIR names its own supplier record for a
    // part, so the SPIR has to be known before the price can be read.
    const std::optional<AdviceLineKey> key = AdviceLineKeyOf(db, spareSpirEquipId);
    if (!key)
        throw db::Error(3021, QStringLiteral("No current record."));
    const db::Recordset spirLine =
        db.openRecordset(QStringLiteral("SELECT SUPPLIERID FROM SPIRSPARE WHERE SPIRID = ? AND SPAREPARTID = ?"),
                         {key->spirId, key->sparePartId});
    const db::Recordset supplier =
        db.openRecordset(QStringLiteral("SELECT * FROM SPARESUPPL WHERE SPARESUPPLID = ?"), {spirLine["SUPPLIERID"]});
    if (!supplier.eof()) {
        AdviceSupplierData s;
        s.price = text(supplier["SupplPrice"]);
        s.currency = text(supplier["Currency"]);
        // companyName is left without a value when no name is found, which keeps that case
        // distinct from a company whose name is empty.
        if (const std::optional<QString> company = CompanyName(db, supplier["CompanyID"]))
            s.companyName = *company;
        s.orderNumber = text(supplier["SupplOrderNumb"]);
        s.leadTimeType = text(supplier["LeadTimeType"]);
        s.deliveryTime = text(supplier["SupplDelivTime"]);
        s.priceDate = text(supplier["SupplDate"]);
        data.supplier = s;
    }
    return data;
}

std::optional<SupplierQuantities> LoadSupplierQuantities(db::Database& db, qint32 spirId, qint32 sparePartId)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT SUPPLCOM, SUPPLINIT, SUPPLNORM FROM SPIRSPARE WHERE SPAREPARTID = ? AND SPIRID = ?"),
        {sparePartId, spirId});
    if (rs.eof())
        return std::nullopt;
    // The members are filled by position: commissioning, initial, normal. The columns have to stay
    // in the order SUPPLCOM, SUPPLINIT, SUPPLNORM, or the quantities would change places without a
    // compile error.
    return SupplierQuantities{runtime::StoredTextForBox(rs["SUPPLCOM"]), runtime::StoredTextForBox(rs["SUPPLINIT"]),
                              runtime::StoredTextForBox(rs["SUPPLNORM"])};
}

// Resolves the line to its part, then lists each use of that part on the equipments of the SPIR,
// the given line's own use included when its equipment belongs to that SPIR.
QList<SpareTotalsRow> SpareTotalsRows(db::Database& db, qint32 spareSpirEquipId, qint32 spirId)
{
    const db::Recordset line = db.openRecordset(
        QStringLiteral("SELECT SPAREPARTID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {spareSpirEquipId});
    const QVariant part = line["SPAREPARTID"];
    QList<SpareTotalsRow> rows;
    db::Recordset uses =
        db.openRecordset(QStringLiteral("SELECT SPARESPIREQUIP.SpareSpirEquipID, SPARESPIREQUIP.NOPARTSEQUIP, "
                                        "SPIREQUIP.SPIREQUIPID, SPIREQUIP.EQUIPMODEL, SPIREQUIP.EQUIPTYPE "
                                        "FROM SPARESPIREQUIP INNER JOIN SPIREQUIP "
                                        "ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                                        "WHERE SPARESPIREQUIP.SPAREPARTID = ? AND SPIREQUIP.SPIRID = ?"),
                         {part, spirId});
    for (; !uses.eof(); uses.moveNext()) {
        SpareTotalsRow row;
        row.spareSpirEquipId = uses["SpareSpirEquipID"].toInt();
        row.model = text(uses["EQUIPMODEL"]);
        row.type = text(uses["EQUIPTYPE"]);
        row.perUnit = runtime::CLng(uses["NOPARTSEQUIP"]);
        // perUnit has to be read before this call because it is an input. row.units is not read
        // from the query; the call is the only place here that can fill it.
        row.pieces = GetEquipmentPieces(uses["SPIREQUIPID"].toInt(), spirId, row.perUnit, row.units);
        rows.append(row);
    }
    return rows;
}

// Unlike SpareTotalsRows, this takes the SPIR before the line. Both ids are qint32, so swapped
// arguments would compile.
QList<AdviceGridRow> AdviceGridRows(db::Database& db, qint32 spirId, qint32 spareSpirEquipId)
{
    const db::Recordset line = db.openRecordset(
        QStringLiteral("SELECT SPAREPARTID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"), {spareSpirEquipId});
    QList<AdviceGridRow> rows;
    if (line.eof())
        return rows;
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT SpareSpirEquip.SpareSpirEquipID, SpirEquip.EquipModel, SpirEquip.NumberUnits, "
                       "SpirEquip.PenaltyCost, SpareSpirEquip.ConsumsRate FROM SpirEquip INNER JOIN SpareSpirEquip "
                       "ON SpirEquip.SpirEquipID = SpareSpirEquip.SpirEquipID "
                       "WHERE SpirEquip.SPIRID = ? AND SpareSpirEquip.SparePartID = ?"),
        {spirId, line["SPAREPARTID"]});
    for (; !rs.eof(); rs.moveNext()) {
        AdviceGridRow row;
        row.spareSpirEquipId = rs["SpareSpirEquipID"].toInt();
        row.model = text(rs["EquipModel"]);
        row.units = text(rs["NumberUnits"]);
        // Converted to the user's form here and back by StoredTextFromBox in StoreAdviceInputs;
        // the two conversions have to stay a pair, as the grid text is what gets saved.
        row.penaltyCost = runtime::StoredTextForBox(rs["PenaltyCost"]);
        const QVariant rate = rs["ConsumsRate"];
        // This is true for any stored code, even one without a class row. Code 7 without a row in
        // ConsumptionRate shows as "7" with hasConsumption true; only a Null code gives "-" and
        // false.
        row.hasConsumption = !rate.isNull();
        if (!row.hasConsumption) {
            row.consumption = QStringLiteral("-");
        } else {
            const db::Recordset description =
                db.openRecordset(QStringLiteral("SELECT Description FROM ConsumptionRate WHERE cr_Index = ?"), {rate});
            row.consumption = description.eof() ? text(rate) : text(description["Description"]);
        }
        rows.append(row);
    }
    return rows;
}

// The switch picks only the query and the two column names, and one loop then reads whichever
// table it was. Consumption and purchase cost run from the highest index down, lead time and
// penalty cost from the lowest up.
QList<AdviceClassItem> AdviceClassItems(db::Database& db, AdviceClass table)
{
    // Three of the tables share the column name INDEX, so only Consumption replaces it. The SQL
    // puts the name in brackets because it is a reserved word, while the field lookup uses it
    // bare.
    QString sql, textColumn, valueColumn = QStringLiteral("INDEX");
    switch (table) {
    case AdviceClass::Consumption:
        sql = QStringLiteral("SELECT * FROM CONSUMPTIONRATE ORDER BY CR_INDEX DESC");
        textColumn = QStringLiteral("DESCRIPTION");
        valueColumn = QStringLiteral("cr_INDEX");
        break;
    case AdviceClass::PurchaseCost:
        sql = QStringLiteral("SELECT * FROM PURCHASECOST ORDER BY [INDEX] DESC");
        textColumn = QStringLiteral("MINIMUM");
        break;
    case AdviceClass::LeadTime:
        sql = QStringLiteral("SELECT * FROM LEADTIME ORDER BY [INDEX] ASC");
        textColumn = QStringLiteral("MINIMUM");
        break;
    case AdviceClass::PenaltyCost:
        sql = QStringLiteral("SELECT * FROM PENALTYCOST ORDER BY [INDEX] ASC");
        textColumn = QStringLiteral("MINIMUM");
        break;
    }
    QList<AdviceClassItem> items;
    for (db::Recordset rs = db.openRecordset(sql); !rs.eof(); rs.moveNext())
        items.append({text(rs[textColumn]), runtime::CLng(rs[valueColumn])});
    return items;
}

// Looks up line, equipment, part and supplier record in turn and stops at the first gap that has a
// value in AdviceInputsMissing. What was read before the stop stays in the record, so a missing
// part can still come with a penalty cost.
AdviceInputRecord LoadAdviceInputRecord(db::Database& db, qint32 spareSpirEquipId)
{
    AdviceInputRecord record;
    const db::Recordset line = db.openRecordset(QStringLiteral("SELECT SPIREQUIPID, SPAREPARTID FROM SPARESPIREQUIP "
                                                               "WHERE SPARESPIREQUIPID = ?"),
                                                {spareSpirEquipId});
    if (line.eof()) {
        record.missing = AdviceInputsMissing::Line;
        return record;
    }
    const db::Recordset equipment = db.openRecordset(
        QStringLiteral("SELECT SPIRID, PenaltyCost FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {line["SPIREQUIPID"]});
    // A missing equipment does not end the load here. The penalty cost stays Null, and the
    // supplier query below then gets a Null SPIRID, which equals nothing in SQL, so the result is
    // Supplier.
    if (!equipment.eof())
        record.penaltyCost = equipment["PenaltyCost"];
    if (db.openRecordset(QStringLiteral("SELECT SPAREPARTID FROM SPAREPART WHERE SPAREPARTID = ?"),
                         {line["SPAREPARTID"]})
            .eof()) {
        record.missing = AdviceInputsMissing::Part;
        return record;
    }
    const db::Recordset supplier =
        db.openRecordset(QStringLiteral("SELECT SPARESUPPL.LeadTime FROM SPARESUPPL INNER JOIN SPIRSPARE "
                                        "ON SPIRSPARE.SUPPLIERID = SPARESUPPL.SPARESUPPLID "
                                        "WHERE SPIRSPARE.SPAREPARTID = ? AND SPIRSPARE.SPIRID = ?"),
                         {line["SPAREPARTID"], equipment.eof() ? QVariant() : equipment["SPIRID"]});
    if (supplier.eof()) {
        record.missing = AdviceInputsMissing::Supplier;
        return record;
    }
    record.leadTime = supplier["LeadTime"];
    return record;
}

std::optional<double> ExchangeRateOf(db::Database& db, const QString& isoCode)
{
    return runtime::ReadStoredNumber(CurrencyRate(db, isoCode));
}

// All three quantities are parsed before the transaction opens, so one unusable text returns false
// without touching the database. A quantity of 0 is a valid value and is stored.
bool StoreSupplierQuantities(db::Database& db, db::Workspace& workspace, const AdviceLineKey& line,
                             const SupplierQuantities& quantities)
{
    const auto commissioning = ParseQuantity(quantities.commissioning);
    const auto initial = ParseQuantity(quantities.initial);
    const auto normal = ParseQuantity(quantities.normal);
    if (!commissioning || !initial || !normal)
        return false;
    return IgnoreErrors(lcAdvice(), [&] {
        // The guard comes before the SPIR check so that check and update belong to the same
        // transaction. An error thrown on the way skips commit(), and nothing is kept.
        db::TransactionGuard transaction(workspace);
        // The SPIR the screen shows may have been deleted by another program since the line was read.
        db::requireRows(db, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {line.spirId});
        // An UPDATE that matches no row is not an error in SQL, which is why the SPIR is checked
        // separately first. Status is set in the same statement as the quantities, so a line
        // cannot be marked without them.
        db.execute(QStringLiteral("UPDATE SPIRSPARE SET [SupplCom] = ?, [SupplInit] = ?, [SupplNorm] = ?, "
                                  "[Status] = -1 WHERE [SPIRID] = ? AND [SPAREPARTID] = ?"),
                   {runtime::StoredNumberText(*commissioning), runtime::StoredNumberText(*initial),
                    runtime::StoredNumberText(*normal), line.spirId, line.sparePartId});
        transaction.commit();
    });
}

// SpareSpirEquip holds no SPIR of its own in this query; it is reached through the equipment. The
// values are bound part first, the reverse of the parameter order.
QList<qint32> LinesOfPartInSpir(db::Database& db, qint32 spirId, qint32 sparePartId)
{
    QList<qint32> lines;
    for (db::Recordset rs = db.openRecordset(
             QStringLiteral("SELECT SPARESPIREQUIP.SPARESPIREQUIPID FROM SPARESPIREQUIP "
                            "INNER JOIN SPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID "
                            "WHERE SPARESPIREQUIP.SPAREPARTID = ? AND SPIREQUIP.SPIRID = ?"),
             {sparePartId, spirId});
         !rs.eof(); rs.moveNext())
        lines.append(rs.field(0).toInt());
    return lines;
}

// Writes the grid rows first and the lead time last, all under one guard, so a failure at the lead
// time also undoes the rows already updated.
bool StoreAdviceInputs(db::Database& db, db::Workspace& workspace, const QList<AdviceInputRow>& rows,
                       qint32 spareSpirEquipId, double leadTime)
{
    return IgnoreErrors(lcAdvice(), [&] {
        db::TransactionGuard transaction(workspace);
        for (const AdviceInputRow& row : rows) {
            // The grid holds the class description, not its code, so the code is looked up again
            // by the trimmed text.
            const db::Recordset rate =
                db.openRecordset(QStringLiteral("SELECT [cr_Index] FROM CONSUMPTIONRATE WHERE [DESCRIPTION] = ?"),
                                 {row.consumption.trimmed()});
            // Skipping leaves both the stored class and the stored penalty cost of this row as
            // they were. A row showing "-" for no class ends here unless a class bears that
            // description.
            if (rate.eof())
                continue;
            const qint32 line = qint32(runtime::Val(row.line));
            db.execute(QStringLiteral("UPDATE SPARESPIREQUIP SET [ConsumsRate] = ? WHERE SPARESPIREQUIPID = ?"),
                       {rate.field(0), line});
            // The penalty cost belongs to the equipment, not to the use of the part, so it also
            // applies to other parts on that equipment. If two rows share an equipment, the later
            // row's cost remains.
            db.execute(QStringLiteral("UPDATE SPIREQUIP SET [PenaltyCost] = ? WHERE SPIREQUIPID = "
                                      "(SELECT SPIREQUIPID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?)"),
                       {SqlStoredText(runtime::StoredTextFromBox(row.penaltyCost.trimmed())), line});
        }
        const std::optional<AdviceLineKey> key = AdviceLineKeyOf(db, spareSpirEquipId);
        // Throwing rather than returning is what prevents the commit; a plain return would leave
        // the lambda without reporting a failure.
        if (!key)
            throw db::Error(3021, QStringLiteral("No current record."));
        const db::Recordset spirLine =
            db.openRecordset(QStringLiteral("SELECT SupplierID FROM SpirSpare WHERE SpirId = ? AND SparePartID = ?"),
                             {key->spirId, key->sparePartId});
        // The lead time is kept on the supplier record, so every line that uses the same record
        // sees the new value.
        db.execute(QStringLiteral("UPDATE SpareSuppl SET [LEADTIME] = ? WHERE SPARESUPPLID = ?"),
                   {leadTime, spirLine["SupplierID"]});
        transaction.commit();
    });
}

} // namespace quorvel
