/*
 * Checks how units are added, changed, counted and deleted in SerialSpirEquip, and how the
 * NumberUnits of their equipment in SPIREQUIP follows. A new unit brings units for the equipment
 * below its own, level by level, each linked to the unit above through ParentID. The fixture
 * builds one small equipment tree, and the tests call the store functions on it and read the
 * tables back. Several tests make a write fail partway and require that units and counts are then
 * as they were before.
 */
#include "records/UnitStore.h"
#include "RecordsFixture.h"
#include "platform/db/Error.h"
#include "records/Records.h"
#include "support/ErrorNumber.h"

#include <functional>

namespace quorvel::test {
namespace {

// A SPIR with main equipment 1; below it sub-equipment 2 (2 per unit, with its own bulk sub-equipment
// 3, 1 per unit) and sub-equipment 4 (1 per unit).
class UnitStore : public RecordsFixture {
protected:
    // Main equipment 1 is stored as its own parent, so a search for equipment with ParentEquip 1
    // finds 1 itself as well as 2 and 4.
    void SetUp() override
    {
        RecordsFixture::SetUp();
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')");
        equip(1, 1, 1, false);
        equip(2, 1, 2, false);
        equip(3, 2, 1, true);
        equip(4, 1, 1, false);
    }
    // A bulk item is stored as -1 and not as 1.
    void equip(int id, int parent, int units, bool bulk)
    {
        db->execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, "
                                   "BulkIndicator) VALUES (%1, 1, %2, %3, %4)")
                        .arg(id)
                        .arg(parent)
                        .arg(units)
                        .arg(bulk ? -1 : 0));
    }
    // Inserts the row directly, so unlike the functions under test it makes no units below it and
    // leaves NumberUnits alone. Without a parent, ParentID is stored as null.
    qint32 addUnit(int equipId, const QString& tag, const QVariant& parent = {})
    {
        db->execute("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, ParentID) VALUES (?,'S',?,?)",
                    QVariantList{equipId, tag, parent});
        return qint32(db->lastInsertId());
    }
    // The condition is appended to the statement as it stands, so callers must double quotes
    // inside text, as in 'O''T-1'.
    int unitsOf(int equipId, const QString& where = "1=1") const
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = %1 AND ").arg(equipId) +
                      where)
            .toInt();
    }
};

TEST_F(UnitStore, NewMainUnitBringsUnitsOfEverySubEquipment)
{
    // One main unit gives 2 units of equipment 2, each of those gives 1 bulk unit of equipment 3,
    // and equipment 4 gives 1.
    const qint32 main = addUnit(1, "T-1");
    db::TransactionGuard transaction(*workspace);
    ToevoegenSerial(*db, 1, {main}, "O'T-1");
    transaction.commit();

    // Ordinary sub-units take over the tag and get an empty serial number, while bulk units get
    // "-" for both.
    EXPECT_EQ(unitsOf(2, QStringLiteral("SerialNumber = '' AND TAGNumber = 'O''T-1' AND ParentID = %1").arg(main)), 2);
    EXPECT_EQ(unitsOf(3, "SerialNumber = '-' AND TAGNumber = '-' AND OperatorEquipNumber = ''"), 2);
    // Two different parents show that each bulk unit hangs under its own unit of equipment 2, not
    // both under the first.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ParentID) FROM SerialSpirEquip WHERE SpirEquipID = 3").toInt(), 2);
    EXPECT_EQ(unitsOf(4), 1);
}

TEST_F(UnitStore, EquipmentWithoutSubEquipmentGetsNothing)
{
    // Nothing lies below equipment 4, so the unit added here remains the only row.
    const qint32 unit = addUnit(4, "T-4");
    ToevoegenSerial(*db, 4, {unit}, "T-4");
    EXPECT_EQ(count("SerialSpirEquip"), 1);
}

