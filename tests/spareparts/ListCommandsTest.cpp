/*
 * Runs the commands of the two spare part lists, the one for equipment and the manage list, by
 * calling their click handlers and reading the windows and tables afterwards. A list is opened and
 * searched, a row is selected, and the command then opens the editor, adds the part to the
 * equipment or deletes it. The lists and the editor affect each other: an open editor disables the
 * list it came from and holds up commands of the manage list. That is why tests close or discard
 * the editor, and let pending events run, before the next step.
 */
#include "SparePartsFixture.h"

#include "app/MdiChild.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "spareparts/SpareParts.h"
#include "spareparts/mdiManageSpare.h"
#include "spareparts/mdiSpareList.h"
#include "spareparts/mdiSparePart.h"
#include "support/FakeOverview.h"
#include "support/ScopedLocale.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

namespace quorvel::test {
namespace {

using ui::vbInformation;
using ui::vbOK;

class ListCommands : public SparePartsFixture {
protected:
    void SetUp() override
    {
        SparePartsFixture::SetUp();
        // The blanks around the description and the company name are deliberate data: they show
        // which windows and messages trim the text and which give it as stored.
        addPart(1, QStringLiteral("A-1"), QStringLiteral(" Seal "));
        addPart(2, QStringLiteral("A-2"));
        run("UPDATE COMPANY SET Name = ' Acme ' WHERE COMPANYID = 1");
    }
    void TearDown() override
    {
        // Windows are registered globally, so one left loaded would be found by the next test. The
        // events they still have queued are run here as well.
        for (QWidget* form : ui::loadedForms())
            ui::UnloadForm(form);
        QApplication::processEvents();
    }
    mdiSpareList* openList(const QString& equipment)
    {
        // The window is fetched from the registry by name. The search that follows gives it the
        // rows that select() needs.
        ShowSpareList(equipment);
        auto* list = qobject_cast<mdiSpareList*>(ui::findForm(QStringLiteral("mdiSpareList")));
        list->cmdFind_Click();
        return list;
    }
    // Rows count from 1. The click handler is called as well, because the tests bypass the mouse
    // and the commands work on the row it registers. Taking the common base class lets it serve
    // both lists.
    static void select(SpareListWindow* list, int index)
    {
        list->SpareListView->setSelectedItem(list->SpareListView->Item(index));
        list->SpareListView_Click();
    }
};

TEST_F(ListCommands, EditAndCopyOpenTheEditorOnTheSelectedRow)
{
    // The editor shows the price in the user's number format ("12.5").
    test::ScopedLocale locale{QLocale::c()};
    mdiSpareList* list = openList(QString());
    select(list, 1);
    list->cmdEdit_Click();
    mdiSparePart* editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Mode, SparePartMode::Edit);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Edit]"));
    // Stored as " Seal ": Edit from this list trims the text, unlike the manage list's Copy
    // further down.
    EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Seal"));
    EXPECT_EQ(editor->txtSparePartID->Text(), QStringLiteral("1"));
    EXPECT_EQ(editor->txtSpareSuppl->Text(), QStringLiteral("1001"));
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QStringLiteral("12.5"));
    // Filling the fields on opening must not count as a change by the user.
    EXPECT_FALSE(editor->bDirty);
    EXPECT_FALSE(list->SpareListView->isEnabled());
    // The list remembers the command and the row while the editor is open.
    EXPECT_EQ(list->Mode, QStringLiteral("EditManage"));
    EXPECT_EQ(list->EditIndex, 1);

    // Cancel searches again. (The edited row is chosen again by the activation its return brings in the main
    // window: tests/windows.)
    editor->cmdCancel_Click();
    QApplication::processEvents();
    EXPECT_TRUE(list->SpareListView->isEnabled());

    select(list, 2);
    list->cmdCopy_Click();
    editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Mode, SparePartMode::New);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Copy]"));
    // Id 0 stands for a part that is not stored yet; the copy takes over the part number but not
    // the price.
    EXPECT_EQ(editor->txtSparePartID->Text(), QStringLiteral("0"));
    EXPECT_EQ(editor->txtSPEquipManuPartNo->Text(), QStringLiteral("A-2"));
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QString());

    // The manage list's Edit replaces the open copy and keeps the prices read-only.
    ShowManageSpare();
    auto* manage = qobject_cast<mdiManageSpare*>(ui::findForm(QStringLiteral("mdiManageSpare")));
    manage->cmdFind_Click();
    select(manage, 2);
    // Queued first, since the manage list's Edit finds the copy still open and says so before it
    // replaces it.
    dialogs.expectMsgBox(QStringLiteral("Spare part screen already open to copy a spare part"), vbInformation, vbOK);
    manage->cmdEdit_Click();
    QApplication::processEvents();
    editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Mode, SparePartMode::EditFromManage);
    EXPECT_TRUE(editor->txtSPUnitPrice->Locked());
    EXPECT_EQ(editor->Frame3->title(), QStringLiteral("Original spare part (not linked to a SPIR)"));
    EXPECT_EQ(editor->txtSpareSuppl->Text(), QStringLiteral("1002"));

    // Its Copy reads the part itself: the description as stored, no price, the record's unit.
    DiscardSparePartEditor(editor);
    QApplication::processEvents();
    // Written straight to the table after the manage list was searched, so "Months" in the editor
    // comes from the record as it is now.
    run("UPDATE SpareSuppl SET LeadTimeType = 'Months' WHERE SpareSupplID = 1001");
    select(manage, 1);
    manage->cmdCopy_Click();
    editor = LoadedSparePartEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Copy]"));
    EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral(" Seal "));
    EXPECT_EQ(editor->txtSPEquipManuPartNo->Text(), QStringLiteral("A-1"));
    EXPECT_EQ(editor->cmbLeadTime->Text(), QStringLiteral("Months"));
    EXPECT_EQ(editor->txtSPUnitPrice->Text(), QString());
    EXPECT_EQ(editor->txtSparePartID->Text(), QStringLiteral("0"));
}

