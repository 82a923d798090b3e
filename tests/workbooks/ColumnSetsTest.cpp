/*
 * Takes the stored column sets for the spare parts export through storage, the list window and the
 * detail dialog, against the fixture's database. Some tests call the handlers directly, others
 * click as a user would. Message boxes and the file dialog are scripted, and the script has to be
 * in place before the click that opens them. A choice in the list is taken when the grid loses the
 * focus, is used up by one export, and is -1 when there is none.
 */
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/WorkbooksRegistration.h"
#include "workbooks/frmExportSpKeuze_Supplier.h"
#include "workbooks/frmExportSpKeuzes.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "support/FakeOverview.h"
#include "support/MainWindowClicks.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/WholeControls.h"
#include "workbooks/SpInfoFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quorvel::test {
namespace {

// Runs the action on the next modal window once it shows.
void onNextModal(std::function<void(QWidget*)> action, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, [action = std::move(action), tries]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else if (tries > 0)
            onNextModal(std::move(action), tries - 1);
    });
}

class ColumnSetsTest : public SpInfoFixture {
protected:
    // The id -1 asks for a new set, and the id it was given comes back. Passing that id later
    // changes the same set.
    qint32 storeSet(const QString& name, const QList<QPair<QString, bool>>& flags)
    {
        return StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, -1, name, flags);
    }
};

TEST_F(ColumnSetsTest, StoringWritesTheBoxesAndKeepsTheOtherFlags)
{
    const qint32 id = storeSet(QStringLiteral("O'Brien's set"), {{QStringLiteral("SupplPrice"), true}});
    // AdvCom is set behind the back of StoreColumnSet. The second call does not name it, so it
    // must still be -1 afterwards.
    exec("UPDATE ExportSpSets SET AdvCom = -1");
    StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, id, QStringLiteral("Renamed"),
                   {{QStringLiteral("SupplPrice"), false}, {QStringLiteral("Measure"), true}});
    db::Recordset rs = cdata().dbCurrent->openRecordset(
        QStringLiteral("SELECT Name, SupplPrice, Measure, AdvCom FROM ExportSpSets WHERE SET_ID = ?"), {id});
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Renamed"));
    // Flags are stored as 0 for off and -1 for on, not 1.
    EXPECT_EQ(rs.field(1).toInt(), 0);
    EXPECT_EQ(rs.field(2).toInt(), -1);
    EXPECT_EQ(rs.field(3).toInt(), -1);
    EXPECT_EQ(ReadColumnSets(*cdata().dbCurrent).front().name, QStringLiteral("Renamed"));
    EXPECT_EQ(ReadColumnSets(*cdata().dbCurrent).size(), 1);
    // Flag names stand for columns of the table, so a name that is no column has to raise and not
    // change the statement.
    EXPECT_THROW(storeSet(QStringLiteral("x"), {{QStringLiteral("Measure] = 1; --"), true}}), db::Error);
}

TEST_F(ColumnSetsTest, AnEmptyListOffersNoSetToExportEditOrDelete)
{
    frmExportSpKeuzes window;
    EXPECT_FALSE(window.cmdEdit->isEnabled());
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    // Leaving the grid normally takes its current row as the chosen set. With no row there is
    // nothing to take, and OK must still ask for a set.
    window.grdSets_LostFocus();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Select a set from the list."), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    window.cmdOK_Click();
}

TEST_F(ColumnSetsTest, OkExportsTheOverviewsSpirWithTheChosenSetOnce)
{
    const qint32 id = storeSet(QStringLiteral("Prices"), {{QStringLiteral("SupplPrice"), true}});
    FakeOverview overview;
    // The tree is filled first, as the node S1 has to be there before it can be selected.
    overview.RefreshTree(true);
    overview.select(QStringLiteral("S1"));
    frmExportSpKeuzes window;
    ASSERT_EQ(window.grdSets->Rows(), 1);
    // The grid text has a blank in front of the name that is stored without one.
    EXPECT_EQ(window.grdSets->TextMatrix(0, 1), QStringLiteral(" Prices"));
    window.grdSets_LostFocus();
    EXPECT_EQ(window.chosenSet(), id);
    {
        ScriptedFileDialog files;
        // Cancelling is enough for this test: the suggested file name is recorded in the request
        // and no file is written.
        files.cancel();
        window.cmdOK_Click();
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_TRUE(files.requests[0].fileName.endsWith(QStringLiteral("SparePartInformation_AB-12_20260303140509")));
    }
    // The choice is dropped although the file dialog was cancelled, so a second OK asks for a set
    // again.
    EXPECT_EQ(window.chosenSet(), -1);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Select a set from the list."), ui::vbOKOnly | ui::vbInformation, ui::vbOK);
    window.cmdOK_Click();
}

