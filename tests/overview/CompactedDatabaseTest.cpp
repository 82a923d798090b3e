// The windows that stay open while the user compacts the open database (Tools > Compact and repair
// database) go on with the compacted file.
#include "support/MainWindowClicks.h"
#include "overview/OverviewFixture.h"

#include "overview/OverviewRegistration.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "reports/mdiSearch.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quorvel::test {
namespace {

class CompactedDatabaseTest : public OverviewFixture {
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        delete overview;
        RegisterOverview(main);
        overview = new mdiOverview;
        tree = overview->SpirTreeView();
        ASSERT_TRUE(ShowInMainWindow(main, overview));
    }
    // Tools > Compact and repair database on the open database.
    void compactTheOpenDatabase()
    {
        ScriptedFileDialog files;
        files.choose(cdata().strDbName);
        ClickMenuItem(main, "mnuTools", "mnuToolsCompactdatabase");
    }
    void clickExpandSign(const QString& key)
    {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, ExpandSignPoint(tree, key));
    }

    mdiMainForm main;
};

// Opening a SPIR by its expand sign, F5, and a double click on a hit of the Find window opened before:
// each shows what the database holds, and no box comes.
TEST_F(CompactedDatabaseTest, TheOverviewAndTheFindWindowGoOnWithTheCompactedDatabase)
{
    // Supplier > Find; the kind SPIR, a description typed, Find.
    ClickMenuItem(main, "mnuOptions", "mnuSearch");
    QPointer<mdiSearch> search = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
    ASSERT_TRUE(search);
    ClickMiddle(search->optSpir);
    ClickMiddle(search->txtSPIRDescr);
    ASSERT_EQ(QApplication::focusWidget(), search->txtSPIRDescr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Empty"));
    ClickMiddle(search->cmdFind);
    ASSERT_EQ(search->grdResult->Rows(), 2);

    ScriptedDialogs dialogs; // any box fails the test
    compactTheOpenDatabase();
    ASSERT_TRUE(cdata().dbCurrent->isOpen());

    clickExpandSign("S1");
    EXPECT_EQ(childKeys("S1"), QStringList({"E11", "E10"}));
    QTest::keyClick(main.windowHandle(), Qt::Key_F5);
    clickExpandSign("S1");
    EXPECT_EQ(childKeys("S1"), QStringList({"E11", "E10"}));

    ui::FlexGrid* grid = search->grdResult;
    ClickTitleBar(main, search);
    const QPoint middle(ui::twipsToPixels(grid->ColPos(1) + grid->ColWidth(1) / 2) - grid->viewport()->x(),
                        ui::twipsToPixels(grid->RowPos(1) + grid->RowHeight(1) / 2) - grid->viewport()->y());
    ClickAt(grid->viewport(), middle, true);
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("S2"));
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), QStringLiteral("R2"));
    dialogs.verify();
    delete search;
}

} // namespace
} // namespace quorvel::test
