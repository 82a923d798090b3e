#include "records/UnitStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

void ToevoegenSerial(db::Database& database, qint32 equipId, const QList<qint32>& newUnitIds,
                     const QString& parentTag)
{
    const QString id = QString::number(equipId);
    db::Recordset subs = database.openRecordset(
        QStringLiteral("SELECT SpirEquipID, NumberUnits, BulkIndicator FROM SpirEquip WHERE ParentEquip = ") + id
        + QStringLiteral(" AND SpirEquipID <> ") + id + QStringLiteral(" ORDER BY SpirEquipID"));
    for (; !subs.eof(); subs.moveNext()) {
        const QString subId = QString::number(subs.field(0).toInt());
        const int perUnit = subs.field(1).toInt();
        const bool bulk = subs.field(2).toInt() != 0;
        const QString middle = bulk ? QStringLiteral("-', '-") : QStringLiteral("', '") + SqlQuote(parentTag);
        QList<qint32> created;
        for (qint32 parentUnit : newUnitIds) {
            for (int k = 0; k < perUnit; ++k) {
                database.execute(QStringLiteral("INSERT INTO [SerialSpirEquip] ([SpirEquipId],[SerialNumber],"
                                                "[TagNumber], [OperatorEquipNumber], [ParentID]) VALUES (")
                                 + subId + QStringLiteral(", '") + middle + QStringLiteral("' , '', ")
                                 + QString::number(parentUnit) + QLatin1Char(')'));
                const db::Recordset max = database.openRecordset(
                    QStringLiteral("Select Max(SerialID) As MaxSerial FROM SerialSpirEquip WHERE [SpirEquipID] = ")
                    + subId);
                if (!max.eof())
                    created.append(max.field(0).toInt());
            }
        }
        if (!created.isEmpty())
            ToevoegenSerial(database, subs.field(0).toInt(), created, parentTag);
    }
}

void VerwijderenSerials(db::Database& database, const QList<qint32>& unitIds)
{
    for (qint32 unitId : unitIds) {
        const QString id = QString::number(unitId);
        database.execute(QStringLiteral("DELETE FROM [SerialSpirEquip] WHERE [SerialID] = ") + id);
        db::Recordset children = database.openRecordset(
            QStringLiteral("SELECT [SerialID] FROM [SerialSpirEquip] WHERE ParentID = ") + id);
        QList<qint32> below;
        for (; !children.eof(); children.moveNext())
            below.append(children.field(0).toInt());
        if (!below.isEmpty())
            VerwijderenSerials(database, below);
    }
}

void StoreSerial(db::Database& database, db::Workspace& workspace, qint32 equipId, qint32 serialId,
                 const QString& serial, const QString& tag)
{
    bool stored = false;
    if (serialId != 0)
        stored = !database
                      .openRecordset(QStringLiteral("SElect * From serialspirequip where serialid = ")
                                     + QString::number(serialId))
                      .eof();
    db::TransactionGuard transaction(workspace);
    if (stored) {
        database.execute(QStringLiteral("update serialspirequip set [Serialnumber] = '") + SqlQuote(serial)
                         + QStringLiteral("', [tagnumber] = '") + SqlQuote(tag)
                         + QStringLiteral("' WHERE [serialid] = ") + QString::number(serialId));
    } else {
        database.execute(QStringLiteral("INSERT INTO SERIALSPIREQUIP ([SPiREQUIPID],[SERIALNUMBER],[TAGNUMBER]) "
                                        "VALUES (")
                         + QString::number(equipId) + QStringLiteral(",'") + SqlQuote(serial.trimmed())
                         + QStringLiteral("','") + SqlQuote(tag.trimmed()) + QStringLiteral("')"));
        database.execute(QStringLiteral("UPDATE SPIREQUIP SET [NUMBERUNITS] = [NUMBERUNITS] + 1 WHERE SPIREQUIPID = ")
                         + QString::number(equipId));
    }
    transaction.commit();
}

} // namespace quorvel
