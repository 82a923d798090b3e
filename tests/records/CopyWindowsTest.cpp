#include "CopyFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "records/EquipmentCopy.h"
#include "records/Records.h"
#include "records/SpirCopy.h"
#include "records/mdiCopyEquipment.h"
#include "records/mdiCopySPIR.h"
#include "support/FakeOverview.h"
#include "support/HeldWriteLock.h"
#include "support/MainWindowClicks.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quorvel::test {
namespace {

// The shared stand-in, with rebuilds that are only counted, so the tree keeps the nodes a test lays out.
class CopyOverview : public FakeOverview {
public:
    void InitSpirTreeView(bool) override { ++inits; }
    void RefreshTree(bool) override { ++refreshes; }
    // This overload hides the base's select, so the call has to name FakeOverview to reach the one
    // taking a QString.
    void select(const char* key) { FakeOverview::select(QString::fromLatin1(key)); }

    int inits = 0;
    int refreshes = 0;
};

// SPIR 1 "R1 - Pumps": pump 10 > motor 11 > fan 12; SPIR 2 "R2 - Valves": compressor 20 with two units;
// SPIR 3 with the same texts as SPIR 1, first in purchase-order order.
class CopyWindows : public CopyFixture {
protected:
    void SetUp() override
    {
        CopyFixture::SetUp();
        addSpir(1, "R1", "Pumps");
        addSpir(2, "R2", "Valves");
        addSpir(3, "R1", "Pumps");
        // addSpir gave SPIR 1 the order PO-1, and PO-0 sorts before it. With equal texts as well,
        // a window that looked its SPIR up by text would land on SPIR 3.
        run("UPDATE SPIR SET PurchaseOrder = 'PO-0' WHERE SPIRID = 3");
        addEquip(10, 1, 0, "Pump", QStringLiteral("P"), 1);
        // Two motors per pump by NumberUnits, but no unit rows: only the pump and the compressor
        // get those.
        addEquip(11, 1, 10, "Motor", QStringLiteral("M1"), 2);
        addEquip(12, 1, 11, "Fan", QStringLiteral("F1"), 1);
        addUnit(10, "SN", "TAG-10");
        addEquip(20, 2, 0, "Compressor", QStringLiteral("C"), 2);
        addUnit(20, "S1", "C-1");
        addUnit(20, "S2", "C-2");
        // The nodes are laid out by hand because the overview's rebuilds don't fill the tree. Keys
        // are S or E followed by the database id, and a parent is added before its children, which
        // name it by key.
        auto& t = *overview.tree;
        t.Add(QStringLiteral("S1"), QStringLiteral("R1 - Pumps"));
        t.Add(QStringLiteral("S1"), ui::TreeView::tvwChild, QStringLiteral("E10"), QStringLiteral("Pump - P"));
        t.Add(QStringLiteral("E10"), ui::TreeView::tvwChild, QStringLiteral("E11"), QStringLiteral("Motor - M1"));
        t.Add(QStringLiteral("E11"), ui::TreeView::tvwChild, QStringLiteral("E12"), QStringLiteral("Fan - F1"));
        t.Add(QStringLiteral("S2"), QStringLiteral("R2 - Valves"));
        t.Add(QStringLiteral("S2"), ui::TreeView::tvwChild, QStringLiteral("E20"), QStringLiteral("Compressor - C"));
    }
    void TearDown() override
    {
        // Removes a window that a test left open, so the next test can't find it by name. This
        // runs before the fixture's members are destroyed, so the window goes before the overview.
        // Deleting a null pointer does nothing.
        for (const char* name : {"mdiCopySPIR", "mdiCopyEquipment"})
            delete ui::findForm(QString::fromLatin1(name));
    }