TEST_F(UnitStore, DeleteRemovesUnitsBelowOnlyThatUnit)
{
    const qint32 a = addUnit(1, "T-A");
    const qint32 b = addUnit(1, "T-B");
    ToevoegenSerial(*db, 1, {a, b}, "X");
    // Two main units, and below each 2 units of equipment 2, 2 of equipment 3 and 1 of equipment
    // 4, make 12 rows.
    ASSERT_EQ(count("SerialSpirEquip"), 2 + 2 * (2 + 2 + 1));
    VerwijderenSerials(*db, {a});
    // Half of the 12 rows remain. The bulk units have a unit of equipment 2 as parent, not the
    // deleted one, so this total is what shows that deletion reaches the second level.
    EXPECT_EQ(count("SerialSpirEquip"), 1 + 2 + 2 + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE ParentID = %1").arg(a)).toInt(), 0);
}

TEST_F(UnitStore, MainEquipmentCountsItsStoredUnitsSubEquipmentKeepsItsNumberPerParentUnit)
{
    const qint32 added = AddUnit(*db, 1, "S|1", "O'T", "L-1");
    addUnit(1, "T-2");
    for (const char* tag : {"A", "B", "C"})
        addUnit(2, tag);
    // Equipment 1 has two stored units and its number goes from 1 to 2. Equipment 2 has three, yet
    // keeps 2, because for sub-equipment the number means units per parent unit.
    CountMainEquipmentUnits(*db, 1);
    CountMainEquipmentUnits(*db, 2);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 1").toInt(), 2);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 2").toInt(), 2);
    EXPECT_EQ(Rows(*db,
                   "SELECT SerialNumber, TAGNumber, OperatorEquipNumber, ParentID FROM SerialSpirEquip "
                   "WHERE SerialID = ?",
                   {added}),
              QStringList{"S 1|O'T|L-1|<null>"});

    // An empty operator number is stored as empty text; a null would be listed as <null>, as
    // ParentID is above.
    WriteUnitNumbers(*db, added, "S-2", "T'2", "");
    EXPECT_EQ(Rows(*db, "SELECT SerialNumber, TAGNumber, OperatorEquipNumber FROM SerialSpirEquip WHERE SerialID = ?",
                   {added}),
              QStringList{"S-2|T'2|"});
}

// A "|" is stored as a blank by every unit write, so a unit and the units made under it keep one tag.
TEST_F(UnitStore, EveryUnitWriteStoresABarAsABlank)
{
    const qint32 unit = AddUnit(*db, 1, "S|1", "P|101", "L|1");
    // The tag is passed again with its bar, so the units below need the same replacement as the
    // unit itself. A single distinct tag over both equipments shows that they agree.
    ToevoegenSerial(*db, 1, {unit}, "P|101");
    EXPECT_EQ(Rows(*db, "SELECT DISTINCT TAGNumber FROM SerialSpirEquip WHERE SpirEquipID IN (1, 2)"),
              QStringList{"P 101"});

    WriteUnitNumbers(*db, unit, "S|2", "P|102", "L|2");
    EXPECT_EQ(Rows(*db, "SELECT SerialNumber, TAGNumber, OperatorEquipNumber FROM SerialSpirEquip WHERE SerialID = ?",
                   {unit}),
              QStringList{"S 2|P 102|L 2"});
    WriteUnitSerialTag(*db, unit, "S|3", "P|103");
    EXPECT_EQ(Rows(*db, "SELECT SerialNumber, TAGNumber FROM SerialSpirEquip WHERE SerialID = ?", {unit}),
              QStringList{"S 3|P 103"});
}

TEST_F(UnitStore, StoreSerialUpdatesOrAdds)
{
    // The fixture already sets NumberUnits to 1, which matches this one unit, and an update must
    // leave it so.
    const qint32 unit = addUnit(1, "T-1");
    StoreSerial(*db, *workspace, 1, unit, "SN|1", "T-9");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SerialNumber FROM SerialSpirEquip WHERE SerialID = %1").arg(unit)).toString(),
        "SN 1");
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 1").toInt(), 1);

    StoreSerial(*db, *workspace, 1, 9999, " new ", " T-2 "); // a unit no longer stored: added
    EXPECT_EQ(unitsOf(1, "SerialNumber = 'new' AND TAGNumber = 'T-2'"), 1);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 1").toInt(), 2);

    // A tag of 31 characters is refused, and neither a unit nor a higher count may remain.
    EXPECT_THROW(StoreSerial(*db, *workspace, 1, 0, "S", QString(31, 't')), db::Error);
    EXPECT_EQ(unitsOf(1), 2);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 1").toInt(), 2);
}

