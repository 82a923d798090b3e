/*
 * Holds the database work behind the SPIR exports and the report form: checks on a SPIR, the rows
 * an export reads, and the changes stored for a submission or a report. HistSpir is what the
 * functions share: both history writers update a SPIR's history there or insert it, and the
 * readers of price adjustment, client project, plant and savings currency look there.
 * StoreReportHistory alone opens a transaction; the others run their statements directly on the
 * given database.
 */
#include "exchange/ExchangeStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequireRow.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

// The nine company columns under the given table alias, in this order: "Company_Spir" gives
// "Company_Spir.Name, Company_Spir.Address1" and so on. Three queries append this list after their
// own columns, so a change here alters the result of all three.
QString companyColumns(const QString& alias)
{
    static const char* const names[] = {"Name",       "Address1", "Address2", "Address3", "Fax",
                                        "FocalPoint", "Country",  "Phone",    "EMail"};
    QStringList columns;
    for (const char* name : names)
        columns << alias + QLatin1Char('.') + QLatin1String(name);
    return columns.join(QStringLiteral(", "));
}

bool isEmptyText(const QVariant& value)
{
    return IsNull(value) || value.toString().isEmpty();
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// The entries of the history row with the lowest HistID. No row gives nullopt, which a caller can
// tell from a row whose two fields are Null.
std::optional<HistoryEntries> LoadHistoryEntries(db::Database& database, qint32 spirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT Price_adjustment, Remark FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"), {spirId});
    if (rs.eof())
        return std::nullopt;
    return HistoryEntries{rs.field(0), rs.field(1)};
}

// True when no pair of type and model occurs twice within the SPIR, and so also for a SPIR without
// equipment. GROUP BY puts Nulls in one group, so two equipments that both lack type and model
// count as a repeat.
bool CheckUniqueEquipmentModelType(db::Database& database, qint32 spirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM SPIREQUIP WHERE SPIRID = ? GROUP BY EquipType, EquipModel "
                       "HAVING COUNT(*) > 1"),
        {spirId});
    return rs.eof();
}

// Stops at the first equipment that fails, so missing serial numbers of the equipment after it are
// not filled in by this run.
bool CheckEmptyUniqueSerialTAG(db::Database& database, qint32 spirId)
{
    db::Recordset equipment =
        database.openRecordset(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE SPIRID = ?"), {spirId});
    for (; !equipment.eof(); equipment.moveNext()) {
        if (!CheckEmptyUniqueSerialTAG_Equipment(database, runtime::CLng(equipment.field(0))))
            return false;
    }
    return true;
}

// Checks one equipment and then its sub-equipment. Every unit needs a TAG number, and no two units
// of one equipment may share one. This is more than a check: units without a serial number get "-"
// written to the database, even when the result turns out false, which is why the unit loop does
// not stop at a missing TAG number.
bool CheckEmptyUniqueSerialTAG_Equipment(db::Database& database, qint32 equipmentId)
{
    bool result = true;
    const db::Recordset equipment = database.openRecordset(
        QStringLiteral("SELECT BulkIndicator FROM SPIREQUIP WHERE SPIREQUIPID = ?"), {equipmentId});
    // Only an indicator of exactly 0 has its units checked. A missing row or a Null or non-zero
    // indicator passes over them, yet the sub-equipment is still visited.
    const bool checkUnits = !equipment.eof() && !IsNull(equipment.field(0)) && runtime::CDbl(equipment.field(0)) == 0;
    if (checkUnits) {
        db::Recordset units = database.openRecordset(
            QStringLiteral("SELECT SerialID, SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SpirEquipID = ?"),
            {equipmentId});
        for (; !units.eof(); units.moveNext()) {
            if (isEmptyText(units.field(1)))
                database.execute(QStringLiteral("UPDATE SerialSpirEquip SET SerialNumber = '-' WHERE SerialID = ?"),
                                 {units.field(0)});
            if (isEmptyText(units.field(2)))
                result = false;
        }
        if (result) {
            // All TAG numbers are filled by now, so the two counts differ only when a number
            // repeats: units tagged A, A and B give 3 against 2 and fail. An equipment without
            // units passes.
            const db::Recordset counts = database.openRecordset(
                QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT TAGNumber) FROM SerialSpirEquip WHERE SpirEquipID = ?"),
                {equipmentId});
            const int unitCount = counts.field(0).toInt();
            result = unitCount == 0 || unitCount == counts.field(1).toInt();
        }
    }
    if (result) {
        // An equipment entered as its own parent is left out, or the call would repeat on itself
        // without end.
        db::Recordset subs = database.openRecordset(
            QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP WHERE ParentEquip = ? AND SPIREQUIPID <> ?"),
            {equipmentId, equipmentId});
        for (; result && !subs.eof(); subs.moveNext())
            result = CheckEmptyUniqueSerialTAG_Equipment(database, runtime::CLng(subs.field(0)));
    }
    return result;
}

