/*
 * Links the units of sub-equipment to the units of the equipment above them by filling ParentID in
 * SerialSpirEquip. MakeMainSubRelations starts at each main equipment, a row that is its own
 * ParentEquip, and LinkSubEquipmentUnits works down the tree from there by calling itself. Every
 * link is also written to Temp_Units_Updated, which has to exist beforehand; its rows become the
 * list shown to the user, and then it is dropped. A reported error comes back as false, while a
 * lock met inside an upgrade step leaves as an exception.
 */
#include "upgrade/Patch.h"
#include "upgrade/frmUnitsUpdated.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"
#include "platform/ui/Dialogs.h"

namespace quorvel {

namespace {

// How the linking reports an error.
template <class Step>
bool reportLinkErrors(Step&& step)
{
    // A lock met while an upgrade step runs is rethrown from here, so false means that an error
    // was reported, not that the database was busy.
    return ReportPatchErrorsWith(ShowPatchProcedureError, std::forward<Step>(step));
}

} // namespace

bool LinkSubEquipmentUnits(qint64 equipmentId)
{
    if (!cdata().dbCurrent)
        return true;
    db::Database& database = *cdata().dbCurrent;
    QList<qint64> parents;
    bool ok = reportLinkErrors([&] {
        for (db::Recordset rs = database.openRecordset(
                 QStringLiteral("SELECT [SerialID] FROM [SerialSpirEquip] WHERE [SpirEquipID] = ?"), {equipmentId});
             !rs.eof(); rs.moveNext())
            parents.append(rs.field(0).toLongLong());
    });
    if (!ok)
        return false;
    QList<qint64> children;
    ok = reportLinkErrors([&] {
        // A main equipment names itself as its parent. Without the second condition it would be
        // its own child, and the recursion would not end.
        for (db::Recordset rs = database.openRecordset(
                 QStringLiteral("SELECT [SpirEquipID] FROM [SpirEquip] WHERE [ParentEquip] = ?1 AND [SpirEquipID] <> ?1"),
                 {equipmentId});
             !rs.eof(); rs.moveNext())
            children.append(rs.field(0).toLongLong());
    });
    if (!ok)
        return false;
    for (const qint64 sub : std::as_const(children)) {
        ok = reportLinkErrors([&] {
            // Units that have a parent already are left alone, and the copies inserted below carry
            // a ParentID, so running the linking again does not multiply them.
            for (db::Recordset unit = database.openRecordset(
                     QStringLiteral("SELECT SerialID, SerialNumber, TAGNumber, SpirEquipID, OperatorEquipNumber "
                                    "FROM SerialSpirEquip WHERE [SpirEquipID] = ? AND [ParentID] IS NULL"),
                     {sub});
                 !unit.eof(); unit.moveNext()) {
                const QVariant serialId = unit.field("SerialID");
                const QVariant serial = unit.field("SerialNumber");
                const QVariant tag = unit.field("TAGNumber");
                const QVariant equipment = unit.field("SpirEquipID");
                const QVariant location = unit.field("OperatorEquipNumber");
                // A unit holds one ParentID, so each further parent needs a copy of the unit. With
                // parents 11 and 12, unit 40 itself gets ParentID 11 and a new row with the same
                // numbers gets 12. Without parents the loop does not run and the unit stays
                // unlinked.
                for (int k = 0; k < parents.size(); ++k) {
                    if (k == 0)
                        database.execute(QStringLiteral("UPDATE SerialSpirEquip SET [ParentID] = ? WHERE [SerialID] = ?"),
                                         {parents[0], serialId});
                    else
                        database.execute(QStringLiteral("INSERT INTO SerialSpirEquip ([SerialNumber], [TAGNumber], "
                                                        "[SpirEquipID], [OperatorEquipNumber], [ParentID]) "
                                                        "VALUES (?, ?, ?, ?, ?)"),
                                         {serial, tag, equipment, location, parents[k]});
                    // The log row for a copy carries the SerialID of the unit it was copied from;
                    // the copy's own number is not read back.
                    database.execute(QStringLiteral("INSERT INTO Temp_Units_Updated ([SerialID], [SerialNumber], "
                                                    "[TAGNumber], [SpirEquipID], [OperatorEquipNumber], [ParentID]) "
                                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                                     {serialId, serial, tag, equipment, location, parents[k]});
                }
            }
        });
        // The units of this sub-equipment are now its children's parent units.
        if (!ok || !LinkSubEquipmentUnits(sub))
            return false;
    }
    return true;
}

bool MakeMainSubRelations()
{
    if (!cdata().dbCurrent)
        return true;
    db::Database& database = *cdata().dbCurrent;
    bool linked = true;
    const bool ok = reportLinkErrors([&] {
        // The list shown at the end is read from this table, so rows from before this run must go
        // first.
        database.execute(QStringLiteral("DELETE FROM Temp_Units_Updated"));
        db::Recordset mains =
            database.openRecordset(QStringLiteral("SELECT [SpirEquipID] FROM [SpirEquip] WHERE [SpirEquipID] = [ParentEquip]"));
        if (!mains.eof()) {
            // As with a DAO recordset, the count is taken after a move to the last row. The move
            // needs a row to go to, hence the test for an empty set around it.
            mains.moveLast();
            const int count = mains.recordCount();
            int i = 1;
            // Counting from 1 makes the first of 4 show 25% and the last 100%.
            for (mains.moveFirst(); !mains.eof(); mains.moveNext(), ++i) {
                SetPatchStatus(QStringLiteral("Step 5 of 6 (Making relations Main/Sub-equipments)  (%1%)")
                                   .arg(ProgressPercent(i, count)));
                // The call stands left of && so that it runs even after an earlier equipment
                // failed; one failure still keeps the result false.
                linked = LinkSubEquipmentUnits(mains.field(0).toLongLong()) && linked;
            }
        }
        // The list is read before its work table goes, and shown once the upgrade's step is committed.
        if (QList<QStringList> units = ReadUnitsUpdated(database); !units.isEmpty())
            UpgradeStep::showWhenCommitted([units = std::move(units)] {
                frmUnitsUpdated list(units);
                list.exec();
            });
        if (db::tableNames(database).contains(QStringLiteral("Temp_Units_Updated")))
            db::dropTable(database, QStringLiteral("Temp_Units_Updated"));
    });
    // An error raised in this function clears ok; one already reported inside
    // LinkSubEquipmentUnits clears only linked.
    return ok && linked;
}

} // namespace quorvel
