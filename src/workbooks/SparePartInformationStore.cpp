/*
 * Reads and writes the database side of the spare-part workbook. One table pairs each sheet column
 * with its SQL expression and header, and both the part-line query and the header list are built
 * from it, so their order agrees. Project totals are computed apart from that query, by following
 * each use of a part up through its parent equipment. Storing a row updates the part's line in the
 * SPIR and the part itself in one transaction; the existence checks are separate, and the caller
 * has to make them first.
 */
#include "workbooks/SparePartInformationStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"

#include <QSet>

namespace quorvel {

namespace {

// The position in the table is the column: entry i is field i of the query and sheet column i + 1.
// Inserting or moving an entry shifts the columns after it, so the column constants must follow.
struct ColumnSource {
    const char* expression;
    const char* header;
};

// Column by column: the value the part-line query selects and its header.
const ColumnSource kColumns[SpInfoColumns] = {
    {"Spir.SPIRID", "SPIR ID (DO NOT CHANGE)"},
    {"SpirSpare.SPIRItemNo", "Item no"},
    {"Spir.SupplRef", "Supplier SPIR ref"},
    {"Spir.PurchaseOrder", "Equip Purch Order"},
    {"Spir.SPIRDescrip", "SPIR description"},
    {"SparePart.SparePartID", "Spare Part ID (DO NOT CHANGE)"},
    {"SparePart.SpareDescr", "Spare Part Description"},
    {"SpareSuppl.SupplOrderNumb", "Equipment manufacturer part no"},
    {"Company.Name", "Equipment manufacturer name"},
    {"Company.SupplierCode", "Equipment manufacturer code"},
    {"SparePart.ManufactOrderNo", "Original manufacturer part no"},
    {"SparePart.Manufact", "Original manufacturer name"},
    {"OrigSpareManuf.SupplierCode", "Original manufacturer code"},
    {"SparePart.Dimension", "Dimension (max 32 char)"},
    {"SparePart.SparePartMaterial", "Material (max 40 char)"},
    {"SparePart.Hazardous", "Hazardous (max 40 char)"},
    {"SparePart.ShelfLife", "Shelf Life (max 18 char)"},
    {"SparePart.UserDef1", "Userdef1 (max 60 char)"},
    {"SparePart.UserDef2", "Userdef2 (max 60 char)"},
    {"SparePart.AdvArtNo", "Article Number"},
    {"TypeIndicator.DESCRIPTION", "Spare Part Indicator"},
    {"Material.DESCRIPTION", "Material Group"},
    {"SpareSuppl.SupplPrice", "Unit price"},
    {"SpareSuppl.Currency", "Unit currency"},
    {"SpareSuppl.SupplDelivTime", "Delivery time"},
    {"SpareSuppl.LeadTimeType", "Delivery time type"},
    {"SpirSpare.SupplCom", "Supplier commission"},
    {"SpirSpare.SupplInit", "Supplier initial"},
    {"SpirSpare.SupplNorm", "Supplier normal operation"},
    {"SpirSpare.AdvCom", "Advisor commission (max 8 char)"},
    {"SpirSpare.AdvInit", "Advisor initial (max 8 char)"},
    {"SpirSpare.AdvNorm", "Advisor normal operation (max 8 char)"},
    {"SpirSpare.OrderQnty", "Order quantity (number)"},
    {"SparePart.MinimalStock", "Minimum stock (number)"},
    {"SparePart.EmergencyStock", "Emergency stock (number)"},
    {"0", "Total no of parts in project"},
    {"SparePart.Measure", "Unit of Measure"},
};

// An entry becomes, for example, "SpirSpare.SPIRItemNo AS [Item no]"; the brackets are needed
// because headers contain spaces and parentheses. A line needs its SPIR, its spare part and a
// supplier record of that same part to appear. Company, original manufacturer, material group and
// type indicator are left joins, so a line lacking one of them still appears, with Null in those
// columns.
QString partLineQuery()
{
    QStringList select;
    for (const ColumnSource& column : kColumns)
        select << QString::fromLatin1(column.expression) + QStringLiteral(" AS [") +
                      QString::fromLatin1(column.header) + QLatin1Char(']');
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM SpirSpare"
                          " INNER JOIN Spir ON Spir.SPIRID = SpirSpare.SpirID"
                          " INNER JOIN SparePart ON SparePart.SparePartID = SpirSpare.SparePartID"
                          " INNER JOIN SpareSuppl ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID"
                          " AND SpareSuppl.SparePartID = SparePart.SparePartID"
                          " LEFT JOIN Company ON Company.COMPANYID = SpareSuppl.CompanyID"
                          " LEFT JOIN OrigSpareManuf ON OrigSpareManuf.CompanyName = SparePart.Manufact"
                          " LEFT JOIN Material ON Material.GROUPCODE = SparePart.Material"
                          " LEFT JOIN TypeIndicator ON TypeIndicator.[INDEX] = SparePart.TypeIndicator"
                          " WHERE Spir.SPIRID = ?"
                          " ORDER BY SpirSpare.SPIRItemNo, Spir.SupplRef, Spir.SPIRDescrip");
}

// The statement must hold exactly one placeholder, for the id. Having a first row is all that
// counts, so the selected column does not matter.
bool exists(db::Database& database, const QString& sql, qint32 id)
{
    return !database.openRecordset(sql, {id}).eof();
}

} // namespace