QString PurchaseOrderOf(db::Database& database, qint32 spirId)
{
    const db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT PurchaseOrder FROM SPIR WHERE SPIRID = ?"), {spirId});
    return rs.eof() ? QString() : NullToString(rs.field(0));
}

// Unlike PurchaseOrderOf, this keeps a missing SPIR (nullopt) apart from a Null revision (a text).
std::optional<QString> StoredRevision(db::Database& database, qint32 spirId)
{
    const db::Recordset rs =
        database.openRecordset(QStringLiteral("SELECT LastRevision FROM SPIR WHERE SPIRID = ?"), {spirId});
    if (rs.eof())
        return std::nullopt;
    return NullToString(rs.field(0));
}

bool HasPartLines(db::Database& database, qint32 spirId)
{
    return !database.openRecordset(QStringLiteral("SELECT SPIRItemNo FROM SpirSpare WHERE SPIRID = ?"), {spirId}).eof();
}

// Looks for a part line with status 0 and is true when there is none. That includes a SPIR without
// part lines, which HasPartLines tells apart, and lines with a Null status, which the comparison
// does not match.
bool AllPartsAdvised(db::Database& database, qint32 spirId)
{
    return database
        .openRecordset(QStringLiteral("SELECT Status, SPIRID FROM SpirSpare WHERE Status = 0 AND SPIRID = ?"), {spirId})
        .eof();
}

void StoreSubmission(db::Database& database, qint32 spirId, const QString& purchaseOrder, const QString& revision,
                     const QDate& submitted)
{
    // The purchase order is stored cleaned and trimmed, as every text of the submission.
    const QString cleaned = ReplaceText(purchaseOrder, QStringLiteral("'"), QStringLiteral("'"));
    database.execute(QStringLiteral("UPDATE SPIR SET PurchaseOrder = ?, LastRevision = ?, SubmitDateSuppl = ? "
                                    "WHERE SPIRID = ?"),
                     {cleaned, revision, submitted, spirId});
}

// Both texts come from the same row. A history row counts when its project is not Null, even if
// its operating company is; otherwise the first row of Project is used, whichever SPIR was asked
// for. With no Project row either, the result is empty.
ClientProject StoredClientProject(db::Database& database, qint32 spirId)
{
    const db::Recordset hist = database.openRecordset(
        QStringLiteral("SELECT Hist_Project, Hist_Oper_Company FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"),
        {spirId});
    if (!hist.eof() && !IsNull(hist.field(0)))
        return {NullToString(hist.field(0)), NullToString(hist.field(1))};
    const db::Recordset project =
        database.openRecordset(QStringLiteral("SELECT ProjectName, Operating FROM Project ORDER BY rowid"));
    if (project.eof())
        return {};
    return {NullToString(project.field(0)), NullToString(project.field(1))};
}

PlantEntries HistoryPlant(db::Database& database, qint32 spirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT Hist_Plant_No, Hist_Plant FROM HistSpir WHERE SPIRID = ? ORDER BY HistID"), {spirId});
    if (rs.eof())
        return {};
    return {rs.field(0), rs.field(1)};
}

// The left join keeps the SPIR's row when its supplier is not found, with the company columns
// Null. Those start at index 6, after the six SPIR columns. An unknown SPIR gives an empty
// recordset.
db::Recordset SupplierSpirRow(db::Database& database, qint32 spirId)
{
    static const QString sql =
        QStringLiteral("SELECT SPIR.FocalPointSuppl, SPIR.SupplRef, SPIR.SPIRDescrip, SPIR.Remarks, SPIR.LastRevision, "
                       "SPIR.SpareItems, ") +
        companyColumns(QStringLiteral("Company_Spir")) +
        QStringLiteral(" FROM SPIR LEFT JOIN COMPANY AS Company_Spir ON SPIR.EquipmSuppl = Company_Spir.COMPANYID "
                       "WHERE SPIR.SPIRID = ?");
    return database.openRecordset(sql, {spirId});
}

