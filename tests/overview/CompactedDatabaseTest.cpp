// The windows that stay open while the user compacts the open database (Tools > Compact and repair
// database) go on with the compacted file.
#include "overview/OverviewFixture.h"

#include "app/MdiChild.h"
#include "app/mdiMainForm.h"
#include "overview/OverviewRegistration.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "reports/mdiSearch.h"
#include "support/Queries.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

namespace quorvel::test {
namespace {

class CompactedDatabaseTest : public OverviewFixture {
protected:
    void SetUp() override
    {
        OverviewFixture::SetUp();
        delete overview;
        main.resize(1280, 900);
        main.show();
        RegisterOverview(main);
        overview = new mdiOverview;
        ShowMdiChild(overview);
        tree = overview->SpirTreeView();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    void clickAt(QWidget* widget, QPoint point, bool twice = false)
    {
        if (twice)
            QTest::mouseDClick(main.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&main, point));
        else
            QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&main, point));
    }
    void clickExpandSign(const QString& key)
    {
        QTreeWidgetItem* item = tree->Node(key).item();
        tree->scrollToItem(item);
        const QRect row = tree->visualItemRect(item);
        clickAt(tree->viewport(), QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    }
    void clickMenuItem(const QString& menu, const QString& item)
    {
        QMenuBar* bar = main.menuBar();
        QMenu* popup = main.menu(menu);
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(&main, bar->actionGeometry(popup->menuAction()).center()));
        ASSERT_EQ(QApplication::activePopupWidget(), popup);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                          popup->actionGeometry(main.menuItem(item)).center());
    }
    // Tools > Compact and repair database on the open database.
    void compactTheOpenDatabase()
    {
        ScriptedFileDialog files;
        files.choose(cdata().strDbName);
        clickMenuItem("mnuTools", "mnuToolsCompactdatabase");
    }

    mdiMainForm main;
};

// Opening a SPIR by its expand sign, F5, and a double click on a hit of the Find window opened before:
// each shows what the database holds, and no box comes.
TEST_F(CompactedDatabaseTest, TheOverviewAndTheFindWindowGoOnWithTheCompactedDatabase)
{
    mdiSearch::open();
    QPointer<mdiSearch> search = qobject_cast<mdiSearch*>(ui::findForm(QStringLiteral("mdiSearch")));
    ASSERT_TRUE(search);
    search->optSpir->setChecked(true);
    search->txtSPIRDescr->setText(QStringLiteral("Empty"));
    search->cmdFind_Click();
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
    ui::activateForm(search);
    const QPoint middle(ui::twipsToPixels(grid->ColPos(1) + grid->ColWidth(1) / 2) - grid->viewport()->x(),
                        ui::twipsToPixels(grid->RowPos(1) + grid->RowHeight(1) / 2) - grid->viewport()->y());
    clickAt(grid->viewport(), middle, true);
    EXPECT_EQ(tree->SelectedItem().Key(), QStringLiteral("S2"));
    EXPECT_EQ(overview->fraSpir->txtSupplierRef->Text(), QStringLiteral("R2"));
    dialogs.verify();
    delete search;
}

} // namespace
} // namespace quorvel::test
