#include "app/SparePartUnits.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

#include <QSet>
#include <limits>

namespace quorvel {

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

[[noreturn]] void fail(int number, const QString& description)
{
    throw db::Error(number, description);
}

qint64 checked(qint64 value)
{
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        fail(6, QStringLiteral("Overflow"));
    return value;
}

qint64 unitsOf(const db::Recordset& equipment)
{
    const QVariant units = equipment.field(QStringLiteral("NumberUnits"));
    if (units.isNull())
        fail(94, QStringLiteral("Invalid use of Null"));
    return units.toLongLong();
}

db::Recordset usesOfPart(qint32 sparePartId, qint32 spirId)
{
    return database().openRecordset(
        QStringLiteral(
            "SELECT SPARESPIREQUIP.[SpareSpirEquipID],SPARESPIREQUIP.[NOPARTSEQUIP], "
            "SPIREQUIP.[SPIREQUIPID] FROM SPARESPIREQUIP INNER JOIN SPIREQUIP ON "
            " SPIREQUIP.[SPIREQUIPID] = SPARESPIREQUIP.[SPIREQUIPID] WHERE SPARESPIREQUIP.[SPAREPARTID] = ? AND "
            "SPIREQUIP.[SPIRID] = ?"),
        {sparePartId, spirId});
}

// Pieces on one equipment: perUnit times the units of the equipment and of each parent up to the
// main equipment, which is its own parent. With stopAtBreak a parent already visited or not stored ends
// the walk; otherwise both are the no-current-record error.
qint64 piecesOnEquipment(qint64 spirEquipId, qint32 spirId, qint64 perUnit, qint64& ownUnits, bool stopAtBreak)
{
    const QString columns = QStringLiteral("SELECT SPIREQUIPID, ParentEquip, NumberUnits FROM SPIREQUIP ");
    db::Recordset equipment = database().openRecordset(columns + QStringLiteral("WHERE SPIREQUIPID = ? AND SPIRID = ?"),
                                                       {spirEquipId, spirId});
    ownUnits = unitsOf(equipment);
    qint64 pieces = checked(perUnit * ownUnits);
    QSet<qint64> visited{spirEquipId};
    for (;;) {
        const QVariant parent = equipment.field(QStringLiteral("PARENTEQUIP"));
        if (parent.isNull() || parent.toLongLong() == equipment.field(QStringLiteral("SPIREQUIPID")).toLongLong())
            break;
        if (visited.contains(parent.toLongLong())) {
            if (stopAtBreak)
                break;
            fail(3021, QStringLiteral("No current record."));
        }
        visited.insert(parent.toLongLong());
        equipment = database().openRecordset(columns + QStringLiteral("WHERE SPIREQUIPID = ?"), {parent.toLongLong()});
        if (equipment.eof() && stopAtBreak)
            break;
        pieces = checked(pieces * unitsOf(equipment));
    }
    return pieces;
}

// Pieces of one use; ownUnits receives the units of the use's own equipment.
qint64 piecesOfUse(const db::Recordset& use, qint32 spirId, qint64& ownUnits)
{
    const QVariant perUnit = use.field(QStringLiteral("NOPARTSEQUIP"));
    if (perUnit.isNull())
        fail(94, QStringLiteral("Invalid use of Null"));
    return piecesOnEquipment(use.field(QStringLiteral("SPIREQUIPID")).toLongLong(), spirId, perUnit.toLongLong(),
                             ownUnits, false);
}

qint64 sumOfUses(db::Recordset& uses, qint32 spirId, qint64& lastUnits)
{
    qint64 total = 0;
    for (; !uses.eof(); uses.moveNext())
        total = checked(total + piecesOfUse(uses, spirId, lastUnits));
    return total;
}

} // namespace

qint32 GetSparePartUnits(qint32 sparePartId, qint32 spirId)
{
    qint32 total = 0;
    ReportErrors([&] {
        db::Recordset uses = usesOfPart(sparePartId, spirId);
        qint64 units = 0;
        total = qint32(sumOfUses(uses, spirId, units));
    });
    return total;
}

qint32 GetEquipmentPieces(qint32 spirEquipId, qint32 spirId, qint32 partsPerUnit, qint32& ownUnits)
{
    qint64 units = 0;
    const qint64 pieces = piecesOnEquipment(spirEquipId, spirId, partsPerUnit, units, true);
    ownUnits = qint32(units);
    return qint32(pieces);
}

bool GetLinkUnits(qint32 spirId, qint32 spareSpirEquipId, qint32& total, qint32& units, qint32& spare,
                  db::Recordset* usesOut)
{
    return ReportErrors(
        [&] {
            db::Recordset link = database().openRecordset(
                QStringLiteral("SELECT SparePartID FROM SPARESPIREQUIP WHERE SPARESPIREQUIPID = ?"),
                {spareSpirEquipId});
            const qint32 part = link.field(QStringLiteral("SPAREPARTID")).toInt();
            db::Recordset uses = usesOfPart(part, spirId);
            if (uses.eof())
                fail(3021, QStringLiteral("No current record."));
            qint64 lastUnits = 0;
            const qint64 sum = sumOfUses(uses, spirId, lastUnits);
            total = qint32(sum);
            units = qint32(lastUnits);
            spare = 0;
            uses.moveFirst();
            if (usesOut)
                *usesOut = uses;
        },
        true);
}

void UpdateSpirSpareTotalUnits(qint32 spareSpirEquipId, qint32 total)
{
    CApplication& app = cdata();
    // The SPIR and the part of the use, when the use is found.
    QVariantList line;
    const bool read = ReportErrors(
        [&] {
            db::Recordset rs = database().openRecordset(
                QStringLiteral("Select SPIREQUIP.[SPIRID], SPARESPIREQUIP.[SPAREPARTID] "
                               "From SpareSpirEquip INNER JOIN SPIREQUIP ON SPIREQUIP.[SPIREQUIPID] = "
                               "SPARESPIREQUIP.[SPIREQUIPID] Where [SpareSpirEquipId] = ?"),
                {spareSpirEquipId});
            if (!rs.eof())
                line = {rs.field(0).toLongLong(), rs.field(1).toLongLong()};
        },
        true);
    if (!read)
        return;
    // A failing update, or a use that was not found, is rolled back without a word.
    IgnoreErrors<db::Error>(lcApp(), [&] {
        db::TransactionGuard transaction(*app.wspCurrent);
        if (line.isEmpty())
            return;
        database().execute(
            QStringLiteral("UPDATE SPIRSPARE SET [TotalUnits] = ? WHERE SPIRID = ? AND [SPAREPARTID] = ?"),
            {total, line.at(0), line.at(1)});
        transaction.commit();
    });
}

} // namespace quorvel
