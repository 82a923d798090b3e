#include "app/SparePartUnits.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

db::Database& database()
{
    return *cdata().dbCurrent;
}

class SparePartUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        database().execute(QStringLiteral("INSERT INTO Project (ProjectCode) VALUES ('####')"));
        database().execute(QStringLiteral("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')"));
        // Main equipment 10 (3 units), its sub-equipment 11 (2 units), and 12 (4 units) under 11.
        equipment(10, 10, 3);
        equipment(11, 10, 2);
        equipment(12, 11, 4);
        database().execute(QStringLiteral("INSERT INTO SpirSpare (SPIRID, SparePartID, SPIRItemNo) VALUES (1, 5, 1)"));
    }
    void equipment(int id, int parent, int units)
    {
        database().execute(QStringLiteral("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) "
                                          "VALUES (?, 1, ?, ?)"),
                           {id, parent, units});
    }
    qint32 use(int part, int equipment, int perUnit)
    {
        database().execute(
            QStringLiteral("INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID, NoPartsEquip) VALUES (?, ?, ?)"),
            {equipment, part, perUnit});
        return qint32(database().lastInsertId());
    }
    int storedTotal()
    {
        return database()
            .openRecordset(QStringLiteral("SELECT TotalUnits FROM SpirSpare WHERE SPIRID = 1 AND SparePartID = 5"))
            .field(0)
            .toInt();
    }

    test::TestSession session;
};

} // namespace

TEST_F(SparePartUnits, UnitsMultiplyUpToTheMainEquipment)
{
    EXPECT_EQ(GetSparePartUnits(5, 1), 0);
    use(5, 10, 2);
    EXPECT_EQ(GetSparePartUnits(5, 1), 6);
    use(5, 11, 1);
    EXPECT_EQ(GetSparePartUnits(5, 1), 12);
    const qint32 link = use(5, 12, 1);
    EXPECT_EQ(GetSparePartUnits(5, 1), 12 + 24);

    qint32 total = -1, units = -1, spare = -1;
    db::Recordset uses;
    ASSERT_TRUE(GetLinkUnits(1, link, total, units, spare, &uses));
    EXPECT_EQ(total, 36);
    EXPECT_EQ(spare, 0);
    EXPECT_FALSE(uses.eof());

    UpdateSpirSpareTotalUnits(link, total);
    EXPECT_EQ(storedTotal(), 36);
}

TEST_F(SparePartUnits, AMissingParentIsAFailureAndAMissingLineChangesNothing)
{
    equipment(13, 99, 1);
    use(5, 13, 1);
    test::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Error 3021 : No current record."), ui::vbCritical, ui::vbOK);
    EXPECT_EQ(GetSparePartUnits(5, 1), 0);
    dialogs.verify();

    const qint32 orphan = use(6, 10, 1);
    UpdateSpirSpareTotalUnits(orphan, 99);
    EXPECT_EQ(database()
                  .openRecordset(QStringLiteral("SELECT COUNT(*) FROM SpirSpare WHERE TotalUnits = 99"))
                  .field(0)
                  .toInt(),
              0);
}