QStringList SparePartInformationHeaders()
{
    QStringList headers;
    for (const ColumnSource& column : kColumns)
        headers << QString::fromLatin1(column.header);
    return headers;
}

db::Recordset OpenSparePartInformation(db::Database& database, qint32 spirId)
{
    return database.openRecordset(partLineQuery(), {spirId});
}

// Adds up the pieces of a part over its uses in the project, each multiplied by the unit counts of
// its equipment and of the parents above it. With 2 pieces on equipment of 3 units under a parent
// of 4 units, a use gives 2 * 3 * 4 = 24; a second use of 5 pieces on a single unit without a
// parent brings the total to 29. A part without uses gives 0.
qint32 ProjectTotal(db::Database& database, const QString& projectCode, qint32 sparePartId)
{
    db::Recordset uses = database.openRecordset(
        QStringLiteral("SELECT SPARESPIREQUIP.SPIREQUIPID, SPARESPIREQUIP.NoPartsEquip"
                       " FROM SPIREQUIP"
                       " INNER JOIN SPARESPIREQUIP ON SPIREQUIP.SPIREQUIPID = SPARESPIREQUIP.SPIREQUIPID"
                       " INNER JOIN SparePart ON SparePart.SparePartID = SPARESPIREQUIP.SparePartID"
                       " INNER JOIN SpirSpare ON SpirSpare.SparePartID = SparePart.SparePartID"
                       " INNER JOIN SpareSuppl ON SpareSuppl.SpareSupplID = SpirSpare.SupplierID"
                       " AND SpareSuppl.SparePartID = SparePart.SparePartID"
                       " INNER JOIN Spir ON Spir.SPIRID = SpirSpare.SPIRID AND Spir.SPIRID = SPIREQUIP.SPIRID"
                       " WHERE Spir.ProjectCode = ? AND SparePart.SparePartID = ?"),
        {projectCode, sparePartId});
    qint32 total = 0;
    for (; !uses.eof(); uses.moveNext()) {
        QVariant equipId = uses.field(0);
        qint32 pieces = runtime::CLng(uses.field(1));
        // Belongs to one use, so a parent shared by two uses is multiplied into both; it only
        // guards against going round in one chain.
        QSet<qint64> visited;
        for (;;) {
            db::Recordset equipment = database.openRecordset(
                QStringLiteral("SELECT SPIREQUIPID, ParentEquip, NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = ?"),
                {equipId});
            // A parent id that is not stored ends the climb, and the pieces multiplied so far
            // still count.
            if (equipment.eof())
                break;
            visited.insert(equipment.field(0).toLongLong());
            // The product is formed in double and brought back to a whole number at each level,
            // before the next parent is applied.
            pieces = runtime::CLng(double(pieces) * runtime::StoredDbl(equipment.field(2)));
            const QVariant parent = equipment.field(1);
            // The climb ends at the top, at equipment that is its own parent, or at one already
            // passed. If A has parent B and B has parent A, a use on A is multiplied by the units
            // of A and B once each and then stops; without this test the loop would not end.
            if (parent.isNull() || parent.toLongLong() == equipment.field(0).toLongLong() ||
                visited.contains(parent.toLongLong()))
                break;
            equipId = parent;
        }
        // Added in 64 bits so that a total beyond the 32-bit range is noticed before it is
        // narrowed. 2147483647 plus 1 raises Overflow instead of giving a wrong number.
        const qint64 sum = qint64(total) + pieces;
        if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
            throw runtime::Error(runtime::Error::Overflow);
        total = qint32(sum);
    }
    return total;
}

