/*
 * Tests the menu commands that run data imports, from the file dialog through the import to the
 * closing message. A test scripts the chosen file and the message boxes it expects, calls the
 * command, then checks the outcome, such as stored records, the progress window and the mouse
 * pointer. The fixture holds the session and the scripted dialogs, and a script must be in place
 * before the command is called.
 */
#include "CatalogueFixture.h"

#include "app/CApplication.h"
#include "app/ImportLog.h"
#include "app/frmProgress.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/WaitCursor.h"
#include "support/DocumentRecorder.h"
#include "support/FakeOverview.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestSession.h"
#include "app/ImportRun.h"
#include "workbooks/ImportCommands.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

class ImportCommandsTest : public ::testing::Test {
protected:
    test::TestSession session;
    test::ScriptedDialogs dialogs;
    test::ScriptedFileDialog files;

    // The form registry outlives a test, so a progress window left open would be found by the next
    // one. The body runs before the members are destroyed, while the session still exists.
    ~ImportCommandsTest() override { ui::UnloadForm(QStringLiteral("frmProgress")); }

    int supplierRecords() { return test::CountRows(*cdata().dbCurrent, QStringLiteral("SpareSuppl")); }
};

// An import that fails after showing its progress window.
bool failingImport(const QString&)
{
    ui::formInstance<frmProgress>(QStringLiteral("frmProgress"), [] { return new frmProgress; })->show();
    return false;
}

} // namespace

TEST_F(ImportCommandsTest, SpareParts_CancelledDialogDoesNothing)
{
    files.cancel();
    mnuDataImportSpareparts_Click();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Select import sparepart file"));
    EXPECT_FALSE(files.requests[0].save);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(ImportCommandsTest, SpareParts_CompletedImportClosesTheProgressWindowAndSaysSo)
{
    const QString path =
        test::WriteCatalogue(session.filePath(QStringLiteral("parts list.xlsx")), {test::GoodRow("P1")});
    files.choose(path);
    dialogs.expectMsgBox(QStringLiteral("Import completed"), ui::vbInformation, ui::vbOK);
    mnuDataImportSpareparts_Click();
    EXPECT_EQ(supplierRecords(), 1);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmProgress")));
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(ImportCommandsTest, SpareParts_FailedImportAddsNoMessage)
{
    // The row is the same good one as in the completed import; the third argument alone makes the
    // file count as corrupt, so nothing may be stored.
    const QString path = test::WriteCatalogue(session.filePath(QStringLiteral("bad.xlsx")), {test::GoodRow("P1")},
                                              QStringLiteral("Materials"));
    files.choose(path);
    dialogs.expectMsgBox(QStringLiteral("The import file is corrupt."), ui::vbExclamation, ui::vbOK);
    mnuDataImportSpareparts_Click();
    EXPECT_EQ(supplierRecords(), 0);
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmProgress")));
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(ImportCommandsTest, RefreshingCommandReportsFailureAndRefreshesTheOverview)
{
    test::FakeOverview overview;
    // The test does not create this file, which is fine because failingImport ignores its path.
    files.choose(session.filePath(QStringLiteral("info.xlsx")));
    dialogs.expectMsgBox(QStringLiteral("Import failed"), ui::vbInformation, ui::vbOK);
    RunDataImportCommand(failingImport);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Set location for import file"));
    // A failed import must refresh too, with the requery before the tree.
    EXPECT_EQ(overview.calls, (QStringList{"Requery", "RefreshTree"}));
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmProgress")));
    EXPECT_EQ(ui::mousePointer(), ui::MousePointer::Default);
}

TEST_F(ImportCommandsTest, ViewImportLog_OpensTheLastLogOrSaysThereIsNone)
{
    test::DocumentRecorder desktop;
    dialogs.expectMsgBox(QStringLiteral("Last logfile not available"), ui::vbInformation, ui::vbOK);
    mnuDataImportLog_Click();
    EXPECT_TRUE(desktop.files().isEmpty());

    // The blank in the name checks that the path reaches the desktop whole.
    const QString logPath = session.filePath(QStringLiteral("my parts.xlsx.log"));
    RecordLastImportLog(logPath);
    mnuDataImportLog_Click();
    EXPECT_EQ(desktop.files(), QStringList{logPath});
}
