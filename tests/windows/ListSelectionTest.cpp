// The spare-part list as the user works it: Find, a click on a row, then a click into the list's empty area
// or Ctrl+Space, and the row commands. The row the user chose stays chosen; before any row is chosen, or after
// the list is filled again, the commands that need one are disabled.
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "spareparts/SpareListWindow.h"
#include "spareparts/mdiSpareList.h"
#include "spareparts/mdiSparePart.h"
#include "support/MainWindowClicks.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "windows/ProgramWindows.h"

#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <functional>

namespace quorvel::test {
namespace {

class SpareListSelection : public ProgramWindows {
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        // Catalogue records of the SPIR's two parts and of a part on no equipment.
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES "
            "(3, 'Gasket', 'Acme', 'G-3')");
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
            "Currency) VALUES (11, 1, 0, 1, 'C-1', 12.5, 'EUR'), (12, 2, 0, 1, 'C-2', 3, 'EUR'), "
            "(13, 3, 0, 1, 'G-3', 7, 'EUR')");
    }

    // A click on the equipment's node in the overview, Supplier > Add/Manage Spare Parts, then Find with the
    // part number's "*".
    SpareListWindow* findAll()
    {
        ui::TreeView* tree = overview()->SpirTreeView();
        if (!tree->Node(QStringLiteral("S1")).Expanded())
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, ExpandSignPoint(tree, QStringLiteral("S1")));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(tree, QStringLiteral("E10")));
        EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("E10"));
        ClickMenuItem(*main, QStringLiteral("mnuOptions"), QStringLiteral("mnuSpareParts"));
        list = qobject_cast<SpareListWindow*>(ui::findForm(QStringLiteral("mdiSpareList")));
        EXPECT_EQ(list->txtPartnumber->Text(), QStringLiteral("*"));
        click(list->cmdFind);
        EXPECT_EQ(list->SpareListView->Count(), 3);
        return list;
    }
    // A left click at a point of a widget, delivered to the main window.
    void clickAt(QWidget* widget, QPoint point) const
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, widget->mapTo(main.get(), point));
    }
    void click(QWidget* widget) const { clickAt(widget, widget->rect().center()); }
    // A click into the middle of the row that shows a part number.
    void clickRow(const QString& partNumber) const
    {
        ui::ListView* view = list->SpareListView;
        for (int i = 1; i <= view->Count(); ++i)
            if (view->Item(i).Text() == partNumber)
                clickAt(view->viewport(), view->visualItemRect(view->Item(i).item()).center());
    }
    // A click on the middle of a window's title bar.
    void clickTitle(QWidget* form) const
    {
        QWidget* frame = OuterWindow(form);
        const int y = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) / 2;
        ASSERT_EQ(main->childAt(frame->mapTo(main.get(), QPoint(frame->width() / 2, y))), frame);
        clickAt(frame, QPoint(frame->width() / 2, y));
    }
    void clickEmptyArea() const
    {
        ui::ListView* view = list->SpareListView;
        const QPoint below(20, view->viewport()->height() - 5);
        ASSERT_EQ(view->itemAt(below), nullptr);
        clickAt(view->viewport(), below);
    }
    void pressCtrlSpace() const
    {
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        QTest::keyClick(main->windowHandle(), Qt::Key_Space, Qt::ControlModifier);
    }
    QString selectedPart() const
    {
        const ui::ListItem selected = list->SpareListView->SelectedItem();
        return selected ? selected.Text() : QString();
    }
    static int count(const char* sql)
    {
        return cdata().dbCurrent->openRecordset(QString::fromUtf8(sql)).field(0).toInt();
    }

    SpareListWindow* list = nullptr;
};