QString UserDefLabel1(db::Database& database)
{
    db::Recordset defaults = database.openRecordset(QStringLiteral("SELECT UserDefLabel1 FROM DEFAULTS"));
    // A missing row and a Null label both come out as "", which the export takes as a sign to keep
    // the standard header.
    return defaults.eof() ? QString() : defaults.field(0).toString();
}

bool SpirExists(db::Database& database, qint32 spirId)
{
    return exists(database, QStringLiteral("SELECT [SpirID] FROM [Spir] WHERE [SpirID] = ?"), spirId);
}

bool SparePartExists(db::Database& database, qint32 sparePartId)
{
    return exists(database, QStringLiteral("SELECT [SparePartID] FROM [SparePart] WHERE [SparePartID] = ?"),
                  sparePartId);
}

void StoreSparePartInformation(db::Database& database, db::Workspace& workspace, const SparePartInformationRow& row)
{
    // Covers both updates and is committed after the last one, so the quantities and the part's
    // own fields belong together.
    db::TransactionGuard transaction(workspace);
    // The quantities belong to the part's line in this SPIR, so both ids select it. The fields
    // updated below belong to the part itself and change for every SPIR that uses it.
    if (row.writeAdvice)
        database.execute(QStringLiteral("UPDATE SpirSpare SET [SupplCom] = ?, [SupplInit] = ?, [SupplNorm] = ?"
                                        " WHERE [SparePartID] = ? AND [SpirID] = ?"),
                         {row.supplCom, row.supplInit, row.supplNorm, row.sparePartId, row.spirId});
    QString sql = QStringLiteral("UPDATE SparePart SET [Dimension] = ?, [SparePartMaterial] = ?, [Hazardous] = ?,"
                                 " [ShelfLife] = ?, [UserDef1] = ?, [SpareDescr] = ?");
    QVariantList values{SqlStoredText(row.dimension), SqlStoredText(row.material), SqlStoredText(row.hazardous),
                        SqlStoredText(row.shelfLife), SqlStoredText(row.userDef1), SqlStoredText(row.description)};
    // Placeholders and values are extended side by side and must keep the same order, with the key
    // last: 7 values without the manufacturer, 11 with it. The clean columns are derived from the
    // same texts and have to be written along with them, or they would still reflect the old ones.
    if (row.writeManufacturer) {
        sql += QStringLiteral(", [ManufactOrderNo] = ?, [ManufactOrderNoClean] = ?, [Manufact] = ?,"
                              " [ManufactClean] = ?");
        values << SqlStoredText(row.manufOrderNo) << CleanCode(row.manufOrderNo, 40) << SqlStoredText(row.manufacturer)
               << CleanCode(row.manufacturer);
    }
    sql += QStringLiteral(" WHERE [SparePartID] = ?");
    values << row.sparePartId;
    database.execute(sql, values);
    transaction.commit();
}

} // namespace quorvel