// The window stays open when the overview closes. OK without the overview, or with no SPIR at or above the
// overview's selected node, uses a node that is not there: error 91, and nothing is exported. The set chosen
// stays, and once the overview shows a SPIR again OK exports it, as the user clicks them.
TEST_F(ColumnSetsTest, OkWithoutTheOverviewsSpirSaysSoAndExportsNothing)
{
    storeSet(QStringLiteral("Prices"), {{QStringLiteral("SupplPrice"), true}});
    // Data > Export Spare Parts Information in the main window, while the overview is loaded: the loaded
    // overview shows the menu Data.
    mdiMainForm main;
    RegisterWorkbooks(main);
    ASSERT_TRUE(ShowInMainWindow(main));
    {
        // Lives only for the menu click. At the closing brace the overview is gone while the list
        // window stays, which is the state the test needs.
        FakeOverview loaded;
        main.setMenuVisible(QStringLiteral("mnuExtern"), true);
        main.setMenuEnabled(QStringLiteral("mnuExtern"), true);
        ClickMenuItem(main, QStringLiteral("mnuExtern"), QStringLiteral("mnuDataExportSparePartInformation"));
    }
    auto* window = qobject_cast<frmExportSpKeuzes*>(ui::findForm(QStringLiteral("frmExportSpKeuzes")));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isWindow());
    // Clicks move the focus only in an active window. An assertion in a lambda leaves just the
    // lambda, so a failure here does not end the test.
    const auto activate = [&] {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    };
    activate();
    ui::FlexGrid* grid = window->grdSets;
    // Aims at the middle of the name cell in row 0. The grid measures in twips and the mouse in
    // pixels, so each coordinate is converted. The click gives the grid the focus, which the later
    // click on OK takes away again.
    ClickAt(grid->viewport(), QPoint(ui::twipsToPixels(grid->ColPos(1) + grid->ColWidth(1) / 2),
                                     ui::twipsToPixels(grid->RowPos(0) + grid->RowHeight(0) / 2)));
    // Declared before the failing clicks, so that a file dialog opened by mistake would be
    // recorded and found by the check for no requests.
    ScriptedFileDialog files;
    files.cancel();
    const auto pressOk = [&] { ClickMiddle(window->cmdOK); };
    const QString noNode = QStringLiteral("Error 91 : Object variable or With block variable not set");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(noNode, ui::vbCritical, ui::vbOK);
        pressOk();
        // Makes sure the first message was really shown before the same one is expected again,
        // this time for an overview that is there but has no node selected.
        dialogs.verify();
        FakeOverview overview; // nothing selected
        dialogs.expectMsgBox(noNode, ui::vbCritical, ui::vbOK);
        pressOk();
    }
    EXPECT_TRUE(files.requests.empty());
    // The failed attempts must not use up the choice, or the last OK would ask for a set.
    EXPECT_NE(window->chosenSet(), -1);
    // The overview again, and a click on the SPIR's node.
    FakeOverview overview;
    overview.RefreshTree(true);
    overview.show();
    // The mouse click below goes through the window handle, and the node has its place on screen
    // only after the window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    QTest::mouseClick(overview.windowHandle(), Qt::LeftButton, {}, NodeTextPoint(overview.tree, QStringLiteral("S1")));
    ASSERT_EQ(overview.tree->SelectedItem().Key(), QStringLiteral("S1"));
    // Showing and clicking the overview may have made it the active window, so the list is brought
    // back before OK is clicked.
    activate();
    pressOk();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].fileName.endsWith(QStringLiteral("SparePartInformation_AB-12_20260303140509")));
    EXPECT_EQ(window->chosenSet(), -1);
    // The window was opened by the menu and is not owned by this scope, so it has to be unloaded
    // here.
    ui::UnloadForm(window);
}

TEST_F(ColumnSetsTest, DeleteAsksAndDeletesTheCurrentRow)
{
    storeSet(QStringLiteral("Prices"), {});
    frmExportSpKeuzes window;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Prices ?"), ui::vbYesNo | ui::vbQuestion,
                             ui::vbNo);
        // No set was chosen through grdSets_LostFocus: deleting works on the current row of the
        // grid. The answer No has to leave that row in place.
        window.cmdDelete_Click();
    }
    EXPECT_EQ(window.grdSets->Rows(), 1);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("Are you sure you want to delete Prices ?"), ui::vbYesNo | ui::vbQuestion,
                         ui::vbYes);
    window.cmdDelete_Click();
    EXPECT_EQ(window.grdSets->Rows(), 0);
    EXPECT_FALSE(window.cmdDelete->isEnabled());
}

