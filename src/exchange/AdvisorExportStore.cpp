/*
 * Runs the fixed SELECT statements of the advisor exchange and hands back either an open recordset
 * or a few column values. Each function stands alone: it takes the database and a key, binds the
 * key as a parameter and keeps no data between calls, so they can be called in any order. The
 * three wide queries share one helper for the company columns and keep only their SQL text. The
 * joins decide what a caller sees of incomplete data: a left join keeps the row with Null columns,
 * an inner join drops it.
 */
#include "exchange/AdvisorExportStore.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace quorvel {

namespace {

// Renames the company columns by prefix, so they stay apart from the columns a statement selects
// with an asterisk. Alias "C" and prefix "Company_" give "C.Name AS Company_Name, C.Address1 AS
// Company_Address1" and so on. The alias must be the one used in the statement's FROM; the list
// has no comma at either end, so the caller's text supplies it.
QString companyColumns(const QString& alias, const QString& prefix)
{
    static const char* const names[] = {"Name",    "Address1", "Address2", "Address3", "Fax",         "FocalPoint",
                                        "Country", "Phone",    "EMail",    "SupplierCode"};
    QStringList columns;
    for (const char* name : names)
        columns << alias + QLatin1Char('.') + QLatin1String(name) + QStringLiteral(" AS ") + prefix +
                       QLatin1String(name);
    return columns.join(QStringLiteral(", "));
}

} // namespace

// Several history rows give several result rows that differ only in the plant fields; the order by
// HistID puts the lowest id first. A SPIR without supplier company or history still gives a row,
// with Null in those columns.
db::Recordset AdvisorSpirRow(db::Database& database, qint32 spirId)
{
    static const QString sql =
        QStringLiteral("SELECT S.*, ") + companyColumns(QStringLiteral("C"), QStringLiteral("Company_")) +
        QStringLiteral(", H.Hist_Plant_No, H.Hist_Plant "
                       "FROM (SPIR AS S LEFT JOIN COMPANY AS C ON C.COMPANYID = S.EquipmSuppl) "
                       "LEFT JOIN HistSpir AS H ON H.SPIRID = S.SPIRID WHERE S.SPIRID = ? ORDER BY H.HistID");
    return database.openRecordset(sql, {spirId});
}

// Ordering by rowid settles which row counts as the first when the SPIR has more than one.
std::optional<std::array<QVariant, 5>> ProgressStatusLines(db::Database& database, qint32 spirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT Status0, Status1, Status2, Status3, Status4 FROM ProgressControl WHERE SpirID = ? "
                       "ORDER BY rowid"),
        {spirId});
    if (rs.eof())
        return std::nullopt;
    return std::array<QVariant, 5>{rs.field(0), rs.field(1), rs.field(2), rs.field(3), rs.field(4)};
}

// There is no end test here, unlike in the lookups around it: the inner join gives no row when the
// project is missing, and reading a field of that empty recordset is what raises the error the
// callers rely on.
SpirProject AdvisorSpirProject(db::Database& database, qint32 spirId)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT PR.ProjectName, S.OrgCurrency FROM SPIR AS S "
                       "INNER JOIN PROJECT AS PR ON PR.ProjectCode = S.ProjectCode WHERE S.SpirID = ?"),
        {spirId});
    return {rs.field(0), rs.field(1)};
}

// The end test keeps a code without a row apart from a row whose text is empty.
std::optional<ObjectTypeEntry> ObjectTypeOf(db::Database& database, const QString& code)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT ObjType, ObjText FROM ObjectType WHERE ObjectType.ObjType = ?"), {code});
    if (rs.eof())
        return std::nullopt;
    return ObjectTypeEntry{rs.field(0), rs.field(1)};
}

// An empty optional means the name has no row; a stored name without a code gives an optional that
// holds the empty field value.
std::optional<QVariant> OriginalManufacturerCode(db::Database& database, const QString& name)
{
    const db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SupplierCode FROM [OrigSpareManuf] WHERE CompanyName = ?"), {name});
    if (rs.eof())
        return std::nullopt;
    return rs.field(0);
}