TEST_F(ListCommands, AddToEquipmentThroughTheFrame)
{
    FakeOverview overview;
    // The tree has to be built before a node in it can be selected. The node is the same equipment
    // 70 that the list is opened for.
    overview.RefreshTree(true);
    overview.select(QStringLiteral("E70"));
    mdiSpareList* list = openList(QStringLiteral("70"));
    select(list, 1);
    EXPECT_TRUE(list->cmdOK->isEnabled());
    // OK does not add anything yet; it shows the frame for the remaining fields and changes the
    // title.
    list->cmdOK_Click();
    EXPECT_TRUE(list->fraOtherInfo->isVisibleTo(list));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Add spare part to equipment"));
    // A large (maximised) window keeps the frame's rows together at the top.
    OuterWindow(list)->resize(1200, 1000);
    // The new size is laid out while events run, so the positions are read only after that.
    QApplication::processEvents();
    const int rowHeight = list->txtURLTechManual->height();
    EXPECT_LT(list->txtURLTechSpec->y() - list->txtURLTechManual->y(), 4 * rowHeight);
    EXPECT_LT(list->txtSPPosNo->y() - list->txtSPPartPerUnit->y(), 4 * rowHeight);

    // Zero parts, no drawing number and a position that was never filled in give all three names
    // in one message. The focus ends on the position field, the last one named.
    list->txtSPPartPerUnit->setText(QStringLiteral("0"));
    list->txtSPDrawNo->setText(QString());
    dialogs.expectMsgBox(FieldsRequiredLead + QStringLiteral("\nNumber of parts per unit\nDraw number\nPos number\n"),
                         vbInformation, vbOK);
    list->cmdAddToEquip_Click();
    EXPECT_EQ(list->focusWidget(), list->txtSPPosNo);
    EXPECT_EQ(count("SPARESPIREQUIP"), 0);

    // A refresh of the list meanwhile leaves the chosen part.
    list->Requery(false);
    list->txtSPPartPerUnit->setText(QStringLiteral("3"));
    list->txtSPDrawNo->setText(QStringLiteral("DR"));
    list->txtSPPosNo->setText(QStringLiteral("5"));
    list->cmdAddToEquip_Click();
    EXPECT_EQ(rows("SELECT SPIREQUIPID, SparePartID, NoPartsEquip, DrawNo, PosNo FROM SPARESPIREQUIP"),
              QStringList{"70|1|3|DR|5"});
    // Supplier 601 is the copy made for the SPIR, as in the tests of the store.
    EXPECT_EQ(rows("SELECT SPIRItemNo, SupplierID FROM SpirSpare"), QStringList{"1|601"});
    EXPECT_FALSE(list->fraOtherInfo->isVisibleTo(list));
    // After an add the number of parts is cleared, while the drawing number stays for the next
    // part.
    EXPECT_EQ(list->txtSPPartPerUnit->Text(), QString());
    EXPECT_EQ(list->txtSPDrawNo->Text(), QStringLiteral("DR"));
    EXPECT_TRUE(overview.calls.contains(QStringLiteral("buildOneSpir 7 ")));

    select(list, 1);
    dialogs.expectMsgBox(AlreadyOnEquipmentMessage, vbInformation, vbOK);
    // The second attempt is refused on OK already, so the frame does not open at all.
    list->cmdOK_Click();
    EXPECT_FALSE(list->fraOtherInfo->isVisibleTo(list));
}

