/*
 * Serves the spare-part coding grid: its headers, column widths, choice lists and lines, and the
 * way back into the tables. One row of cells draws on several tables, so ReadCodingLines gathers
 * it from two queries and SaveCodingRow spreads it over three updates in one transaction. Headers,
 * widths and cells are separate lists that share one column order, and a column that moves has to
 * move in all of them. The column switches have an order of their own, which kSwitchColumns maps
 * to grid columns.
 */
#include "coding/SparePartCodingStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

using namespace codingcol;

// The grid column each switch shows, in the switches' order.
constexpr std::array<int, 11> kSwitchColumns = {MaterialGroup, EqPartNo, EqName, EqCode, EqAbbrev, OrgPartNo,
                                                OrgName,       OrgCode,  OrgAbbrev, UserDef2, PartInd};

// A width of 0 hides a column. The last seven hold ids and codes that travel with the row unseen,
// and the three columns of width 22 without a header are narrow gaps between the groups.
constexpr std::array<int, Count> kWidths = {500,  2500, 1300, 1500, 22,   1400, 1400, 1200, 1200, 22, 1400, 1400,
                                            1200, 1200, 22,   1800, 1450, 0,    0,    0,    0,    0,  0,    0};

QVariant textOrNull(const QString& text)
{
    // An empty cell is stored as null, not as an empty text. SaveCodingRow uses this for the
    // material and the type indicator.
    return text.isEmpty() ? QVariant() : QVariant(SqlStoredText(text));
}

} // namespace

QStringList CodingHeaders(const QString& userDefLabel)
{
    return {QStringLiteral("Item"),
            QStringLiteral("Spare Part Description"),
            QStringLiteral("Article No."),
            QStringLiteral("Material Group"),
            QString(),
            QStringLiteral("Eq. Mfr. Part No."),
            QStringLiteral("Name eqpt mfr"),
            QStringLiteral("Eqpt mfr code"),
            QStringLiteral("Eq. Abbrev. Name"),
            QString(),
            QStringLiteral("Org. Mfr. Part No."),
            QStringLiteral("Name Original mfr"),
            QStringLiteral("Org. mfr Code"),
            QStringLiteral("Org. Abbrev. Name"),
            QString(),
            userDefLabel,
            QStringLiteral("Part Ind."),
            QStringLiteral("Spare Part ID"),
            QStringLiteral("TypeIndicator (index)"),
            QStringLiteral("MaterialGroup (index)"),
            QStringLiteral("EqpMfr (index)"),
            QStringLiteral("OrgMfr (index)"),
            QStringLiteral("SupplierID"),
            QStringLiteral("CompanyID")};
}

const std::array<const char*, 11>& ColumnSwitchNames()
{
    // These are column names of SetGridfrmCodeSpParts, used for reading and for building the
    // update. Their order is the switch order, so it must agree with kSwitchColumns and with the
    // numbers used in CodingColumnWidths.
    static const std::array<const char*, 11> names = {
        "MaterialGroup",   "EqMfrPartNo", "NameEqptMfr",   "EqptMfrCode", "EqAbbrevName", "OrgMfrPartNo",
        "NameOriginalMfr", "OrgMfrCode",  "OrgAbbrevName", "AdvisorInfo", "PartInd"};
    return names;
}

std::optional<ColumnSwitches> ReadColumnSwitches(db::Database& db)
{
    // Without a stored row the result is none, and CodingColumnWidths then keeps all the standard
    // widths.
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM SetGridfrmCodeSpParts"));
    if (rs.eof())
        return std::nullopt;
    ColumnSwitches switches;
    // All switches start as on, so one whose column is not in the table leaves its grid column
    // visible. Fields are matched by name, which makes their order in the table unimportant.
    switches.fill(true);
    const auto& names = ColumnSwitchNames();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        for (size_t s = 0; s < names.size(); ++s) {
            if (rs.fieldName(i) == QLatin1String(names[s]))
                switches[s] = rs.field(i).toInt() != 0;
        }
    }
    return switches;
}

void SaveColumnSwitches(db::Database& db, db::Workspace& wsp, const ColumnSwitches& switches)
{
    db::TransactionGuard transaction(wsp);
    // The update below has no WHERE clause and would change nothing in an empty table, so a row of
    // defaults is put in first, within the same transaction.
    if (db.openRecordset(QStringLiteral("SELECT 1 FROM SetGridfrmCodeSpParts")).eof())
        db.execute(QStringLiteral("INSERT INTO SetGridfrmCodeSpParts DEFAULT VALUES"), QVariantList{});
    QStringList sets;
    QVariantList values;
    for (size_t s = 0; s < switches.size(); ++s) {
        // Names and values are added in the same loop, so each question mark meets its own switch.
        sets << QStringLiteral("[%1] = ?").arg(QLatin1String(ColumnSwitchNames()[s]));
        values << (switches[s] ? -1 : 0);
    }
    db.execute(QStringLiteral("UPDATE SetGridfrmCodeSpParts SET ") + sets.join(QStringLiteral(", ")), values);
    transaction.commit();
}

