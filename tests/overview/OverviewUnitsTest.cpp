#include "app/CApplication.h"
#include "overview/mdiOverview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

// The overview's store of the unit number dialog, on main equipment 10 (with sub-equipment 11, one unit
// per parent unit) selected in the tree.
class Saveserials : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = cdata().dbCurrent;
        db->execute("INSERT INTO Project (ProjectCode, ProjectName) VALUES ('####', 'Supplier')");
        db->execute("INSERT INTO SPIR (SPIRID, ProjectCode) VALUES (1, '####')");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (10, 1, 10, 0)");
        db->execute("INSERT INTO SPIREQUIP (SPIREQUIPID, SPIRID, ParentEquip, NumberUnits) VALUES (11, 1, 10, 1)");
        overview.SpirTreeView()->setSelectedItem(overview.SpirTreeView()->Add("E10", "M - T"));
    }
    int scalar(const QString& sql) const { return db->openRecordset(sql).field(0).toInt(); }

    TestSession session;
    std::shared_ptr<db::Database> db;
    mdiOverview overview;
    ScriptedDialogs dialogs;
};

TEST_F(Saveserials, NewUnitWithItsSubUnitsAndTheAdviceNoteOnce)
{
    dialogs.expectMsgBox("Please reconsider your spare part advice", ui::vbInformation, ui::vbOK);
    QString serial = "S-1", tag = "T-1";
    qint32 serialid = 0;
    overview.Saveserials(serial, tag, serialid);
    EXPECT_TRUE(overview.bMessageDisplayed);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 11 AND TAGNumber = 'T-1' "
                     "AND ParentID IS NOT NULL"),
              1);

    tag = "T-2"; // the note is not shown again
    overview.Saveserials(serial, tag, serialid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip WHERE SpirEquipID = 10"), 2);
}

TEST_F(Saveserials, RefusedUnitLeavesNothingAndSaysSo)
{
    overview.bMessageDisplayed = false;
    dialogs.expectMsgBox("an error ocurred while updating the database", ui::vbInformation, ui::vbOK);
    QString serial = "S-1", tag = QString(31, 'T');
    qint32 serialid = 0;
    overview.Saveserials(serial, tag, serialid);
    EXPECT_FALSE(overview.bMessageDisplayed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SerialSpirEquip"), 0);
    EXPECT_EQ(scalar("SELECT NumberUnits FROM SPIREQUIP WHERE SPIREQUIPID = 10"), 0);
}

} // namespace
} // namespace quorvel::test