TEST_F(ListCommands, DeleteAsksAndRefusesPartsInUse)
{
    mdiSpareList* list = openList(QString());
    // Added after the search, so the refusal rests on the tables at the moment of deleting and not
    // on what the list showed.
    addLine(7, 2, 1002, 70);
    select(list, 2);
    dialogs.expectMsgBox(PartOfSpirMessage, vbInformation, vbOK);
    list->cmdDelete_Click();
    EXPECT_EQ(count("SparePart"), 2);

    select(list, 1);
    // This list trims the company name in its question. Answering No must leave both parts in
    // place.
    dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Spare Part : A-1 from the supplier : Acme ?"),
                         ui::vbYesNo | ui::vbQuestion, ui::vbNo);
    list->cmdDelete_Click();
    EXPECT_EQ(count("SparePart"), 2);
    dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Spare Part : A-1 from the supplier : Acme ?"),
                         ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(rows("SELECT SparePartID FROM SparePart"), QStringList{"2"});
    // The list is brought up to date after the delete and shows the one part left.
    EXPECT_EQ(list->SpareListView->Count(), 1);

    // The manage list asks with the name untrimmed, and not while the editor is open.
    ShowManageSpare();
    auto* manage = qobject_cast<mdiManageSpare*>(ui::findForm(QStringLiteral("mdiManageSpare")));
    // Without its line and equipment row part 2 is no longer in use and can be deleted.
    run("DELETE FROM SpirSpare");
    run("DELETE FROM SPARESPIREQUIP");
    run("UPDATE COMPANY SET Name = ' Acme '");
    manage->cmdFind_Click();
    select(manage, 1);
    OpenSparePartEditorWindow(SparePartMode::New);
    dialogs.expectMsgBox(QStringLiteral("Please close spare part screen first"), vbInformation, vbOK);
    manage->cmdDelete_Click();
    // Once the editor is gone the same command gets as far as its question.
    DiscardSparePartEditor(LoadedSparePartEditor());
    QApplication::processEvents();
    dialogs.expectMsgBox(
        QStringLiteral("Are you sure you want to delete Spare Part : A-2 from the supplier :  Acme  ?"),
        ui::vbYesNo | ui::vbQuestion, ui::vbYes);
    manage->cmdDelete_Click();
    EXPECT_EQ(count("SparePart"), 0);
    // The last part has gone, and with no rows left the list and its Edit button are disabled.
    EXPECT_FALSE(manage->SpareListView->isEnabled());
    EXPECT_FALSE(manage->cmdEdit->isEnabled());
}

} // namespace
} // namespace quorvel::test
