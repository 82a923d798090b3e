/*
 * Holds the SQL that lists a project's SPIRs, lists the units of chosen SPIRs, and reads or
 * updates the tag and location of a single unit. The functions keep no state: each works on the
 * database it is given and binds its arguments as parameters. The listings hand back an open
 * recordset for the caller to walk, and the SerialID in the unit listing is the key that the
 * single-unit read and write take.
 */
#include "workbooks/SerialTagStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace quorvel {

db::Recordset OpenProjectSpirs(db::Database& database, const QString& projectCode)
{
    return database.openRecordset(QStringLiteral("SELECT SPIRID, PURCHASEORDER, SUPPLREF, SPIRDESCRIP FROM SPIR "
                                                 "WHERE Spir.PROJECTCODE = ? ORDER BY PURCHASEORDER"),
                                  {projectCode});
}

db::Recordset OpenSerialTagUnits(db::Database& database, const QList<qint32>& spirIds)
{
    QVariantList ids;
    for (const qint32 id : spirIds)
        ids << id;
    // The inner joins leave out equipment without units, while the left join keeps a unit without
    // a parent and gives it a Null ParentTAG. IFNULL is needed because joining text with Null
    // yields Null, which would lose the whole first column. One placeholder is written per id, so
    // three ids give "IN (?,?,?)".
    return database.openRecordset(
        QStringLiteral(
            "SELECT IFNULL(Spir.SupplRef, '') || ' - ' || IFNULL(Spir.SPIRDescrip, '') AS [Supplier SPIR ref & SPIR "
            "description], "
            "SpirEquip.EquipModel AS [Equipment description], "
            "SpirEquip.EquipType AS [Equipment Model/Type], "
            "SerialSpirEquip.SerialID AS [SerialID (DO NOT CHANGE)], "
            "SerialSpirEquip.SerialNumber AS [Supplier Serial No (max 30 char)], "
            "SerialSpirEquip.TAGNumber AS [TAG No (max 30 char)], "
            "SerialSpirEquip.OperatorEquipNumber AS [Functional Location], "
            "SerialSpirEquip_1.TAGNumber AS ParentTAG "
            "FROM Spir INNER JOIN SpirEquip ON Spir.SPIRID = SpirEquip.SpirId "
            "INNER JOIN SerialSpirEquip ON SpirEquip.SPIREQUIPID = SerialSpirEquip.SpirEquipID "
            "LEFT JOIN SerialSpirEquip AS SerialSpirEquip_1 ON SerialSpirEquip.ParentID = SerialSpirEquip_1.SerialID "
            "WHERE Spir.SPIRID IN (") +
            QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
            QStringLiteral(") ORDER BY IFNULL(Spir.PurchaseOrder, '') || ' - ' || IFNULL(Spir.SPIRDescrip, ''), "
                           "SpirEquip.EquipModel, SpirEquip.EquipType, SerialSpirEquip.SerialNumber, "
                           "SerialSpirEquip.TAGNumber, SerialSpirEquip_1.TAGNumber"),
        ids);
}

std::optional<StoredUnitLocation> ReadUnitLocation(db::Database& database, qint32 serialId)
{
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [TAGNumber], [OperatorEquipNumber] FROM [SerialSpirEquip] WHERE [SerialID] = ?"),
        {serialId});
    if (rs.eof())
        return std::nullopt;
    return StoredUnitLocation{NullToString(rs.field(0)), NullToString(rs.field(1))};
}

// Both columns are written together, so a caller changing one must pass the stored value of the
// other. An id that is not stored matches no row.
void WriteUnitTagLocation(db::Database& database, qint32 serialId, const QString& tag, const QString& location)
{
    database.execute(
        QStringLiteral("UPDATE SerialSpirEquip SET [TAGNumber] = ?, [OperatorEquipNumber] = ? WHERE [SerialID] = ?"),
        {SqlStoredText(tag), SqlStoredText(location), serialId});
}

} // namespace quorvel