// Parts and units both hang on the equipment, so the rows are their combinations: an equipment
// with 2 parts and 3 units gives 6 rows, and one with neither gives a single row with Nulls for
// both. The ordering keeps the rows of an equipment together and, within it, those of a part.
std::unique_ptr<db::RowReader> SupplierLineRows(db::Database& database, qint32 spirId)
{
    static const QString sql =
        QStringLiteral(
            "SELECT SPIREQUIP.EquipOrderRef, SPIREQUIP.NumberUnits, SPIREQUIP.EquipType, SPIREQUIP.EquipModel, "
            "SPIREQUIP.PathToDoc, SPIREQUIP.EquipManuf, SPIREQUIP.SPIREQUIPID, SPIREQUIP.ParentEquip, "
            "SPIREQUIP.BulkIndicator, "
            "SerialSpirEquip.SerialNumber, SerialSpirEquip.TAGNumber, SerialSpirEquip.SerialID, "
            "SerialSpirEquip.ParentID, "
            "SPARESPIREQUIP.SpareSpirEquipID, SPARESPIREQUIP.SparePartID, SPARESPIREQUIP.NoPartsEquip, "
            "SPARESPIREQUIP.DrawNo, "
            "SPARESPIREQUIP.PosNo, SPARESPIREQUIP.URLTechSpec, SPARESPIREQUIP.URLManufDraw, "
            "SPARESPIREQUIP.URLTechManual, ") +
        companyColumns(QStringLiteral("Company_Equip")) +
        QStringLiteral(" FROM ((SPIREQUIP "
                       "LEFT JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID) "
                       "LEFT JOIN SerialSpirEquip ON SPIREQUIP.SPIREQUIPID = SerialSpirEquip.SpirEquipID) "
                       "LEFT JOIN COMPANY AS Company_Equip ON SPIREQUIP.EquipManuf = Company_Equip.COMPANYID "
                       "WHERE SPIREQUIP.SPIRID = ? "
                       "ORDER BY SPIREQUIP.SPIREQUIPID, SPARESPIREQUIP.SpareSpirEquipID, SerialSpirEquip.SerialID");
    return std::make_unique<db::RowReader>(database, sql, QVariantList{spirId});
}

// The condition on SpirSpare.SPIRID drops parts without a line in this SPIR, despite the left
// join. SupplSpirID limits the supplier data to that recorded under the same SPIR, which is why
// the id is bound twice. A part whose supplier company is not found is left out by the inner join.
std::unique_ptr<db::RowReader> SupplierPartRows(db::Database& database, qint32 spirId)
{
    static const QString sql =
        QStringLiteral(
            "SELECT SparePart.SparePartID, SparePart.SpareDescr, SparePart.Manufact, "
            "SparePart.ManufactOrderNo, SparePart.Dimension, SparePart.Hazardous, SparePart.ShelfLife, "
            "SparePart.UserDef1, SparePart.UserDef2, SparePart.Measure, SparePart.Material, "
            "SparePart.SparePartMaterial, "
            "SpareSuppl.SupplPrice, SpareSuppl.Currency, SpareSuppl.SupplOrderNumb, SpareSuppl.SupplSpareID, "
            "SpareSuppl.SupplDelivTime, SpareSuppl.LeadTime, SpareSuppl.LeadTimeType, "
            "SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.SPIRItemNo, ") +
        companyColumns(QStringLiteral("COMPANY")) +
        QStringLiteral(" FROM ((SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) "
                       "LEFT JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID) "
                       "INNER JOIN COMPANY ON SpareSuppl.CompanyID = COMPANY.COMPANYID "
                       "WHERE SpirSpare.SPIRID = ? AND SpareSuppl.SupplSpirID <> 0 AND SpareSuppl.SupplSpirID = ? "
                       "ORDER BY SpareSuppl.SpareSupplID");
    return std::make_unique<db::RowReader>(database, sql, QVariantList{spirId, spirId});
}

