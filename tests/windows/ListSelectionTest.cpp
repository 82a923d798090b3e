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
#include "support/ModalBoxes.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "windows/ProgramWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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
    // A click into a box, Ctrl+A and the text typed over what it held.
    void retype(QWidget* box, const QString& text) const
    {
        click(box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(main->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Another program's window takes the front, then the program's main window again. The window system tells the
    // program that it is no longer the active application and then that it is again, which the offscreen platform,
    // where every window is the program's own, does not: the test says it as the window system's events do. The
    // same comes when a message box closes on a desktop.
    void switchToAnotherWindowAndBack() const
    {
        QMdiSubWindow* const front = main->mdiArea()->activeSubWindow();
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &deactivate);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QEvent activate(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &activate);
        QApplication::processEvents();
        // The window the user left is in front again.
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), front);
    }
    // Add, the new part's fields typed, OK.
    void addNewPart(const char* partNumber) const
    {
        click(list->cmdNew);
        mdiSparePart* editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        const std::pair<QWidget*, const char*> typed[] = {{editor->txtSPEquipManuPartNo, partNumber},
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
    }
    // Edit (or Copy) on the chosen row, its part number and the other fields typed over, OK.
    void saveInEditor(QPushButton* command, const std::vector<std::pair<const char*, QString>>& typed) const
    {
        click(command);
        mdiSparePart* editor = LoadedSparePartEditor();
        ASSERT_TRUE(editor);
        for (const auto& [name, text] : typed)
            retype(editor->findChild<QWidget*>(QString::fromLatin1(name)), text);
        click(editor->cmdOK);
        QApplication::processEvents();
        ASSERT_FALSE(LoadedSparePartEditor());
    }
    // The row commands all disabled and no row chosen.
    void expectNoRowChosen(const char* after) const
    {
        SCOPED_TRACE(after);
        EXPECT_EQ(selectedPart(), QString());
        for (QPushButton* button : {list->cmdEdit, list->cmdCopy, list->cmdDelete, list->cmdOK})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    // What the editor's check asks of the catalogue records: a delivery time and a unit; the new records take
    // numbers past those stored.
    static void editableRecords()
    {
        run("UPDATE SpareSuppl SET SupplDelivTime = 2 WHERE SupplSpirID = 0");
        run("UPDATE SparePart SET Measure = 'SET'");
        run("UPDATE DEFAULTS SET UnitOfMeasure = 'SET'");
        run("UPDATE Rec_Config_ID SET SparePartID = 100, SupplId = 100");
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
    editableRecords();
    const auto addNewPart = [&] {
        this->addNewPart("N-9");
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
        const auto noRowChosen = [&](const char* after) { expectNoRowChosen(after); };
        noRowChosen("the refill");
        clickEmptyArea();
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("a click into the empty area");
        QTest::sendKeyEvent(QTest::Press, keys, Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, keys, Qt::Key_Alt, QString(), {});
        QTest::keyClick(keys, Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), list->SpareListView);
        noRowChosen("Alt alone, Escape");
        switchToAnotherWindowAndBack();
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

// Edit on a row and OK: the list comes back with the edited row chosen, also where the save moved it in the order,
// with its commands enabled. After that only the user chooses: a row clicked stays chosen over a switch of
// windows, and Copy with OK, or Add with OK, fill the list again with no row chosen, so "Add to equip" adds nothing.
TEST_F(SpareListSelection, TheEditedRowIsChosenAgainOnlyWhenItsEditorReturns)
{
    editableRecords();
    run("UPDATE SparePart SET Manufact = NULL, ManufactOrderNo = NULL WHERE SparePartID = 3");
    findAll();
    clickRow(QStringLiteral("C-1"));
    saveInEditor(list->cmdEdit, {{"txtSPEquipManuPartNo", QStringLiteral("Z-1")}});
    ASSERT_EQ(list->SpareListView->Item(3).Text(), QStringLiteral("Z-1"));
    EXPECT_EQ(selectedPart(), QStringLiteral("Z-1"));
    for (QPushButton* button : {list->cmdEdit, list->cmdCopy, list->cmdDelete, list->cmdOK})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    clickRow(QStringLiteral("G-3"));
    switchToAnotherWindowAndBack();
    EXPECT_EQ(selectedPart(), QStringLiteral("G-3"));

    const int lines = count("SELECT COUNT(*) FROM SPARESPIREQUIP");
    clickRow(QStringLiteral("G-3"));
    saveInEditor(list->cmdCopy,
                 {{"txtSPEquipManuPartNo", QStringLiteral("K-7")}, {"txtSPUnitPrice", QStringLiteral("5")}});
    ASSERT_EQ(list->SpareListView->Count(), 4);
    expectNoRowChosen("Copy, OK");
    switchToAnotherWindowAndBack();
    expectNoRowChosen("Copy, OK, another program's window and back");
    click(list->cmdOK);
    EXPECT_FALSE(qobject_cast<mdiSpareList*>(list)->fraOtherInfo->isVisibleTo(list));

    addNewPart("N-9");
    ASSERT_EQ(list->SpareListView->Count(), 5);
    expectNoRowChosen("Add, OK");
    switchToAnotherWindowAndBack();
    expectNoRowChosen("Add, OK, another program's window and back");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SPARESPIREQUIP"), lines);
}

// Activation shows at most one message for what the user did, answered once, with the real boxes whose answer
// gives the program's window the front again: none after an Edit's OK and a Find that lists fewer rows, then a
// switch of windows; one, once, when the edited row is no longer listed when its editor returns. The list stays
// as refilled.
TEST_F(SpareListSelection, ActivationShowsAtMostOneMessage)
{
    editableRecords();
    const QString noneFound = QStringLiteral("No spare parts found");
    const struct {
        const char* name;
        const char* description; // searched for with the part number's "*"
        const char* edited;
        QString typedDescription;
        const char* partNumberFound; // then searched for alone; nullptr: no Find
        QStringList boxes;
        int rows;
    } cases[] = {
        {"Edit, OK, a Find of one row", "", "G-3", {}, "C-1", {}, 1},
        {"Edit, OK, a Find of none", "", "G-3", {}, "X", {noneFound}, 0},
        {"the edited row no longer listed",
         "Gasket",
         "G-3",
         QStringLiteral("Washer"),
         nullptr,
         {QStringLiteral("Error 35600 Form_Activate(): Index out of bounds")},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        findAll();
        if (*c.description) {
            retype(list->txtDescription, QString::fromLatin1(c.description));
            click(list->cmdFind);
        }
        clickRow(QString::fromLatin1(c.edited));
        ModalBoxes boxes;
        for (const QString& box : c.boxes)
            boxes.expect(box, ui::vbOK);
        std::vector<std::pair<const char*, QString>> typed;
        if (!c.typedDescription.isEmpty())
            typed.emplace_back("txtSPDescription", c.typedDescription);
        saveInEditor(list->cmdEdit, typed);
        if (c.partNumberFound) {
            EXPECT_EQ(selectedPart(), QString::fromLatin1(c.edited));
            retype(list->txtPartnumber, QString::fromLatin1(c.partNumberFound));
            click(list->cmdFind);
        }
        EXPECT_TRUE(boxes.allAnswered());
        switchToAnotherWindowAndBack();
        QTest::qWait(100);
        EXPECT_EQ(boxes.shown(), c.boxes);
        EXPECT_EQ(list->SpareListView->Count(), c.rows);
        expectNoRowChosen("the switches of windows");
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