std::array<int, Count> CodingColumnWidths(const std::optional<ColumnSwitches>& switches)
{
    std::array<int, Count> widths = kWidths;
    if (!switches)
        return widths;
    const ColumnSwitches& on = *switches;
    for (size_t s = 0; s < on.size(); ++s) {
        if (!on[s])
            widths[kSwitchColumns[s]] = 0;
    }
    // The gap in front of the equipment manufacturer's columns stays only when the part number is
    // hidden and at least one of name, code and abbreviation is shown. With the part number off
    // and the name on it keeps its 22; with all four off it goes too.
    if (on[1] || (!on[2] && !on[3] && !on[4]))
        widths[4] = 0;
    // The same rule for the original manufacturer's columns, with switches 5 to 8.
    if (on[5] || (!on[6] && !on[7] && !on[8]))
        widths[9] = 0;
    // The last gap stays as long as either of the two columns behind it is shown.
    if (!on[9] && !on[10])
        widths[14] = 0;
    return widths;
}

CodingLists ReadCodingLists(db::Database& db)
{
    CodingLists lists;
    // Codes and texts are filled side by side, so the same index in both lists means the same
    // entry. The materials below work in the same way.
    for (db::RowReader rows(db, QStringLiteral("SELECT [INDEX], DESCRIPTION FROM TypeIndicator")); rows.next();) {
        lists.typeIndicatorCodes << rows.text(0);
        lists.typeIndicatorTexts << rows.text(1);
    }
    for (db::RowReader rows(db, QStringLiteral("SELECT GROUPCODE, DESCRIPTION FROM Material ORDER BY GROUPCODE"));
         rows.next();) {
        lists.materialCodes << rows.text(0);
        // The text shows the code as well, as in "0100 - Bearings", the same form that
        // ReadCodingLines gives the material cell.
        lists.materialTexts << rows.text(0) + QStringLiteral(" - ") + rows.text(1);
    }
    db::RowReader label(db, QStringLiteral("SELECT UserDefLabel2 FROM DEFAULTS"));
    // "Field 2" stands in only when DEFAULTS has no row; a row's label is taken as it is.
    lists.userDefLabel = label.next() ? label.text(0) : QStringLiteral("Field 2");
    for (const QString& name : ManufacturerAbbreviations(db)) {
        if (!name.isEmpty())
            lists.abbreviatedNames << name;
    }
    return lists;
}

std::optional<QList<QStringList>> ReadCodingLines(db::Database& db, qint32 spirId, const QString& articleMask)
{
    db::RowReader lines(
        db, QStringLiteral(
                "SELECT SpirSpare.SPIRItemNo, SparePart.SpareDescr, SparePart.AdvArtNo, Material.DESCRIPTION, "
                "TypeIndicator.DESCRIPTION, SparePart.UserDef2, SparePart.SparePartID, SparePart.ManufactOrderNo, "
                "SparePart.TypeIndicator, SparePart.Material, SparePart.Manufact, OrigSpareManuf.SupplierCode, "
                "SpirSpare.SupplierID "
                "FROM SpirSpare INNER JOIN SparePart ON SparePart.SparePartID = SpirSpare.SparePartID "
                "LEFT JOIN TypeIndicator ON TypeIndicator.[INDEX] = SparePart.TypeIndicator "
                "LEFT JOIN Material ON Material.GROUPCODE = SparePart.Material "
                "LEFT JOIN OrigSpareManuf ON OrigSpareManuf.CompanyName = SparePart.Manufact "
                "WHERE SpirSpare.SPIRID = ?"),
        {spirId});
    // Tells a SPIR without lines, which gives none, from one whose lines were all passed over,
    // which gives an empty list.
    bool anyLine = false;
    QList<QStringList> result;
    while (lines.next()) {
        anyLine = true;
        // A second query for each line finds the supplier record that belongs to both the line's
        // part and its SupplierID. The left join keeps that record even when its company is not
        // found.
        db::RowReader supplier(db,
                               QStringLiteral("SELECT COMPANY.COMPANYID, COMPANY.Name, COMPANY.SupplierCode, "
                                              "SpareSuppl.SupplOrderNumb FROM SpareSuppl LEFT JOIN COMPANY "
                                              "ON SpareSuppl.CompanyID = COMPANY.COMPANYID "
                                              "WHERE SpareSuppl.SparePartID = ? AND SpareSuppl.SpareSupplID = ?"),
                               {lines.integer(6), lines.integer(12)});
        // A line without such a supplier record does not appear in the grid.
        if (!supplier.next())
            continue;
        const QString material = lines.text(9);
        // With neither a code nor a description the cell stays empty instead of showing a lone " -
        // ".
        const QString materialText =
            material.isEmpty() && lines.isNull(3) ? QString() : material + QStringLiteral(" - ") + lines.text(3);
        const QString eqCode = supplier.text(2);
        const QString orgCode = lines.text(11);
        // The equipment manufacturer's code and the original manufacturer's name each go in twice,
        // once in a visible column and once in the hidden ones at the end. Both abbreviations are
        // looked up by supplier code and stay empty when there is none.
        result.append({lines.text(0), lines.text(1), ArticleDisplayForm(lines.text(2), articleMask), materialText,
                       QString(), supplier.text(3), supplier.text(1), eqCode, ManufacturerAbbreviation(db, eqCode).value_or(QString()),
                       QString(), lines.text(7), lines.text(10), orgCode, ManufacturerAbbreviation(db, orgCode).value_or(QString()), QString(),
                       lines.text(5), lines.text(4), lines.text(6), lines.text(8), material, eqCode, lines.text(10),
                       lines.text(12), supplier.text(0)});
    }
    if (!anyLine)
        return std::nullopt;
    return result;
}

