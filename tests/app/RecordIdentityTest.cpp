/*
 * Checks the handing out of record ids from the counter row in Rec_Config_ID, and of item numbers
 * within a SPIR. Each test opens its session before it touches the database, sets up or removes
 * the stored numbers, and compares the ids given with what the tables hold afterwards. A getter on
 * its own stores its counter at once; while a CounterBlock lives, keys are counted on without
 * touching the table until write().
 */
#include "app/RecordIdentity.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

// An empty list means that there is no counter row. The expected lists follow this column order,
// so the SPIR counter is the third number.
QVariantList counters()
{
    return test::FirstRow(
        database(), QStringLiteral("SELECT SpirEquipID, SparePartID, SpirId, PrintID, SupplId FROM Rec_Config_ID"));
}

} // namespace

TEST(RecordIdentity, GettersAdvanceTheirOwnCounterOnly)
{
    test::TestSession session;
    database().execute(QStringLiteral("UPDATE Rec_Config_ID SET SpirEquipID = 10, SparePartID = 20, SpirId = 30, "
                                      "PrintID = 40, SupplId = 50"));
    EXPECT_EQ(GetNextSpirEquipID(), 11);
    EXPECT_EQ(GetNextSparePartID(), 21);
    // The SPIR counter stays one below the id it hands out.
    EXPECT_EQ(GetNextSpirID(), 32);
    // From 30 the first call stores 31 and gives 32; this one stores 32 and gives 33.
    EXPECT_EQ(GetNextSpirID(), 33);
    EXPECT_EQ(GetNextSupplID(), 51);
    EXPECT_EQ(GetNextPrintJobID(), 41);
    EXPECT_EQ(counters(), (QVariantList{11, 21, 32, 41, 51}));
}

TEST(RecordIdentity, AMissingCounterRowIsRebuiltFromTheHighestIdsInUse)
{
    test::TestSession session;
    database().execute(QStringLiteral("DELETE FROM Rec_Config_ID"));
    // The rebuilt counters stand at 1 here, so the first key is 2. The SPIR counter goes from 1 to
    // 2 in the same way but gives 3.
    EXPECT_EQ(GetNextSpirEquipID(), 2);
    EXPECT_EQ(counters(), (QVariantList{2, 1, 1, 1, 1}));
    EXPECT_EQ(GetNextSpirID(), 3);

    // Ids stored out of order: the rebuild takes the highest, never the last row.
    database().execute(QStringLiteral("DELETE FROM Rec_Config_ID"));
    database().execute(QStringLiteral("INSERT INTO Project (ProjectCode) VALUES ('####')"));
    // The 90 makes the next id 91; going by the last row, 12, would give 13 and later run into ids
    // in use.
    for (int id : {7, 90, 12})
        database().execute(QStringLiteral("INSERT INTO SparePart (SparePartID) VALUES (?)"), QVariantList{id});
    EXPECT_EQ(GetNextSparePartID(), 91);
}

TEST(RecordIdentity, ACounterRowRebuiltInsideARolledBackTransactionIsGone)
{
    test::TestSession session;
    // Deleted before the transaction begins, so the rollback cannot bring the old row back and the
    // check sees just what became of the rebuilt one.
    database().execute(QStringLiteral("DELETE FROM Rec_Config_ID"));
    cdata().wspCurrent->beginTrans();
    EXPECT_EQ(GetNextSparePartID(), 2);
    cdata().wspCurrent->rollback();
    EXPECT_TRUE(counters().isEmpty());
}

TEST(RecordIdentity, AFailingCounterHandsOutNothing)
{
    test::TestSession session;
    database().execute(QStringLiteral("DROP TABLE Rec_Config_ID"));
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("An error ocurred while accessing the database, please try again"),
                         ui::vbInformation, ui::vbOK);
    // The failure is told in a message box and does not reach the caller as an exception; the 0 is
    // the sign that no id was given.
    EXPECT_EQ(GetNextSupplID(), 0);
}

TEST(RecordIdentity, ItemNumberIsTheHighestInUseOfTheSpirPlusOne)
{
    test::TestSession session;
    database().execute(QStringLiteral("INSERT INTO Project (ProjectCode) VALUES ('####')"));
    database().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, SpareItems) VALUES (1, '####', 0)"));
    database().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode, SpareItems) VALUES (2, '####', 0)"));
    EXPECT_EQ(GetNextSpirItemNo(1, QStringLiteral("####")), 1);
    for (int item : {1, 2, 5})
        database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (1, ?, ?)"),
                           QVariantList{item, item});
    database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (2, 1, 40)"));
    // Items 1, 2 and 5 give 6: the gap at 3 is not filled, and item 40 does not count because it
    // belongs to SPIR 2.
    EXPECT_EQ(GetNextSpirItemNo(1, QStringLiteral("####")), 6);
    db::Recordset rs = database().openRecordset(QStringLiteral("SELECT SpareItems FROM SPIR WHERE SPIRID = 1"));
    // SpareItems went from 0 to 2 over the two calls above; the three lines inserted directly are
    // not reflected in it.
    EXPECT_EQ(rs.field(0).toInt(), 2);
}

TEST(RecordIdentity, ABlockGivesTheSameKeysAndWritesTheCountersOnlyWhenAsked)
{
    test::TestSession session;
    database().execute(QStringLiteral("UPDATE Rec_Config_ID SET SpirEquipID = 10, SparePartID = 20, SpirId = 30, "
                                      "PrintID = 40, SupplId = 50"));
    {
        CounterBlock block;
        EXPECT_EQ(GetNextSparePartID(), 21);
        EXPECT_EQ(GetNextSparePartID(), 22);
        EXPECT_EQ(GetNextSpirID(), 32);
        EXPECT_EQ(GetNextSupplID(), 51);
        EXPECT_EQ(counters(), (QVariantList{10, 20, 30, 40, 50}));
        {
            CounterBlock inner; // leaves the keys to the outer block
            EXPECT_EQ(GetNextSparePartID(), 23);
            // This stores the outer block's keys too: 21 and 22 were given before the inner block
            // began, and the SPIR key 32 leaves its counter at 31. The outer write that follows
            // finds nothing new to change.
            inner.write();
        }
        EXPECT_EQ(counters(), (QVariantList{10, 23, 31, 40, 51}));
        block.write();
        EXPECT_EQ(counters(), (QVariantList{10, 23, 31, 40, 51}));
        EXPECT_EQ(GetNextSpirEquipID(), 11);
    }
    // The key given after the last write is not kept: its transaction is the caller's to drop.
    EXPECT_EQ(counters(), (QVariantList{10, 23, 31, 40, 51}));
    // The block gave 11 after its last write, and the same 11 is given again here. A key is
    // therefore taken for good only when a write() follows it.
    EXPECT_EQ(GetNextSpirEquipID(), 11);
}

TEST(RecordIdentity, ABlockRebuildsAMissingCounterRowOnFirstUse)
{
    test::TestSession session;
    database().execute(QStringLiteral("DELETE FROM Rec_Config_ID"));
    CounterBlock block;
    EXPECT_EQ(GetNextSpirEquipID(), 2);
    EXPECT_EQ(GetNextSpirEquipID(), 3);
    // Keys 2 and 3 leave the equipment counter at 3; the counters that gave no key are written
    // with their rebuilt value of 1.
    block.write();
    EXPECT_EQ(counters(), (QVariantList{3, 1, 1, 1, 1}));
}
