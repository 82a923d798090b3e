/*
 * Two forms are driven here by calling their handlers directly, against the database that the
 * fixture opens and cdata() reaches. The first test stores a column set, loads it into the set
 * dialog, ticks everything and reads the table back. The second ticks a SPIR in the multiple
 * advisor mode and follows the export to the project properties form, which it finds by name in
 * the forms registry.
 */
#include "workbooks/ExportSpSetsStore.h"
#include "workbooks/frmExportSpKeuze.h"
#include "workbooks/frmExportSpirs.h"

#include "platform/ui/FormsRegistry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"
#include "workbooks/SpInfoFixture.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace quorvel::test {
namespace {

class AdvisorSelectionTest : public SpInfoFixture {
protected:
    // Runs even when an ASSERT ends the test body early, so the project properties form opened by
    // an export is not left for a later test to find.
    void TearDown() override { ui::UnloadForms(QStringLiteral("mdi")); }
};

TEST_F(AdvisorSelectionTest, TheAdvisorsSetDialogHasABoxForEachFlag)
{
    // The UPDATE below has no WHERE and would change nothing in an empty table, so a row has to
    // exist first.
    if (value("SELECT COUNT(*) FROM DEFAULTS").toInt() == 0)
        exec("INSERT INTO DEFAULTS (Currency) VALUES ('EUR')");
    exec("UPDATE DEFAULTS SET UserDefLabel1 = 'Colour', UserDefLabel2 = 'Grade'");
    const qint32 id = StoreColumnSet(*cdata().dbCurrent, *cdata().wspCurrent, -1, QStringLiteral("Advice"),
                                     {{QStringLiteral("AdvCom"), true}, {QStringLiteral("Userdef2"), true}});
    frmExportSpKeuze dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Detail for set"));
    EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 33);
    EXPECT_EQ(dialog.chkTypeIndicator->text(), QStringLiteral("Spare part indicator (modifiable)"));
    // The id must be set before Form_Load, which is called by hand because the dialog is never
    // shown.
    dialog.nID = id;
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Advice"));
    EXPECT_TRUE(dialog.chkAdvCom->isChecked());
    EXPECT_TRUE(dialog.chkUserdef2->isChecked());
    EXPECT_FALSE(dialog.chkAdvInit->isChecked());
    EXPECT_EQ(dialog.chkUserDef1->text(), QStringLiteral("Colour (modifiable)"));
    EXPECT_EQ(dialog.chkUserdef2->text(), QStringLiteral("Grade (modifiable)"));

    // Every flag goes to the table, the advisor's too.
    dialog.cmdSelectAll_Click();
    dialog.cmdOK_Click();
    db::Recordset rs = cdata().dbCurrent->openRecordset(QStringLiteral("SELECT * FROM ExportSpSets WHERE SET_ID = ?"),
                                                        {id});
    // Going by the table's own columns means that a new flag column the dialog does not save fails
    // here: NULL reads as 0, not -1.
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldName(i);
        if (name != QLatin1String("SET_ID") && name != QLatin1String("Name")) {
            EXPECT_EQ(rs.field(i).toInt(), -1) << name.toStdString();
        }
    }
}

TEST_F(AdvisorSelectionTest, TheMultipleAdvisorModeHandsTheTickedSpirsToTheExportDialog)
{
    auto* window = new frmExportSpirs;
    window->setSpirCollection(cdata().dbCurrent->openRecordset(
        QStringLiteral("SELECT SPIRID, PURCHASEORDER, SUPPLREF, SPIRDESCRIP FROM SPIR ORDER BY PURCHASEORDER")));
    window->strTAG = QStringLiteral("ExportMultipleAdvisorSpirs");
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Export multiple SPIRs"));
    ASSERT_GE(window->lstSpirs->Count(), 2);
    window->lstSpirs->Item(2).setChecked(true);
    window->cmdExport_Click();
    // Lets queued events run before the window is checked as hidden and the next form is looked
    // up.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    QWidget* dialog = ui::findForm(QStringLiteral("mdiProjectProperties"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export multiple SPIRS"));
    EXPECT_EQ(dialog->findChild<ui::TextBox*>(QStringLiteral("txtSpirDescription"))->text(),
              QStringLiteral("Multiple Spirs"));
    // The export hides the window but does not destroy it, so the test frees it.
    delete window;
}

} // namespace
} // namespace quorvel::test