QSet<QString> ArticleNumbersInUse(db::Database& db)
{
    QSet<QString> numbers;
    // The inner joins limit this to parts used on a SPIR, while ArticleNumberTaken looks through
    // the whole SparePart table. Numbers that differ only in blanks at the ends become one entry.
    for (db::RowReader rows(db, QStringLiteral("SELECT DISTINCT SparePart.AdvArtNo FROM Spir INNER JOIN "
                                               "(SparePart INNER JOIN SpirSpare ON SparePart.SparePartID = "
                                               "SpirSpare.SparePartID) ON Spir.SPIRID = SpirSpare.SpirID"));
         rows.next();)
        numbers.insert(runtime::Trim(rows.text(0)));
    return numbers;
}

bool ArticleNumberTaken(db::Database& db, const QString& stored, const QString& sparePartId)
{
    // The part itself is left out, so saving a part again under its own number does not count as a
    // clash. The number has to come in its stored form, because it is compared with the column
    // directly.
    db::RowReader rows(db, QStringLiteral("SELECT 1 FROM SparePart WHERE AdvArtNo = ? AND SparePartID <> ?"),
                       {SqlStoredText(stored), sparePartId.toLongLong()});
    return rows.next();
}

std::optional<QString> SupplierCodeOfAbbreviation(db::Database& db, const QString& abbreviatedName)
{
    return ManufacturerCodeOfAbbreviation(db, SqlStoredText(abbreviatedName));
}

void SaveCodingRow(db::Database& db, db::Workspace& wsp, const QStringList& cells, const QString& articleMask)
{
    // One transaction spans all three updates, so a failure in a later one also takes back the
    // changes to the part.
    db::TransactionGuard transaction(wsp);
    // The article number goes back through the same mask that ReadCodingLines used to display it.
    db.execute(QStringLiteral("UPDATE SparePart SET AdvArtNo = ?, Material = ?, UserDef2 = ?, TypeIndicator = ?, "
                              "Manufact = ? WHERE SparePartID = ?"),
               {SqlStoredText(ArticleStoredForm(cells[ArticleNo], articleMask)), textOrNull(cells[MaterialCode]),
                SqlStoredText(cells[UserDef2]), textOrNull(cells[TypeIndicatorCode]),
                SqlStoredText(runtime::Trim(cells[OrgName])), cells[SparePartId].toLongLong()});
    // The supplier code belongs to the company and not to the line, so a change here shows on each
    // line supplied by that company. A row without a company id has nothing to update.
    if (!cells[CompanyId].isEmpty())
        db.execute(QStringLiteral("UPDATE COMPANY SET SupplierCode = ? WHERE COMPANYID = ?"),
                   {SqlStoredText(cells[EqCode]), cells[CompanyId].toLongLong()});
    // The row is found by company name, the same link ReadCodingLines joins on. A name that is not
    // in the table changes nothing and no row is added for it.
    db.execute(QStringLiteral("UPDATE OrigSpareManuf SET SupplierCode = ? WHERE CompanyName = ?"),
               {SqlStoredText(cells[OrgCode]), SqlStoredText(cells[OrgName])});
    transaction.commit();
}

std::optional<CodeRange> ReadCodeRange(db::Database& db, const QString& projectCode)
{
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Srange, Erange, Addition FROM Project WHERE ProjectCode = ?"), {runtime::Trim(projectCode)});
    if (rs.eof())
        return std::nullopt;
    // The three fields are handed over as read, with no conversion here.
    return CodeRange{rs.field(0), rs.field(1), rs.field(2)};
}

void StoreCodeRange(db::Database& db, const QString& projectCode, const QString& from, const QString& to,
                    const QString& addition)
{
    // An empty addition is stored as null, so it stays distinct from 0. Other text goes through
    // toInt, which turns "5" into 5 and text that is not a number into 0.
    db.execute(QStringLiteral("UPDATE Project SET Srange = ?, Erange = ?, Addition = ? WHERE ProjectCode = ?"),
               {from, to, addition.isEmpty() ? QVariant() : QVariant(addition.toInt()), runtime::Trim(projectCode)});
}

} // namespace quorvel