    static bool closed(const QPointer<QWidget>& window)
    {
        // No event loop runs between the steps of a test, so a deletion the window has posted for
        // itself is carried out here. The guard then reads null. Checks that a window stayed open
        // need this too, or a pending deletion would go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
    static int indexOfData(const ui::ComboBox* combo, qint32 data)
    {
        // Searches by id because two SPIRs share one text. An id that isn't listed gives -1, which
        // selects nothing when passed to setListIndex.
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == data)
                return i;
        return -1;
    }
    mdiCopyEquipment* openCopyEquipment(const char* selected)
    {
        // OpenCopyEquipment takes no key, so the node has to be selected before the call.
        overview.select(selected);
        OpenCopyEquipment();
        return qobject_cast<mdiCopyEquipment*>(ui::findForm(QStringLiteral("mdiCopyEquipment")));
    }
    // Chooses the SPIR and the equipment (0: the empty item) by their ids.
    void choose(mdiCopyEquipment* window, qint32 spirId, qint32 equipId)
    {
        // The SPIR goes first: the equipment list holds the equipment of the chosen SPIR, so the
        // second lookup depends on it.
        window->cmbSPIR->setListIndex(indexOfData(window->cmbSPIR, spirId));
        window->cmbEquipment->setListIndex(indexOfData(window->cmbEquipment, equipId));
    }

    CopyOverview overview;
};

mdiCopySPIR* OpenCopySpirWindow(const char* key)
{
    OpenCopySPIR(QString::fromLatin1(key));
    return qobject_cast<mdiCopySPIR*>(ui::findForm(QStringLiteral("mdiCopySPIR")));
}

TEST_F(CopyWindows, CopySpirCopiesTheSpirItWasOpenedFor)
{
    overview.select("E11");
    // Opened from the motor's node, not the SPIR's: the window has to find SPIR 1 from equipment
    // 11, as the message below shows.
    mdiCopySPIR* window = OpenCopySpirWindow("E11");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);
    EXPECT_EQ(window->lblMessage->text(),
              "You are about to copy the SPIR : R1 - Pumps.\nEnter a SPIRdescription for the copy.");
    // Another node selected later does not change the SPIR copied.
    overview.select("S2");

    window->txtSPIRname->setText(QStringLiteral("Copy of pumps"));
    dialogs.expectMsgBox(CopySpirWarningMessage, ui::vbExclamation, ui::vbOK);
    window->cmdOK_Click();

    dialogs.verify();
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIRID, SPIRDescrip FROM SPIR WHERE SPIRID > 3")),
              QStringList{"52|Copy of pumps"});
    // Pump, motor and fan, the whole equipment of SPIR 1.
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 52")), 3);
    EXPECT_EQ(overview.inits, 1);
    EXPECT_TRUE(closed(guard));
}

TEST_F(CopyWindows, CopySpirRefusals)
{
    mdiCopySPIR* window = OpenCopySpirWindow("S2");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);

    // Blanks only: the box's cleaning leaves nothing.
    window->txtSPIRname->setText(QStringLiteral("   "));
    dialogs.expectMsgBox(CopySpirNoNameMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    dialogs.verify();
    // A missing name can be corrected, so the window stays open; the vanished SPIR further down
    // closes it.
    EXPECT_FALSE(closed(guard));

    // The SPIR went away while the window was open.
    run("DELETE FROM SerialSpirEquip WHERE SpirEquipID = 20");
    // Units were deleted first, then the equipment, then the SPIR, so no row is left pointing at a
    // deleted one.
    run("DELETE FROM SPIREQUIP WHERE SPIRID = 2");
    run("DELETE FROM SPIR WHERE SPIRID = 2");
    window->txtSPIRname->setText(QStringLiteral("Copy"));
    dialogs.expectMsgBox(CopySpirGoneMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    dialogs.verify();
    EXPECT_EQ(count(QStringLiteral("SPIR")), 2);
    // Unchanged counters show that the refused copy took no ids.
    EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
    EXPECT_EQ(overview.inits, 0);
    EXPECT_TRUE(closed(guard));
}

TEST_F(CopyWindows, CopyEquipmentNeedsAnEquipmentNode)
{
    // S1 is a SPIR's node, so the message comes up and no window is opened.
    dialogs.expectMsgBox(CopyEquipmentSelectMessage, ui::vbInformation, ui::vbOK);
    EXPECT_EQ(openCopyEquipment("S1"), nullptr);
}

TEST_F(CopyWindows, CopyEquipmentOpensOnTheEquipmentsOwnSpir)
{
    mdiCopyEquipment* window = openCopyEquipment("E11");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->txtOriginalEquipment->Text(), "Motor - M1");
    EXPECT_EQ(window->sourceKey(), "E11");
    // SPIR 3 has the same text and comes first; the equipment's own SPIR is chosen by its id.
    EXPECT_EQ(window->cmbSPIR->ItemData(window->cmbSPIR->ListIndex()), 1);
    QStringList items;
    for (int i = 0; i < window->cmbEquipment->ListCount(); ++i)
        items.append(window->cmbEquipment->List(i));
    // The empty item comes first and carries id 0, for a copy placed directly in the SPIR. The
    // compressor is absent because it belongs to SPIR 2.
    EXPECT_EQ(items, (QStringList{"", "Fan | F1", "Motor | M1", "Pump | P"}));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_TRUE(window->cmbEquipment->isEnabled());
}

