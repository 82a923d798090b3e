#include "OverviewFixture.h"
#include "app/frmWaitForDatabase.h"
#include "overview/OverviewSpirPanel.h"
#include "overview/OverviewTree.h"
#include "platform/db/Database.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "support/HeldWriteLock.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <chrono>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace std::chrono_literals;
using test::HeldWriteLock;

namespace {

// Another program writing to the database while the overview reads or saves. The lock it holds "for a
// moment" goes after 150 ms, within the busy timeout of 5 s; "too long" outlasts a timeout of 50 ms.
class OverviewLocksTest : public test::OverviewFixture {
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        m_timeout = db::Database::busyTimeout();
    }
    void TearDown() override
    {
        db::Database::setBusyTimeout(m_timeout);
        OverviewFixture::TearDown();
    }
    QVariant scalar(const QString& sql) const { return test::Scalar(*db, sql); }

    int m_timeout = 0;
};

TEST_F(OverviewLocksTest, RefreshWaitsForAnotherProgramsWriteAndLeavesTheTreeWhenTheLockLasts)
{
    openLineA4AndAddASpir();
    const QStringList before = treeShown();

    db::Database::setBusyTimeout(50);
    {
        HeldWriteLock lock(db->path(), HeldWriteLock::Exclusive);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
        overview->RefreshTree(true);
    }
    EXPECT_EQ(treeShown(), before);
    EXPECT_EQ(overview->shownKey(), "A4");

    db::Database::setBusyTimeout(5000);
    {
        HeldWriteLock lock(db->path(), HeldWriteLock::Exclusive);
        lock.releaseAfter(150ms);
        test::ScriptedDialogs noMessage;
        overview->RefreshTree(true);
    }
    EXPECT_TRUE(tree->FindNode("S5"));
    EXPECT_EQ(tree->SelectedItem().Key(), "A4");
    EXPECT_TRUE(tree->Node("E12").Expanded());
    EXPECT_EQ(childTexts("E12"), QStringList{"007 - Impeller"});
}

// A node opened or a SPIR rebuilt while the database stays locked keeps what it showed: it is read
// before its old children go, and opens when the lock has gone.
TEST_F(OverviewLocksTest, NodesReadWhileLockedKeepWhatTheyShowed)
{
    ui::TreeView view;
    OverviewTree built(view);
    built.setSource(db, "P1");
    built.InitSpirTreeView();
    db::Database::setBusyTimeout(50);
    {
        HeldWriteLock lock(db->path(), HeldWriteLock::Exclusive);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
        built.buildNodeOnce(view.Node("S1"));
    }
    EXPECT_EQ(view.Node("S1").Children(), 1);
    EXPECT_EQ(view.Node("S1").Child().Key(), "dummyS1");
    QCoreApplication::processEvents(); // the next command says so again
    built.buildNodeOnce(view.Node("S1"));
    built.buildNodeOnce(view.Node("E10"));
    ASSERT_TRUE(view.FindNode("A1"));

    {
        HeldWriteLock lock(db->path(), HeldWriteLock::Exclusive);
        test::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(kDatabaseBusyMessage, ui::vbInformation, ui::vbOK);
        int spirId = 1;
        built.buildOneSpir(spirId, QString());
    }
    EXPECT_TRUE(view.FindNode("A1"));
    EXPECT_EQ(view.Node("E12").Child().Key(), "dummyE12");
}

// A save while another program writes waits for it; when the other program holds the database too
// long, nothing is written, the panel keeps its changes and the message says that another user writes.
TEST_F(OverviewLocksTest, SaveWaitsForAnotherProgramsWriteAndNamesTheLockWhenItLasts)
{
    db->execute("INSERT INTO COMPANY (COMPANYID, Name, FocalPoint) VALUES (1, 'Acme', 'John')");
    db->execute("UPDATE SPIR SET EquipmSuppl = 1, FocalPointSuppl = 'John', PurchaseOrder = 'PO-12345' "
                "WHERE SPIRID = 1");
    overview->Requery();
    for (const HeldWriteLock::Kind kind : {HeldWriteLock::Reserved, HeldWriteLock::Exclusive}) {
        SCOPED_TRACE(kind == HeldWriteLock::Reserved ? "writing" : "committing");
        click("S1");
        overview->fraProject->txtProjectName->setText("Plant");
        overview->fraProject->txtOperatingCompany->setText("OpCo");
        overview->fraSpir->txtSupplierRef->setText("LOCKED");
        db::Database::setBusyTimeout(50);
        {
            HeldWriteLock lock(db->path(), kind);
            test::ScriptedDialogs dialogs;
            dialogs.expectMsgBox("An error ocurred while updating the database, please try again\n\n"
                                 "The database is locked: another user is writing to it.",
                                 ui::vbInformation, ui::vbOK);
            bool ok = true;
            overview->SaveOverviewDetails("S1", ok);
            EXPECT_FALSE(ok);
        }
        EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "R1");
        EXPECT_EQ(scalar("SELECT count(*) FROM HistSpir").toInt(), 0);
        EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), "LOCKED");

        db::Database::setBusyTimeout(5000);
        overview->fraSpir->txtSupplierRef->setText("WAITED");
        {
            HeldWriteLock lock(db->path(), kind);
            lock.releaseAfter(150ms);
            test::ScriptedDialogs noMessage;
            bool ok = true;
            overview->SaveOverviewDetails("S1", ok);
            EXPECT_TRUE(ok);
        }
        EXPECT_EQ(scalar("SELECT SupplRef FROM SPIR WHERE SPIRID = 1").toString(), "WAITED");
        EXPECT_EQ(scalar("SELECT count(*) FROM HistSpir").toInt(), 1);
        db->execute("UPDATE SPIR SET SupplRef = 'R1' WHERE SPIRID = 1");
        db->execute("DELETE FROM HistSpir");
        overview->bDirty = false;
    }
}

} // namespace