// Edit, Copy and Delete act on the row clicked, after a click into the empty area or Ctrl+Space as without.
TEST_F(SpareListSelection, TheRowCommandsActOnTheRowChosen)
{
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"click into the empty area", [&] { clickEmptyArea(); }},
        {"Ctrl+Space", [&] { pressCtrlSpace(); }},
        {"Ctrl click on the row",
         [&] {
             ui::ListView* view = list->SpareListView;
             QTest::mouseClick(
                 main->windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                 view->viewport()->mapTo(main.get(), view->visualItemRect(view->SelectedItem().item()).center()));
         }},
    };
    const struct {
        const char* name;
        std::function<void(ScriptedDialogs&)> command;
        std::function<void()> check;
    } commands[] = {
        {"Edit", [&](ScriptedDialogs&) { click(list->cmdEdit); },
         [&] {
             mdiSparePart* editor = LoadedSparePartEditor();
             ASSERT_TRUE(editor);
             EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Edit]"));
             EXPECT_EQ(editor->txtSparePartID->Text(), QStringLiteral("3"));
             EXPECT_EQ(editor->txtSpareSuppl->Text(), QStringLiteral("13"));
             EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Gasket"));
             EXPECT_EQ(list->EditIndex, list->SpareListView->FindKey(QStringLiteral("A3/13")).Index());
         }},
        {"Copy", [&](ScriptedDialogs&) { click(list->cmdCopy); },
         [&] {
             mdiSparePart* editor = LoadedSparePartEditor();
             ASSERT_TRUE(editor);
             EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Copy]"));
             EXPECT_EQ(editor->txtSPEquipManuPartNo->Text(), QStringLiteral("G-3"));
             EXPECT_EQ(editor->txtSPDescription->Text(), QStringLiteral("Gasket"));
         }},
        {"Delete",
         [&](ScriptedDialogs& dialogs) {
             dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Spare Part : G-3 from the supplier : "
                                                 "Wuppertaler Pumpenbau GmbH 123 ?"),
                                  ui::vbYesNo | ui::vbQuestion, ui::vbYes);
             click(list->cmdDelete);
         },
         [&] {
             EXPECT_EQ(count("SELECT COUNT(*) FROM SparePart WHERE SparePartID = 3"), 0);
             EXPECT_FALSE(list->SpareListView->FindKey(QStringLiteral("A3/13")));
             run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES "
                 "(3, 'Gasket', 'Acme', 'G-3')");
             run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, "
                 "SupplPrice, Currency) VALUES (13, 3, 0, 1, 'G-3', 7, 'EUR')");
         }},
    };
    for (const auto& way : ways) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(way.name) + ", " + command.name);
            findAll();
            clickRow(QStringLiteral("G-3"));
            ASSERT_EQ(selectedPart(), QStringLiteral("G-3"));
            way.act();
            EXPECT_EQ(selectedPart(), QStringLiteral("G-3"));
            ScriptedDialogs dialogs;
            command.command(dialogs);
            dialogs.verify();
            command.check();
            if (mdiSparePart* editor = LoadedSparePartEditor())
                DiscardSparePartEditor(editor);
            ui::UnloadForm(list);
            QApplication::processEvents();
        }
    }
}