TEST_F(CopyWindows, CopyEquipmentRefusalsWriteNothingAndKeepTheWindow)
{
    mdiCopyEquipment* window = openCopyEquipment("E11");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);
    // All cases copy motor 11. A spir of -1 clears the SPIR choice, and equip 0 picks the empty
    // item. Fan 12 lies below the motor, so copying there would put the motor inside itself; pump
    // 10 is already its parent.
    const struct {
        const char* name;
        qint32 spir;
        qint32 equip;
        QString message;
    } cases[] = {
        {"no SPIR", -1, 0, CopyEquipmentNoSpirMessage},
        {"own SPIR", 1, 0, CopyEquipmentInSpirMessage},
        {"itself", 1, 11, ContainsParentMessage},
        {"below itself", 1, 12, ContainsParentMessage},
        {"its parent", 1, 10, CopyEquipmentUnderParentMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spir < 0)
            window->cmbSPIR->setListIndex(-1);
        else
            choose(window, c.spir, c.equip);
        dialogs.expectMsgBox(c.message, ui::vbInformation, ui::vbOK);
        window->cmdOK_Click();
        dialogs.verify();
        // The fixture's four: 10, 11, 12 and 20.
        EXPECT_EQ(count(QStringLiteral("SPIREQUIP")), 4);
        EXPECT_FALSE(closed(guard));
    }
    EXPECT_EQ(overview.refreshes, 0);
}

