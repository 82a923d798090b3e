// The order requisition and the stock proposal as the user works them: the SPIR clicked in the
// overview, the Reports command chosen with the mouse, a text typed into the window and OK clicked.
#include "advice/mdiStockProposal.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/DocumentRecorder.h"
#include "support/HeldWriteLock.h"
#include "support/MainWindowClicks.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "windows/ProgramWindows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace quorvel::test {
namespace {

// The program's SPIR 1 and a second SPIR 2 with a stored form row.
class StockProposalWindow : public ProgramWindows {
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        run("INSERT INTO SPIR (SPIRID, ProjectCode, EquipmSuppl, SupplRef, SPIRDescrip, PurchaseOrder) VALUES "
            "(2, '####', 1, 'R2', 'Fans', 'PO-2')");
        run("INSERT INTO StockProposFrm (SPIRID, DateRequired, Buyer) VALUES (2, 'May', 1)");
    }

    // A click on the SPIR's node in the overview, then the Reports command, which this edition hides.
    mdiStockProposal* openFor(const QString& spirKey, const char* command)
    {
        const QString item = QString::fromLatin1(command);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, NodeTextPoint(overview()->SpirTreeView(), spirKey));
        main->setMenuVisible(item, true);
        ClickMenuItem(*main, QStringLiteral("mnuReportS"), item);
        return qobject_cast<mdiStockProposal*>(ui::findForm(QStringLiteral("mdiStockProposal")));
    }

    DocumentRecorder documents;
    PrintRecorder printer;
};

// Another program deletes the SPIR while the window is open and commits the delete while OK waits for
// the write lock: OK stores no form row for the SPIR, neither a new one nor a change of the one it
// had, prints nothing, and says that the update failed. The window stays open with what was typed.
TEST_F(StockProposalWindow, OKStoresNoFormRowForASpirAnotherProgramDeleted)
{
    const struct {
        qint32 spir;
        const char* command;
        const char* listed;
    } cases[] = {
        {1, "mnuReportsSimpleProposal", "PO-12345 - Pump skid"}, // no form row: none is made
        {2, "mnuReportsStockProposal", "PO-2 - Fans"},           // a form row: it is not changed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QStringList before = Rows(*cdata().dbCurrent, QStringLiteral("SELECT * FROM StockProposFrm"));
        mdiStockProposal* window = openFor(QStringLiteral("S%1").arg(c.spir), c.command);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->cmbSPIR->Text(), QString::fromLatin1(c.listed));
        ASSERT_FALSE(window->chkPreview->isChecked());
        ClickMiddle(window->txtDateReq);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SP-1"));

        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("An error ocurred in module mdiStockProposal while updating the "
                                            "database, please try again"),
                             ui::vbOKOnly | ui::vbInformation, ui::vbOK);
        {
            CommitWhileWaited anotherProgram(cdata().dbCurrent->path(), SpirDeletion(c.spir));
            ClickMiddle(window->cmdOK);
            EXPECT_TRUE(anotherProgram.committed());
        }
        dialogs.verify();
        EXPECT_EQ(Rows(*cdata().dbCurrent, QStringLiteral("SELECT * FROM StockProposFrm")), before);
        EXPECT_EQ(cdata().dbCurrent->transactionLevel(), 0);
        EXPECT_TRUE(printer.jobs().isEmpty());
        EXPECT_TRUE(documents.files().isEmpty());
        ASSERT_TRUE(ui::IsFormLoaded(QStringLiteral("mdiStockProposal")));
        EXPECT_EQ(window->txtDateReq->Text(), QStringLiteral("SP-1"));

        ui::UnloadForm(window);
        QApplication::processEvents();
    }
}

} // namespace
} // namespace quorvel::test