// Updates the SPIR's history if it has any, else inserts a row. Columns and values are bound by
// position, so the two lists must keep the same order. Keeping this write together with others in
// a transaction is up to the caller.
void WriteSubmissionHistory(db::Database& database, qint32 spirId, const SubmissionHistory& history)
{
    QStringList columns{QStringLiteral("dDate"),          QStringLiteral("Remark"),
                        QStringLiteral("OldRevision"),    QStringLiteral("Hist_Currency"),
                        QStringLiteral("Hist_ExchangeRate"), QStringLiteral("Hist_Project"),
                        QStringLiteral("Hist_Oper_Company"), QStringLiteral("Hist_Plant"),
                        QStringLiteral("Hist_Plant_No")};
    QVariantList values{history.date,        history.remark,           history.oldRevision,
                        textOrNull(history.currency), history.exchangeRate, history.project,
                        history.operatingCompany, history.plant, history.plantNo};
    // Without a price adjustment the column is left out altogether, so an update keeps the stored
    // value instead of overwriting it with Null.
    if (history.priceAdjustment) {
        columns << QStringLiteral("Price_adjustment");
        values << *history.priceAdjustment;
    }
    values << spirId;
    const bool exists =
        !database.openRecordset(QStringLiteral("SELECT SPIRID FROM HistSpir WHERE SPIRID = ?"), {spirId}).eof();
    // Columns A and B give "A = ?, B = ? WHERE SPIRID = ?", the last mark coming from the text
    // after the join. The insert repeats one mark per column and closes with the one for SPIRID,
    // so the id ends the values in both statements.
    if (exists)
        database.execute(QStringLiteral("UPDATE HistSpir SET ") + columns.join(QStringLiteral(" = ?, ")) +
                             QStringLiteral(" = ? WHERE SPIRID = ?"),
                         values);
    else
        database.execute(QStringLiteral("INSERT INTO HistSpir (") + columns.join(QStringLiteral(", ")) +
                             QStringLiteral(", SPIRID) VALUES (") +
                             QString(QStringLiteral("?, ")).repeated(columns.size()) + QStringLiteral("?)"),
                         values);
}

// Stores the report's entries in one transaction. Plant, project and operating company are written
// only when the SPIR has no history yet; existing history keeps its own.
void StoreReportHistory(db::Workspace& workspace, qint32 spirId, const ReportHistory& history)
{
    db::Database& database = *workspace.database();
    db::TransactionGuard transaction(workspace);
    // The dialog shows a SPIR that another program may have deleted since.
    db::requireRows(database, QStringLiteral("SPIR"), QStringLiteral("SPIRID"), {spirId});
    QVariantList values{history.priceAdjustment, history.currency, history.exchangeRate};
    const QString remarkColumn = history.remark ? QStringLiteral(", [Remark]") : QString();
    if (!database.openRecordset(QStringLiteral("SELECT SPIRID FROM HistSPIr WHERE SPIRID = ?"), {spirId}).eof()) {
        // The remark goes before the SPIR id here, as the WHERE comes last; in the insert below
        // SPIRID is listed first and the remark follows it.
        if (history.remark)
            values << SqlStoredText(*history.remark);
        database.execute(QStringLiteral("UPDATE HISTSPIR SET [Price_adjustment] = ?, [Hist_Currency] = ?, "
                                        "[Hist_ExchangeRate] = ?") +
                             (history.remark ? QStringLiteral(", [Remark] = ?") : QString()) +
                             QStringLiteral(" WHERE SPIRID = ?"),
                         values << spirId);
    } else {
        values = QVariantList{SqlStoredText(history.plantNo), SqlStoredText(history.plant),
                              SqlStoredText(history.project), SqlStoredText(history.operatingCompany)} +
                 values << spirId;
        if (history.remark)
            values << SqlStoredText(*history.remark);
        database.execute(QStringLiteral("INSERT INTO HISTSPIR ([Hist_Plant_No], [Hist_Plant], [Hist_Project], "
                                        "[Hist_Oper_Company], [Price_adjustment], [Hist_Currency], "
                                        "[Hist_ExchangeRate], [SPIRID]") +
                             remarkColumn + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?") +
                             (history.remark ? QStringLiteral(", ?") : QString()) + QStringLiteral(")"),
                         values);
    }
    // Nothing is committed before this point, so an error in the steps above does not reach this
    // line and leaves the transaction uncommitted.
    transaction.commit();
}