TEST_F(CopyWindows, CopyEquipmentRefusesVanishedRecords)
{
    mdiCopyEquipment* window = openCopyEquipment("E12");
    ASSERT_TRUE(window);

    // The choices are made before the rows are deleted, so the window still holds ids that no
    // longer exist when OK is clicked.
    choose(window, 2, 20);
    run("DELETE FROM SerialSpirEquip WHERE SpirEquipID = 20");
    run("DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 20");
    dialogs.expectMsgBox(CopyEquipmentTargetGoneMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();

    // Equipment 20 is still chosen and still gone, yet the message is now about the SPIR: a
    // missing SPIR is reported ahead of a missing equipment in it.
    run("DELETE FROM SPIR WHERE SPIRID = 2");
    dialogs.expectMsgBox(CopyEquipmentSpirGoneMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();

    // SPIR 3 still exists, so the only thing missing now is the fan being copied.
    choose(window, 3, 0);
    run("DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 12");
    dialogs.expectMsgBox(CopyEquipmentSourceGoneMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    dialogs.verify();
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP")), 2);
    EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
}

// Another program deletes the equipment copied under, the SPIR copied to or the equipment copied, and
// commits while OK waits for the write lock: nothing is copied, and the window says which record is
// gone, as for one deleted before, and stays open.
TEST_F(CopyWindows, CopyEquipmentRefusesRecordsDeletedWhileItWaits)
{
    mdiCopyEquipment* window = openCopyEquipment("E12");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);
    // The deletions add up from case to case, so the order matters: equipment 20 goes first, then
    // its SPIR 2, and the copied fan last, because no later case could get past its absence.
    const struct {
        const char* name;
        qint32 spir;
        qint32 equip;
        QStringList deletes;
        QString message;
    } cases[] = {
        {"equipment copied under", 2, 20,
         {"DELETE FROM SerialSpirEquip WHERE SpirEquipID = 20", "DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 20"},
         CopyEquipmentTargetGoneMessage},
        {"SPIR copied to", 2, 0, SpirDeletion(2), CopyEquipmentSpirGoneMessage},
        {"equipment copied", 3, 0, {"DELETE FROM SPIREQUIP WHERE SPIREQUIPID = 12"}, CopyEquipmentSourceGoneMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(window, c.spir, c.equip);
        const QStringList equipment = rows(QStringLiteral("SELECT SPIREQUIPID FROM SPIREQUIP ORDER BY 1"));
        dialogs.expectMsgBox(c.message, ui::vbInformation, ui::vbOK);
        {
            // Has to be in place before the click, so that OK finds the database locked and the
            // deletions are committed during its wait.
            CommitWhileWaited anotherProgram(db().path(), c.deletes);
            ClickMiddle(window->cmdOK);
            // Without this check a case could pass although the deletions had not gone through
            // during the wait.
            EXPECT_TRUE(anotherProgram.committed());
        }
        dialogs.verify();
        // The equipment counter stands at 100, so a copied equipment would have an id from 101 up.
        EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIREQUIPID > 100")), 0);
        EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID > 100")), 0);
        EXPECT_EQ(counters(), (QVariantList{100, 50, 600}));
        // The refusal happens after waiting for the write lock, so this checks that no transaction
        // was left open.
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_FALSE(closed(guard));
    }
    EXPECT_EQ(overview.refreshes, 0);
}

TEST_F(CopyWindows, CopyEquipmentUnderAnEquipmentClosesAndReopensThePath)
{
    // The pump's node is expanded beforehand, so the test can check that it is expanded again
    // after the copy.
    overview.tree->Node(QStringLiteral("E10")).setExpanded(true);
    mdiCopyEquipment* window = openCopyEquipment("E11");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);
    choose(window, 2, 20);
    overview.select("S2"); // the window keeps its equipment

    dialogs.expectMsgBox(CopyEquipmentEmptyUnitsMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    dialogs.verify();

    // Motor and fan under the compressor: two motors per compressor unit, one fan per motor.
    EXPECT_EQ(rows(QStringLiteral("SELECT SPIREQUIPID, SPIRID, ParentEquip, EquipModel FROM SPIREQUIP "
                                  "WHERE SPIREQUIPID > 100 ORDER BY SPIREQUIPID")),
              (QStringList{"101|2|20|Motor", "102|2|101|Fan"}));
    // Two compressor units with two motors each make 2 x 2 = 4 motor units; one fan for each makes
    // 4 x 1 = 4 fan units.
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 101")), 4);
    EXPECT_EQ(count(QStringLiteral("SerialSpirEquip WHERE SpirEquipID = 102")), 4);
    EXPECT_EQ(overview.inits, 1);
    EXPECT_EQ(overview.refreshes, 1);
    // S2 was selected when OK was clicked, so the copy has moved the selection back to the
    // equipment the window was opened for.
    EXPECT_EQ(overview.tree->SelectedItem().Key(), "E11");
    // Stops the test here if nothing was recorded, since last() must not be called on an empty
    // list.
    ASSERT_FALSE(overview.calls.isEmpty());
    EXPECT_EQ(overview.calls.last(), "ShowOverviewDetails E11"); // the panel shows the selected node
    EXPECT_TRUE(overview.tree->Node(QStringLiteral("E10")).Expanded());
    EXPECT_TRUE(closed(guard));
}

TEST_F(CopyWindows, CopyEquipmentIntoAnotherSpirAndAFailedCopyKeepsTheWindow)
{
    mdiCopyEquipment* window = openCopyEquipment("E10");
    ASSERT_TRUE(window);
    QPointer<QWidget> guard(window);

    // The fan uses a part its SPIR has no line for: the whole tree fails.
    addPart(700);
    // Part 700 gets no addLine, and it is used on the fan, two levels below the copied pump. The
    // count of 1 below, the compressor alone, shows that the pump and motor were not kept either.
    addUse(12, 700);
    choose(window, 2, 0);
    dialogs.expectMsgBox(CopyPartWithoutSpirLineMessage, ui::vbInformation, ui::vbOK);
    window->cmdOK_Click();
    dialogs.verify();
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 2")), 1);
    EXPECT_FALSE(closed(guard));

    // With the use removed, the same window and choices succeed on a second click: the compressor
    // plus pump, motor and fan make 4.
    run("DELETE FROM SPARESPIREQUIP");
    window->cmdOK_Click();
    EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 2")), 4);
    EXPECT_TRUE(closed(guard));
}

// A copy that fails inside its write transaction lets the database go before its message: another
// program's save goes through while the box is up.
TEST_F(CopyWindows, AFailedCopyLetsTheDatabaseGoBeforeItsMessage)
{
    mdiCopyEquipment* window = openCopyEquipment("E10");
    ASSERT_TRUE(window);
    // Part 700 is complete, with a supplier record and a line in SPIR 1, so its use on the pump is
    // no obstacle by itself. It gives the copy a supplier record to deal with, which the counter
    // case relies on.
    addPart(700);
    addSuppl(700, 700, 1, 5.0);
    addLine(1, 700, 700, 1);
    const struct {
        const char* name;
        const char* setUp;
        QString message;
    } cases[] = {
        // The fan uses a part its SPIR has no line for.
        {"part without SPIR line", "INSERT INTO SPARESPIREQUIP (SPIREQUIPID, SparePartID) VALUES (12, 701)",
         CopyPartWithoutSpirLineMessage},
        {"refused statement",
         "CREATE TRIGGER refuse BEFORE INSERT ON SerialSpirEquip BEGIN SELECT RAISE(ABORT, 'refused'); END",
         CopyWriteFailedMessage},
        // The supplier record's counter has no key left.
        {"counter", "UPDATE Rec_Config_ID SET SupplId = 2147483647",
         QStringLiteral("An error ocurred while accessing the database, please try again")},
    };
    // Part 701 exists but has no line in SPIR 1; the first case puts it on the fan.
    addPart(701);
    addUse(10, 700);
    choose(window, 2, 0);
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the case's setup, because the counter case overwrites SupplId. The order of
        // the values matches the UPDATE that puts them back.
        const QVariantList keys = counters();
        run(c.setUp);
        // The callback runs while the box is up. The other program's save needs the write lock, so
        // it can succeed only if the failed copy has already ended its transaction.
        dialogs.expectMsgBox(c.message, ui::vbInformation, ui::vbOK).meanwhile([&] {
            ++saves;
            EXPECT_TRUE(
                AnotherProgramSaves(db().path(), "UPDATE SPIR SET Remarks = 'saved meanwhile' WHERE SPIRID = 2"));
        });
        ClickMiddle(window->cmdOK);
        dialogs.verify();
        EXPECT_EQ(count(QStringLiteral("SPIREQUIP WHERE SPIRID = 2")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Remarks FROM SPIR WHERE SPIRID = 2")).toString(), "saved meanwhile");
        // Clears the remark, so the next case can't pass on the text saved in this one. The
        // statements after it undo each setup and do nothing where that setup wasn't used.
        run("UPDATE SPIR SET Remarks = NULL WHERE SPIRID = 2");
        run("DELETE FROM SPARESPIREQUIP WHERE SparePartID = 701");
        run("DROP TRIGGER IF EXISTS refuse");
        run("UPDATE Rec_Config_ID SET SpirEquipID = ?, SpirId = ?, SupplId = ?", keys);
    }
    // One save per case; a callback that was skipped would leave its inner check unrun and show up
    // only here.
    EXPECT_EQ(saves, 3);
}

} // namespace
} // namespace quorvel::test