// Units and part uses are joined to the equipment independently of each other, so they multiply:
// two units and three part uses give six rows, each part use appearing once per unit. Equipment
// without units or without part uses still appears, with Null in the "Unit_" or "Use_" columns.
// The order keeps the rows of one equipment, and within it of one unit, together.
db::Recordset AdvisorLineRows(db::Database& database, qint32 spirId)
{
    static const QString sql =
        QStringLiteral(
            "SELECT SPIREQUIP.*, "
            "SerialSpirEquip.OperatorEquipNumber AS Unit_OperatorEquipNumber, "
            "SerialSpirEquip.SerialNumber AS Unit_SerialNumber, SerialSpirEquip.TAGNumber AS Unit_TAGNumber, "
            "SerialSpirEquip.SerialID AS Unit_SerialID, SerialSpirEquip.ParentID AS Unit_ParentID, "
            "SPARESPIREQUIP.SparePartID AS Use_SparePartID, SPARESPIREQUIP.NoPartsEquip AS Use_NoPartsEquip, "
            "SPARESPIREQUIP.DrawNo AS Use_DrawNo, SPARESPIREQUIP.PosNo AS Use_PosNo, "
            "SPARESPIREQUIP.CheckField AS Use_CheckField, SPARESPIREQUIP.PartIndic AS Use_PartIndic, "
            "SPARESPIREQUIP.URLTechSpec AS Use_URLTechSpec, SPARESPIREQUIP.URLManufDraw AS Use_URLManufDraw, "
            "SPARESPIREQUIP.URLTechManual AS Use_URLTechManual, ") +
        companyColumns(QStringLiteral("COMPANY_EQUIP"), QStringLiteral("Manuf_")) +
        QStringLiteral(" FROM ((SPIREQUIP "
                       "LEFT JOIN SerialSpirEquip ON SPIREQUIP.SPIREQUIPID = SerialSpirEquip.SpirEquipID) "
                       "LEFT JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID) "
                       "LEFT JOIN COMPANY AS COMPANY_EQUIP ON SPIREQUIP.EquipManuf = COMPANY_EQUIP.COMPANYID "
                       "WHERE SPIREQUIP.SPIRID = ? "
                       "ORDER BY SPIREQUIP.SPIREQUIPID, SerialSpirEquip.SerialID, SPARESPIREQUIP.SpareSpirEquipID");
    return database.openRecordset(sql, {spirId});
}

// The condition on SpirSpare.SPIRID also drops parts without a SPIR line, although that table is
// left joined, since Null never equals the id. Several bound supplier records or SPIR lines give
// several rows; the lowest SpareSupplID comes first, then the lowest rowid.
db::Recordset AdvisorPartRow(db::Database& database, qint32 spirId, qint32 sparePartId)
{
    static const QString sql =
        QStringLiteral(
            "SELECT SparePart.*, SpareSuppl.SupplPrice, SpareSuppl.Currency, SpareSuppl.SupplOrderNumb, "
            "SpareSuppl.SupplSpareID, SpareSuppl.SupplDelivTime, SpareSuppl.LeadTime, SpareSuppl.LeadTimeType, "
            "SpareSuppl.SupplDate, SpirSpare.SupplCom, SpirSpare.SupplInit, SpirSpare.SupplNorm, SpirSpare.AdvCom, "
            "SpirSpare.AdvInit, SpirSpare.AdvNorm, SpirSpare.OrderQnty, SpirSpare.Status, SpirSpare.TotalUnits, "
            "SpirSpare.SPIRItemNo, SpirSpare.Ordered, SpirSpare.sparepartdescr, ") +
        companyColumns(QStringLiteral("COMPANY"), QStringLiteral("Supplier_")) +
        QStringLiteral(" FROM ((SparePart INNER JOIN SpareSuppl ON SparePart.SparePartID = SpareSuppl.SparePartID) "
                       "LEFT JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID) "
                       "INNER JOIN COMPANY ON COMPANY.COMPANYID = SpareSuppl.CompanyID "
                       "WHERE SpirSpare.SPIRID = ? AND SpareSuppl.SupplSpirID <> 0 AND SparePart.SparePartID = ? "
                       "AND SpareSuppl.SupplSpirID = ? ORDER BY SpareSuppl.SpareSupplID, SpirSpare.rowid");
    // The values follow the question marks: the SPIR of the line, the part, then the SPIR of the
    // supplier record. All are plain integers, so a swapped pair would compile and select wrong
    // rows.
    return database.openRecordset(sql, {spirId, sparePartId, spirId});
}

} // namespace quorvel