TEST_F(UnitStore, StoredNewUnitBringsItsSubUnitsOrNothingAtAll)
{
    // An id of 0 means a new unit. The tag is trimmed before the sub-units take it over, so they
    // get "T-1" without blanks.
    StoreSerial(*db, *workspace, 1, 0, "SN", " T-1 ");
    const qint32 main = scalar("SELECT SerialID FROM SerialSpirEquip WHERE SpirEquipID = 1").toInt();
    EXPECT_EQ(unitsOf(2, QStringLiteral("TAGNumber = 'T-1' AND ParentID = %1").arg(main)), 2);
    EXPECT_EQ(unitsOf(3, "TAGNumber = '-'"), 2);
    EXPECT_EQ(unitsOf(4), 1);

    // A unit of a sub-equipment that the database refuses takes the new unit and its count with it.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON SerialSpirEquip WHEN NEW.SpirEquipID = 4 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Taken after the first add, which stored 1 + 2 + 2 + 1 = 6 rows.
    const int before = count("SerialSpirEquip");
    EXPECT_THROW(StoreSerial(*db, *workspace, 1, 0, "SN", "T-2"), db::Error);
    EXPECT_EQ(count("SerialSpirEquip"), before);
    // NumberUnits began at 1 with no unit stored, and the first add made it 2: StoreSerial raises
    // the number by one and does not recount the rows. The refused add must not bring it to 3.
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 1").toInt(), 2);
}

// Another program deletes the equipment that units are added to, its parent equipment or the parent
// unit of a new unit: the add of the unit number dialog, of the units dialog and of "+" on a bulk item
// raises 3021 and stores no unit and no count.
TEST_F(UnitStore, UnitsGoOnlyUnderEquipmentAndUnitsStillStored)
{
    const qint32 mainUnit = addUnit(1, "T-1");
    addUnit(2, "T-1", mainUnit);
    // Takes every column of both tables as text, so a changed NumberUnits shows up as well as an
    // extra unit.
    const auto stored = [&] {
        return (Rows(*db, "SELECT * FROM SerialSpirEquip") + Rows(*db, "SELECT * FROM SPIREQUIP")).join('\n');
    };
    // The cases share one database, so each restores its row under the same id; later cases depend
    // on equipment 2 and on mainUnit being there again.
    const struct {
        const char* name;
        QString deleted;  // what the other program deletes
        QString restored; // and what puts it back for the next case
        std::function<void()> add;
    } cases[] = {
        {"unit number dialog", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 4",
         "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (4, 1, 1, 1)",
         [&] { StoreSerial(*db, *workspace, 4, 0, "SN", "T-5"); }},
        {"units dialog, its equipment", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 2",
         "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (2, 1, 1, 2)",
         [&] { StoreSubUnits(*db, *workspace, 2, {{0, "SN", "T-6", "", mainUnit}}); }},
        {"units dialog, the parent unit", QStringLiteral("DELETE FROM SerialSpirEquip WHERE SerialID = %1").arg(mainUnit),
         QStringLiteral("INSERT INTO SerialSpirEquip (SerialID, SpirEquipID, TAGNumber) VALUES (%1, 1, 'T-1')")
             .arg(mainUnit),
         [&] { StoreSubUnits(*db, *workspace, 2, {{0, "SN", "T-6", "", mainUnit}}); }},
        {"bulk item, its equipment", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 3",
         "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits, BulkIndicator) "
         "VALUES (3, 1, 2, 1, -1)",
         [&] { AddBulkUnits(*db, *workspace, 3, 2); }},
        {"bulk item, its parent equipment", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 2",
         "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (2, 1, 1, 2)",
         [&] { AddBulkUnits(*db, *workspace, 3, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAsAnotherProgram(*db, {c.deleted});
        // Read after the deletion, so that only what the failed add itself does can make a
        // difference.
        const QString before = stored();
        EXPECT_EQ(errorNumberOf<db::Error>(c.add), db::err::NoCurrentRecord);
        EXPECT_EQ(stored(), before);
        // The failed add must also end its transaction, or the restore and the next case would run
        // inside it.
        EXPECT_EQ(db->transactionLevel(), 0);
        db->execute(c.restored);
    }
}

} // namespace
} // namespace quorvel::test