TEST_F(ColumnSetsTest, TheDialogLoadsCleansAndStoresASet)
{
    // The update does nothing on an empty table, and the insert after it covers that case, so the
    // label is there either way.
    exec("UPDATE DEFAULTS SET UserDefLabel1 = 'Colour'");
    if (value("SELECT COUNT(*) FROM DEFAULTS").toInt() == 0)
        exec("INSERT INTO DEFAULTS (UserDefLabel1) VALUES ('Colour')");
    const qint32 id = storeSet(QStringLiteral("Prices"), {{QStringLiteral("SupplPrice"), true}});
    frmExportSpKeuze_Supplier dialog;
    // The id has to be set before Form_Load, which reads the set to show from it.
    dialog.nID = id;
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Prices"));
    EXPECT_TRUE(dialog.chkSupplPrice->isChecked());
    EXPECT_FALSE(dialog.chkMeasure->isChecked());
    EXPECT_EQ(dialog.chkUserDef1->text(), QStringLiteral("Colour (modifiable)"));
    dialog.cmdSelectAll_Click();
    dialog.cmdDeselectAll_Click();
    // The item number belongs to every set: its box stays checked after everything is deselected,
    // and it is disabled so that the user cannot clear it.
    EXPECT_TRUE(dialog.chkSPIRItemNo->isChecked());
    EXPECT_FALSE(dialog.chkSPIRItemNo->isEnabled());
    EXPECT_FALSE(dialog.chkSupplPrice->isChecked());

    // A name of blanks counts as no name. OK shows the message and leaves the dialog usable, so
    // the test goes on with the same one.
    dialog.txtName->setText(QStringLiteral("   "));
    dialog.txtName_LostFocus();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Please give a name for this set"), ui::vbOKOnly | ui::vbInformation,
                             ui::vbOK);
        dialog.cmdOK_Click();
    }
    dialog.txtName->setText(QStringLiteral("Sizes; $5"));
    dialog.txtName_LostFocus();
    // Leaving the field drops the semicolon and the dollar sign and keeps the single blank between
    // the words.
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Sizes 5"));
    dialog.chkDimension->setChecked(true);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // There is no condition in the query because just one set may exist: the dialog changed the
    // stored set and added none. On is -1 and off is 0, so the string shows SupplPrice cleared by
    // the deselecting.
    EXPECT_EQ(value("SELECT Name || '/' || SPIRItemNo || '/' || dimension || '/' || SupplPrice FROM ExportSpSets"),
              QVariant(QStringLiteral("Sizes 5/-1/-1/0")));
}

TEST_F(ColumnSetsTest, AddStoresANewSetFromTheDialogAndCancelStoresNothing)
{
    frmExportSpKeuzes window;
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<frmExportSpKeuze_Supplier*>(modal);
        ASSERT_TRUE(dialog);
        // A QDialog closes on Escape by default. This one has to stay open, so that it is left
        // through its buttons.
        QTest::keyClick(dialog, Qt::Key_Escape); // no button answers Escape
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel->click();
    });
    window.cmdAdd_Click();
    EXPECT_EQ(window.grdSets->Rows(), 0);
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<frmExportSpKeuze_Supplier*>(modal);
        ASSERT_TRUE(dialog);
        dialog->txtName->setText(QStringLiteral("New"));
        dialog->chkMeasure->setChecked(true);
        dialog->cmdOK->click();
    });
    window.cmdAdd_Click();
    ASSERT_EQ(window.grdSets->Rows(), 1);
    EXPECT_EQ(value("SELECT Measure FROM ExportSpSets").toInt(), -1);
    // A new set appears in the list but is not chosen for export by that.
    EXPECT_EQ(window.chosenSet(), -1);
}

// As the program shows them, over a maximised main window, in an English and a German locale: the list
// stands over the main window's middle, its "Detail for set" over the list's, both whole.
TEST_F(ColumnSetsTest, TheListAndItsDetailDialogShowOverTheMainWindowWhole)
{
    storeSet(QStringLiteral("Prices"), {{QStringLiteral("SupplPrice"), true}});
    // The first function opens the list through the menu handler and returns it, the second gets
    // the shown window and opens the dialog over it.
    ExpectShownOverMainWindowWhole(
        [] {
            mnuDataExportSparePartInformation_Click();
            return ui::findForm(QStringLiteral("frmExportSpKeuzes"));
        },
        [](QWidget* window) {
            auto* list = qobject_cast<frmExportSpKeuzes*>(window);
            onNextModal([list](QWidget* modal) {
                auto* dialog = qobject_cast<frmExportSpKeuze_Supplier*>(modal);
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Detail for set"));
                const QPoint offset = dialog->frameGeometry().center() - list->frameGeometry().center();
                // Centres are whole pixels, so halving odd sizes can move them slightly; two
                // pixels in both directions together are allowed.
                EXPECT_LE(offset.manhattanLength(), 2);
                EXPECT_EQ(CutControls(dialog), QStringList());
                // Closing the dialog lets cmdEdit_Click return; without it the test would wait in
                // the dialog.
                dialog->cmdCancel->click();
            });
            list->cmdEdit_Click();
        });
}

} // namespace
} // namespace quorvel::test