// Find, or the editor's OK for a new part, fills the list again with no row chosen: Edit, Copy, Delete and "Add to
// equip" are disabled until the user chooses a row. A click into the empty area, Alt alone and Escape, another
// program's window and back, and a menu, the overview and back choose none; the commands' keys and clicks do nothing
// and show nothing. A row clicked then is edited as usual.
TEST_F(SpareListSelection, AfterARefillTheRowCommandsWaitForTheUsersChoice)
{
    QWindow* keys = main->windowHandle();
    // The editor fills in the unit of the default values; the new records take numbers past those stored.
    run("UPDATE DEFAULTS SET UnitOfMeasure = 'SET'");
    run("UPDATE Rec_Config_ID SET SparePartID = 100, SupplId = 100");
    const auto addNewPart = [&] {
        click(list->cmdNew);
        mdiSparePart* editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        const std::pair<QWidget*, const char*> typed[] = {{editor->txtSPEquipManuPartNo, "N-9"},
                                                          {editor->txtSPDescription, "Nut"},
                                                          {editor->txtSPUnitPrice, "4"},
                                                          {editor->txtSPDeliveryTime, "2"}};
        for (const auto& [box, text] : typed) {
            click(box);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        }
        click(editor->cmdOK);
        QApplication::processEvents();
        ASSERT_FALSE(LoadedSparePartEditor());
        ASSERT_EQ(list->SpareListView->Count(), 4);
    };
    const struct {
        const char* name;
        std::function<void()> refill;
    } refills[] = {{"Find", [&] { click(list->cmdFind); }}, {"Add, OK", addNewPart}};
    for (const auto& refill : refills) {
        SCOPED_TRACE(refill.name);
        findAll();
        clickRow(QStringLiteral("C-2"));
        ASSERT_TRUE(list->cmdDelete->isEnabled());
        refill.refill();
        QPushButton* const rowCommands[] = {list->cmdEdit, list->cmdCopy, list->cmdDelete, list->cmdOK};
        const auto noRowChosen = [&](const char* after) {
            SCOPED_TRACE(after);
            EXPECT_EQ(selectedPart(), QString());
            for (QPushButton* button : rowCommands)
                EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        };
        noRowChosen("the refill");
        clickEmptyArea();
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("a click into the empty area");
        QTest::sendKeyEvent(QTest::Press, keys, Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, keys, Qt::Key_Alt, QString(), {});
        QTest::keyClick(keys, Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("Alt alone, Escape");
        {
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            QApplication::setActiveWindow(main.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        }
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("another program's window and back");
        ClickMenuItem(*main, QStringLiteral("mnuWindow"), QStringLiteral("mnuTileHorizontally"));
        clickTitle(overview());
        clickTitle(list);
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("Window > Tile, the overview and back");

        const int parts = count("SELECT COUNT(*) FROM SparePart");
        ScriptedDialogs dialogs;
        for (const Qt::Key letter : {Qt::Key_L, Qt::Key_C, Qt::Key_T})
            QTest::keyClick(keys, letter, Qt::AltModifier);
        clickEmptyArea();
        QTest::keyClick(keys, Qt::Key_Return);
        for (QPushButton* button : rowCommands)
            click(button);
        dialogs.verify();
        EXPECT_FALSE(LoadedSparePartEditor());
        EXPECT_FALSE(qobject_cast<mdiSpareList*>(list)->fraOtherInfo->isVisibleTo(list));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SparePart"), parts);
        noRowChosen("the commands' keys and clicks");

        clickRow(QStringLiteral("C-2"));
        click(list->cmdEdit);
        ASSERT_TRUE(LoadedSparePartEditor());
        EXPECT_EQ(LoadedSparePartEditor()->txtSparePartID->Text(), QStringLiteral("2"));
        DiscardSparePartEditor(LoadedSparePartEditor());
        ui::UnloadForm(list);
        QApplication::processEvents();
    }
}

// Tab into the list after Find: the row the list makes current (the first) is the chosen row, and the commands act
// on it: Delete (Alt+L) finds the part in a SPIR, Copy (Alt+C) opens its copy. A row chosen with End is deleted. On a
// list of one row, Down keeps that row chosen and Enter presses "Add to equip" for it. No command says it has no row.
TEST_F(SpareListSelection, TheRowTheKeyboardMakesCurrentIsTheChosenRow)
{
    QWindow* keys = main->windowHandle();
    const auto tabIntoTheList = [&] {
        for (int i = 0; i < 20 && QApplication::focusWidget() != list->SpareListView; ++i)
            QTest::keyClick(keys, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
    };
    {
        SCOPED_TRACE("Alt+L");
        findAll();
        tabIntoTheList();
        EXPECT_EQ(selectedPart(), QStringLiteral("C-1"));
        EXPECT_TRUE(list->cmdDelete->isEnabled());
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("You cannot delete a spare part that is part of a SPIR"), ui::vbInformation,
                             ui::vbOK);
        QTest::keyClick(keys, Qt::Key_L, Qt::AltModifier);
        dialogs.verify();
    }
    {
        SCOPED_TRACE("Alt+C");
        tabIntoTheList();
        ScriptedDialogs dialogs;
        QTest::keyClick(keys, Qt::Key_C, Qt::AltModifier);
        dialogs.verify();
        mdiSparePart* editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Spare part - [Copy]"));
        EXPECT_EQ(editor->txtSPEquipManuPartNo->Text(), QStringLiteral("C-1"));
        DiscardSparePartEditor(editor);
        ui::UnloadForm(list);
        QApplication::processEvents();
    }
    {
        SCOPED_TRACE("End, Alt+L");
        findAll();
        tabIntoTheList();
        QTest::keyClick(keys, Qt::Key_End);
        EXPECT_EQ(selectedPart(), QStringLiteral("G-3"));
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Spare Part : G-3 from the supplier : "
                                            "Wuppertaler Pumpenbau GmbH 123 ?"),
                             ui::vbYesNo | ui::vbQuestion, ui::vbYes);
        QTest::keyClick(keys, Qt::Key_L, Qt::AltModifier);
        dialogs.verify();
        EXPECT_EQ(count("SELECT COUNT(*) FROM SparePart WHERE SparePartID = 3"), 0);
        EXPECT_FALSE(list->SpareListView->FindKey(QStringLiteral("A3/13")));
        ui::UnloadForm(list);
        QApplication::processEvents();
    }
    {
        SCOPED_TRACE("a list of one row, Down, Enter");
        run("INSERT INTO SparePart (SparePartID, SpareDescr, Manufact, ManufactOrderNo) VALUES "
            "(4, 'Gland', 'Acme', 'N-4')");
        run("INSERT INTO SpareSuppl (SpareSupplID, SparePartID, SupplSpirID, CompanyID, SupplOrderNumb, SupplPrice, "
            "Currency) VALUES (14, 4, 0, 1, 'N-4', 7, 'EUR')");
        findAll();
        click(list->txtPartnumber);
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_N);
        QTest::keyClick(keys, Qt::Key_Return);
        ASSERT_EQ(list->SpareListView->Count(), 1);
        tabIntoTheList();
        QTest::keyClick(keys, Qt::Key_Down);
        EXPECT_EQ(selectedPart(), QStringLiteral("N-4"));
        ScriptedDialogs dialogs;
        QTest::keyClick(keys, Qt::Key_Return);
        dialogs.verify();
        auto* spareList = qobject_cast<mdiSpareList*>(list);
        EXPECT_TRUE(spareList->fraOtherInfo->isVisibleTo(spareList));
    }
}

