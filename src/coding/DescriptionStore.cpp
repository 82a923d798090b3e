/*
 * Moves the description window's data between the database and plain string rows. The two row
 * readers fill the grid, SaveDescriptionText writes one edited row back, and the two record
 * readers supply the values that the composing functions append to the texts. Each record carries
 * the item number or equipment id as text, since that is the key by which its row is found again.
 */
#include "coding/DescriptionStore.h"

#include "app/TextHelpers.h"
#include "coding/EquipmentTree.h"
#include "platform/db/Database.h"
#include "platform/db/RowReader.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

// Without an abbreviation the value stays as it is, with no trailing comma; "P-12" with "ABC"
// becomes "P-12,ABC".
QString withAbbreviation(const QString& value, const QString& abbreviation)
{
    return abbreviation.isEmpty() ? value : value + QLatin1Char(',') + abbreviation;
}

} // namespace

std::optional<QList<QStringList>> ReadDescriptionRows(db::Database& db, qint32 spirId)
{
    QList<QStringList> rows;
    for (db::RowReader rs(db, QStringLiteral("SELECT SPIRItemNo, sparepartdescr FROM SpirSpare WHERE SPIRID = ?"),
                          {spirId});
         rs.next();)
        rows.append({rs.text(0), rs.text(1)});
    // No value at all, not an empty list, tells the caller that the SPIR has no lines.
    if (rows.isEmpty())
        return std::nullopt;
    return rows;
}

std::optional<QList<QStringList>> ReadBomTitleRows(db::Database& db, qint32 spirId)
{
    // Both lists grow by one entry per record, so that index r means the same equipment in nodes,
    // rows and places. The query has to keep its id order, because EquipmentTreePlaces looks for a
    // parent only among the entries before its child.
    QList<EquipmentNode> nodes;
    QList<QStringList> rows;
    for (db::RowReader rs(db,
                          QStringLiteral("SELECT SPIREQUIPID, EquipBoM, EquipModel, EquipType, ParentEquip "
                                         "FROM SpirEquip WHERE SPIRID = ? ORDER BY SPIREQUIPID"),
                          {spirId});
         rs.next();) {
        nodes.append({rs.integer(0), rs.integer(4), rs.text(2), rs.text(3)});
        // The kind and the three keys stay blank at first, as they can be worked out only when all
        // the equipment has been read.
        rows.append({QString(), rs.text(1), QString(), QString(), QString(), QString::number(rs.integer(0))});
    }
    if (rows.isEmpty())
        return std::nullopt;
    const QList<EquipmentTreePlace> places = EquipmentTreePlaces(nodes);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        rows[r][0] = places[r].kind;
        rows[r][2] = places[r].parentKey;
        rows[r][3] = places[r].childKey;
        rows[r][4] = places[r].subChildKey;
    }
    return rows;
}

std::optional<DescriptionOptions> ReadDescriptionOptions(db::Database& db, const QString& projectCode)
{
    db::RowReader rows(db, QStringLiteral("SELECT AbbrevName, UCaseDescr FROM Project WHERE ProjectCode = ?"),
                       {runtime::Trim(projectCode)});
    // A project that is not found gives none, which differs from a project with both options off.
    if (!rows.next())
        return std::nullopt;
    return DescriptionOptions{rows.integer(0) != 0, rows.integer(1) != 0};
}

void SaveDescriptionOptions(db::Database& db, const QString& projectCode, const DescriptionOptions& options)
{
    // True is stored as -1, and ReadDescriptionOptions takes any number other than zero as true.
    db.execute(QStringLiteral("UPDATE Project SET AbbrevName = ?, UCaseDescr = ? WHERE ProjectCode = ?"),
               {options.abbreviatedName ? -1 : 0, options.capitals ? -1 : 0, runtime::Trim(projectCode)});
}

void SaveDescriptionText(db::Database& db, db::Workspace& wsp, DescWindowMode mode, qint32 spirId, const QString& key,
                         const QString& text)
{
    // The guard must exist before the update runs; leaving through an exception skips the commit
    // at the end.
    db::TransactionGuard transaction(wsp);
    // The mode decides what the key means: an item number in SpirSpare or an equipment id in
    // SpirEquip. Both updates also ask for the SPIRID, so a key reaches only rows of this SPIR. A
    // key that is not a number becomes 0 in toLongLong and raises nothing here.
    if (mode == DescWindowMode::SparePartDescriptions)
        db.execute(QStringLiteral("UPDATE SpirSpare SET sparepartdescr = ? WHERE SPIRID = ? AND SPIRItemNo = ?"),
                   {text, spirId, key.toLongLong()});
    else
        db.execute(QStringLiteral("UPDATE SpirEquip SET EquipBoM = ? WHERE SPIRID = ? AND SPIREQUIPID = ?"),
                   {text, spirId, key.toLongLong()});
    transaction.commit();
}