// One id for each part line, in no set order; a part on two lines comes twice.
QList<qint32> SpirPartIds(db::Database& database, qint32 spirId)
{
    QList<qint32> ids;
    for (db::Recordset rs =
             database.openRecordset(QStringLiteral("Select [SparePartId] from SPIRSPARE Where [SPIRID] = ?"), {spirId});
         !rs.eof(); rs.moveNext())
        ids.append(rs.field(0).toInt());
    return ids;
}

void StoreTotalUnits(db::Database& database, qint32 spirId, qint32 sparePartId, qint32 totalUnits)
{
    database.execute(QStringLiteral("UPDATE SPIRSPARE SET [TotalUnits] = ? WHERE SPIRID = ? AND [SPAREPARTID] = ?"),
                     {totalUnits, spirId, sparePartId});
}

// Val reads only a point as decimal sign, so commas are turned first; Format may bring in a
// regional comma, which is turned back. "1,5" gives "2.50"; a text without a number counts as 0
// and gives "1.00".
QString NextRevisionText(const QString& stored)
{
    const QString revision = ReplaceText(stored, QStringLiteral(","), QStringLiteral("."));
    return runtime::Format(runtime::Val(revision) + 1, QStringLiteral("##0.00"))
        .replace(QLatin1Char(','), QLatin1Char('.'));
}

// Fills a list of 21 texts by fixed position, so the column order of the query and the numbers
// below must change together. The inner joins require a project and a history row; without them
// all texts stay empty. Positions 18 to 20 are not filled here.
QStringList SpirFormHeader(db::Database& database, qint32 spirId, const QString& currency, const QString& reason)
{
    QStringList header(21);
    const db::Recordset spir = database.openRecordset(
        QStringLiteral("SELECT HistSpir.Hist_Project, HistSpir.Hist_Plant, HistSpir.Hist_Oper_Company, SPIR.SupplRef, "
                       "SPIR.SPIRDescrip, SPIR.FocalPointSuppl, SPIR.Remarks, SPIR.EquipmSuppl, SPIR.PurchaseOrder, "
                       "SPIR.LastRevision FROM (PROJECT INNER JOIN SPIR ON PROJECT.PROJECTCODE = SPIR.ProjectCode) "
                       "INNER JOIN HistSpir ON SPIR.SPIRID = HistSpir.SPIRID WHERE SPIR.SPIRID = ?"),
        {spirId});
    if (spir.eof())
        return header;
    for (int i = 0; i < 6; ++i)
        header[i] = NullToString(spir.field(i));
    header[12] = NullToString(spir.field(6));
    header[13] = currency;
    header[15] = NullToString(spir.field(8));
    header[16] = NextRevisionText(NullToString(spir.field(9)));
    header[17] = reason;

    // The contact is found by the supplier's focal point, stored at position 5 above. Without a
    // match positions 6 to 11 stay empty; with one, position 10 holds the "/" even when both
    // numbers are empty.
    if (const std::optional<CompanyFields> contact = CompanyByFocalPoint(database, header[5])) {
        header[6] = contact->Address1;
        header[7] = contact->Address2;
        header[8] = contact->Address3;
        header[9] = contact->Country;
        header[10] = contact->Phone + QLatin1Char('/') + contact->Fax;
        header[11] = contact->EMail;
    }
    header[14] = CompanyName(database, spir.field(7)).value_or(QString());
    return header;
}

// Fills only the first two of 21 texts: the history's currency and the rate found for it. All stay
// empty when the SPIR has no history.
QStringList SavingsParameters(db::Database& database, qint32 spirId)
{
    QStringList parameters(21);
    const db::Recordset history =
        database.openRecordset(QStringLiteral("SELECT Hist_Currency FROM HistSpir WHERE SPIRID = ?"), {spirId});
    if (history.eof())
        return parameters;
    parameters[0] = NullToString(history[0]);
    parameters[1] = NullToString(CurrencyRate(database, parameters[0]));
    return parameters;
}

} // namespace quorvel