// Another program deletes the equipment, then the whole SPIR, while the part's numbers are typed into the
// frame "Add spare part to equipment": OK stores no line, SPIR line or supplier record and takes no item
// number, and ends with the error of reading the equipment. The frame stays open with its texts.
TEST_F(SpareListSelection, AddToAnEquipmentAnotherProgramDeletedStoresNothing)
{
    // A catalogue record complete enough to be copied for the SPIR, and the counter of records past those
    // stored.
    run("UPDATE SpareSuppl SET SupplOrderNumbClean = 'G3', SupplSpareID = '3', SupplDelivTime = 2, LeadTime = 14, "
        "LeadTimeType = 'Weeks', SupplDate = '2024-01-02' WHERE SpareSupplID = 13");
    run("UPDATE Rec_Config_ID SET SupplId = 100");
    findAll();
    clickRow(QStringLiteral("G-3"));
    click(list->cmdOK);
    auto* spareList = qobject_cast<mdiSpareList*>(list);
    ASSERT_TRUE(spareList->fraOtherInfo->isVisibleTo(spareList));
    ASSERT_EQ(QApplication::focusWidget(), spareList->txtSPPartPerUnit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    click(spareList->txtSPPosNo);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));

    db::Database& database = *cdata().dbCurrent;
    const auto stored = [&] {
        return (Rows(database, QStringLiteral("SELECT * FROM SPARESPIREQUIP")) +
                Rows(database, QStringLiteral("SELECT * FROM SpirSpare")) +
                Rows(database, QStringLiteral("SELECT * FROM SpareSuppl")) +
                Rows(database, QStringLiteral("SELECT * FROM Rec_Config_ID")))
            .join(QLatin1Char('\n'));
    };
    const QStringList deletes[] = {
        {QStringLiteral("DELETE FROM SPARESPIREQUIP WHERE SPIREQUIPID IN (10, 12)"),
         QStringLiteral("DELETE FROM SerialSpirEquip WHERE SpirEquipID IN (10, 12)"),
         QStringLiteral("DELETE FROM SPIREQUIP WHERE SPIREQUIPID IN (10, 12)")},
        {QStringLiteral("DELETE FROM SpirSpare WHERE SPIRID = 1"), QStringLiteral("DELETE FROM HistSpir WHERE SPIRID = 1"),
         QStringLiteral("DELETE FROM SPIR WHERE SPIRID = 1")},
    };
    for (const QStringList& statements : deletes) {
        SCOPED_TRACE(statements.last().toStdString());
        RunAsAnotherProgram(database, statements);
        const QString before = stored();
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Error 3021 in cmdAddToEquip_Click(): No current record."), ui::vbCritical,
                             ui::vbOK);
        click(spareList->cmdAddToEquip);
        dialogs.verify();
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(spareList->fraOtherInfo->isVisibleTo(spareList));
        EXPECT_EQ(spareList->txtSPPartPerUnit->Text(), QStringLiteral("3"));
        EXPECT_EQ(spareList->txtSPPosNo->Text(), QStringLiteral("5"));
    }
}

} // namespace
} // namespace quorvel::test
