/*
 * Checks the two lookups an import relies on: whether an imported text differs from the stored
 * one, and which equipment ID belongs to an ID in the file. The second test needs a live session,
 * because a miss takes the next number from the counter in Rec_Config_ID.
 */
#include "app/ImportIdentity.h"
#include "app/CApplication.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ImportIdentity, IsValueChangedComparesTrimmedTextsWithRegardToCase)
{
    const struct {
        const char* stored;
        const char* imported;
        bool changed;
    } cases[] = {
        {"", "", false},    {"", "   ", false}, {"Pump ", " Pump", false}, {"a", "A", true},
        {"", "Seal", true}, {"Seal", "", true}, {"-", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValueChanged(QString::fromLatin1(c.stored), QString::fromLatin1(c.imported)), c.changed)
            << c.stored << " / " << c.imported;
}

TEST(ImportIdentity, FindImportedIdGivesThePartnerOrANewEquipmentId)
{
    test::TestSession session;
    db::Database& database = *cdata().dbCurrent;
    database.execute(QStringLiteral("UPDATE Rec_Config_ID SET SpirEquipID = 1300"));

    EquipmentIdMap map;
    qint32 id = -1;
    // A fresh map matches no file-side id.
    EXPECT_FALSE(FindImportedID(1, id, map));
    EXPECT_EQ(id, 1301);

    map.append(7, 1201);
    map.append(9, 1202);
    map.append(9, 1203);
    EXPECT_TRUE(FindImportedID(9, id, map));
    EXPECT_EQ(id, 1202); // the first pair of that id
    // The miss on 1 moved the counter from 1300 to 1301, so this one gives 1302; the hit on 9 in
    // between took no number.
    EXPECT_FALSE(FindImportedID(8, id, map));
    EXPECT_EQ(id, 1302);
    EXPECT_EQ(database.openRecordset(QStringLiteral("SELECT SpirEquipID FROM Rec_Config_ID")).field(0).toInt(), 1302);
}