QList<PressRecord> ReadSparePressRecords(db::Database& db, qint32 spirId, SparePress press, bool withAbbrev)
{
    QList<PressRecord> records;
    // The Description and SubSupplier queries use inner joins, so a line without a matching spare
    // part yields no record and its row is not touched by the press. The withAbbrev choice has no
    // effect on Description.
    switch (press) {
    case SparePress::Description:
        for (db::RowReader rs(db,
                              QStringLiteral("SELECT SpirSpare.SPIRItemNo, SparePart.SpareDescr FROM SparePart "
                                             "INNER JOIN SpirSpare ON SparePart.SparePartID = SpirSpare.SparePartID "
                                             "WHERE SpirSpare.SPIRID = ?"),
                              {spirId});
             rs.next();)
            records.append({rs.text(0), rs.text(1), QString()});
        break;
    case SparePress::SubSupplier:
        for (db::RowReader rs(db,
                              QStringLiteral("SELECT SpirSpare.SPIRItemNo, SparePart.ManufactOrderNo, SparePart.Manufact "
                                             "FROM SparePart INNER JOIN SpirSpare "
                                             "ON SparePart.SparePartID = SpirSpare.SparePartID "
                                             "WHERE SpirSpare.SPIRID = ?"),
                              {spirId});
             rs.next();) {
            // The abbreviation is looked up for each line by its manufacturer's name; when none is
            // found the value is the part number alone.
            const QString abbreviation =
                withAbbrev ? OriginalManufacturerAbbreviation(db, SqlStoredText(rs.text(2))).value_or(QString())
                           : QString();
            // The bare part number goes along separately, so that ComposeSparePress can tell a
            // line with a part number from one whose value holds only an abbreviation.
            records.append({rs.text(0), withAbbreviation(rs.text(1), abbreviation), rs.text(1)});
        }
        break;
    case SparePress::Manufacturer:
        // Each line takes the abbreviated name of its own supplier record's company.
        for (db::RowReader rs(db,
                              QStringLiteral("SELECT SpirSpare.SPIRItemNo, SpareSuppl.SupplOrderNumb, "
                                             "SpareSuppl.CompanyID FROM SpirSpare LEFT JOIN SpareSuppl "
                                             "ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID "
                                             "WHERE SpirSpare.SPIRID = ?"),
                              {spirId});
             rs.next();) {
            // The left join also returns lines without a supplier record. Their CompanyID is null,
            // so no company is looked up for them.
            const QString abbreviation =
                withAbbrev && !rs.isNull(2) ? CompanyAbbreviation(db, rs.integer(2)).value_or(QString()) : QString();
            records.append({rs.text(0), withAbbreviation(rs.text(1), abbreviation), rs.text(1)});
        }
        break;
    }
    return records;
}

QList<PressRecord> ReadEquipmentFieldRecords(db::Database& db, qint32 spirId, const QString& fieldName)
{
    QList<PressRecord> records;
    // The two name fields need the company's code and the manufacturer list, so they are handled
    // apart from the fields that are plain columns of SpirEquip.
    const bool fullName = fieldName == QLatin1String("Manuf full name");
    if (fullName || fieldName == QLatin1String("Manuf Abbrev name")) {
        for (db::RowReader rs(db,
                              QStringLiteral("SELECT SpirEquip.SPIREQUIPID, COMPANY.SupplierCode FROM SpirEquip "
                                             "INNER JOIN COMPANY ON COMPANY.COMPANYID = SpirEquip.EquipManuf "
                                             "WHERE SpirEquip.SPIRID = ?"),
                              {spirId});
             rs.next();) {
            const QString code = runtime::Trim(rs.text(1));
            QString value;
            // With a blank code, or one the list does not know, the value stays empty. The record
            // is still added, and AppendEquipmentField leaves the title alone for an empty value.
            if (!code.isEmpty()) {
                if (const std::optional<ManufacturerNames> names = ManufacturerListNames(db, code))
                    value = runtime::Trim(NullToString(fullName ? names->full : names->abbreviated));
            }
            records.append({QString::number(rs.integer(0)), value, QString()});
        }
        return records;
    }
    QString column;
    if (fieldName == QLatin1String("Object type"))
        column = QStringLiteral("ObjectType");
    else if (fieldName == QLatin1String("Manuf. Eqpt description"))
        column = QStringLiteral("EquipModel");
    else if (fieldName == QLatin1String("Manuf Model/ Type No."))
        column = QStringLiteral("EquipType");
    else
        throw runtime::Error(runtime::Error::InvalidProcedureCall);
    // A column name cannot be bound as a parameter, so it is put into the statement as text. It is
    // one of the three literals above, since any other field name has already raised the error.
    for (db::RowReader rs(db, QStringLiteral("SELECT SPIREQUIPID, %1 FROM SpirEquip WHERE SPIRID = ?").arg(column),
                          {spirId});
         rs.next();)
        records.append({QString::number(rs.integer(0)), rs.text(1), QString()});
    return records;
}

} // namespace quorvel
