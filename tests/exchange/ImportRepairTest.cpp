/*
 * Checks the repairs made to the equipment and units of one SPIR: turning parent ids taken from a
 * file into real ones, counting units per parent unit, and hanging units under the units of the
 * parent equipment. A test starts from the small equipment tree of the fixture, adds units through
 * unit(), calls a repair and reads the rows of SPIREQUIP and SerialSpirEquip back.
 */
#include "exchange/ImportRepair.h"

#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/Queries.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// SPIR 1: main equipment 10 (two units), sub-equipment 11 under it and 12 under 11; SPIR 2 holds
// equipment 20 with a unit carrying a file unit id that SPIR 1's units also use.
class ImportRepairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A main equipment names itself as ParentEquip (10 and 20); 11 and 12 name the equipment
        // above them.
        for (const char* sql : {
                 "INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Own')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')",
                 "INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (2, '####')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (10, 1, 10, 'main')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (11, 1, 10, 'sub')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (12, 1, 11, 'subsub')",
                 "INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (20, 2, 20, 'other')",
             })
            db.execute(QString::fromUtf8(sql));
    }

    // Inserts one unit and returns its SerialID. fileId goes to SerialID_Temp and fileParent to
    // ParentID, so until ResolveSerialParents has run, ParentID may hold an id from the file;
    // tests that skip that step pass a real SerialID instead.
    qint64 unit(qint32 equip, const QString& tag, const QVariant& fileId, const QVariant& fileParent)
    {
        db.execute(QStringLiteral("INSERT INTO SerialSpirEquip (SpirEquipID, SerialNumber, TAGNumber, SerialID_Temp, "
                                  "ParentID) VALUES (?, '', ?, ?, ?)"),
                   {equip, tag, fileId, fileParent});
        return db.lastInsertId();
    }
    QVariant parentOf(qint64 serialId) const
    {
        return Scalar(db, QStringLiteral("SELECT ParentID FROM SerialSpirEquip WHERE SerialID = ?"), {serialId});
    }

    TestSession session;
    // Bound when the fixture is constructed, so session must stay declared before it: members are
    // initialised in declaration order.
    db::Database& db = *cdata().dbCurrent;
};

TEST_F(ImportRepairTest, ParentsResolveWithinTheSpirAndUnknownOnesBecomeNull)
{
    // Inserted first with the same file id 7 as unit A, so a lookup that ignored the SPIR could
    // pick this unit as the parent of SA.
    const qint64 other = unit(20, QStringLiteral("O-1"), 7, QVariant());
    const qint64 a = unit(10, QStringLiteral("A"), 7, QVariant());
    const qint64 b = unit(10, QStringLiteral("B"), 8, QVariant());
    const qint64 subA = unit(11, QStringLiteral("SA"), 9, 7);
    const qint64 subB = unit(11, QStringLiteral("SB"), 10, 8);
    // No unit has the file id 99.
    const qint64 lost = unit(11, QStringLiteral("SX"), 11, 99);
    ResolveSerialParents(db, 1);
    EXPECT_EQ(parentOf(subA).toLongLong(), a);
    EXPECT_EQ(parentOf(subB).toLongLong(), b);
    EXPECT_EQ(parentOf(lost), QVariant());
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SerialID_Temp IS NOT NULL AND "
                                        "SpirEquipID <> 20"))
                  .toInt(),
              0);
    // Another SPIR's units are left alone.
    EXPECT_EQ(
        Scalar(db, QStringLiteral("SELECT SerialID_Temp FROM SerialSpirEquip WHERE SerialID = ?"), {other}).toInt(), 7);
}

TEST_F(ImportRepairTest, UnitsAreCountedPerParentUnit)
{
    const qint64 a = unit(10, QStringLiteral("A"), QVariant(), QVariant());
    const qint64 b = unit(10, QStringLiteral("B"), QVariant(), QVariant());
    for (int i = 0; i < 2; ++i)
        unit(11, QStringLiteral("S"), QVariant(), a);
    for (int i = 0; i < 2; ++i)
        unit(11, QStringLiteral("S"), QVariant(), b);
    unit(11, QStringLiteral("S"), QVariant(), QVariant()); // 5 units under 2 parents: 2 (half to even)
    UpdateNumberOfUnits(db, 1);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10")).toInt(), 2);
    // The unit without a parent is counted too: 5 / 2 = 2.5 goes to the even 2, where rounding
    // halves up would give 3.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 11")).toInt(), 2);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 12")).toInt(), 0);
}

TEST_F(ImportRepairTest, RelationsHangUnitsUnderEveryParentUnitAndEndOnACycle)
{
    unit(10, QStringLiteral("A"), QVariant(), QVariant());
    unit(10, QStringLiteral("B"), QVariant(), QVariant());
    // The apostrophe in the tag would end a string literal if the tag were pasted into SQL
    // unescaped.
    unit(11, QStringLiteral("S'1"), QVariant(), QVariant());
    // A parent cycle below the main equipment: 11 under 12 under 11.
    db.execute(QStringLiteral("UPDATE SPIREQUIP SET ParentEquip = 12 WHERE SPIREQUIPID = 11"));
    // With 11 and 12 pointing at each other, 13 is the only sub-equipment left that leads to main
    // equipment 10.
    db.execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, EquipModel) VALUES (13, 1, 10, "
                              "'sub2')"));
    unit(13, QStringLiteral("T"), QVariant(), QVariant());
    UpdateRelations(db, 1);
    // One unit T was inserted, but equipment 10 has the units A and B: a second T is needed so
    // that each parent unit has its own.
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 13")).toInt(), 2);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(DISTINCT ParentID) FROM SerialSpirEquip WHERE SpirEquipID = 13"))
                  .toInt(),
              2);
    UpdateEquipRelations(db, 11); // the cycle: each equipment is visited once
}

} // namespace
} // namespace quorvel::test
