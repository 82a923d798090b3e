/*
 * Tests the table menus of the main window: the fixture builds a main window over its own
 * installation, and the tests trigger menu commands as a user would. The windows a command opens
 * are looked up in the forms registry by name or counted by caption, as the commands return
 * nothing to hold on to. Message boxes are met by a ScriptedDialogs object, which has to be told
 * of a box before the click or call that raises it. Results are read back from three places: the
 * database rows, the loaded forms and the state of the menu items.
 */
#include "WindowFixture.h"
#include "app/mdiMainForm.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "support/ScriptedDialogs.h"
#include "tables/TablesRegistration.h"
#include "tables/mdiConfigCompany.h"
#include "tables/mdiConfigTable.h"
#include "tables/mdiDefault.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>

using namespace quorvel;
using quorvel::test::ScriptedDialogs;

namespace {

class TablesMenuTest : public test::TablesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the main window is built and torn down after it is
        // gone, so the window never outlives what the fixture provides.
        TablesTest::SetUp();
        main = std::make_unique<mdiMainForm>();
        RegisterTables(*main);
        main->show();
        sys::SaveSetting(QStringLiteral("Database supplier V600"), QStringLiteral("location"), installation.path());
    }
    void TearDown() override
    {
        // Child windows are unloaded and the events this posts are run while the main window still
        // exists; destroying the main window first would leave them to close without it.
        ui::UnloadForms(QStringLiteral("mdi"), {QStringLiteral("mdiMainForm")});
        QCoreApplication::processEvents();
        main.reset();
        TablesTest::TearDown();
    }
    // Runs pending events first, so that a window opened or closed by a posted event is seen in
    // its final state. The result is null both when no form of that exact name is loaded and when
    // it has another type, which lets the tests use null as proof that a window has closed.
    template <class Form>
    Form* form(const char* name)
    {
        QCoreApplication::processEvents();
        return qobject_cast<Form*>(ui::findForm(QString::fromLatin1(name), Qt::CaseSensitive));
    }
    int editorsCaptioned(const QString& caption)
    {
        int n = 0;
        // Each comparison adds 0 or 1, so a table opened twice under one caption would give 2.
        for (QWidget* w : ui::loadedForms())
            n += w->windowTitle() == caption;
        return n;
    }
    // Chooses a menu command, as the menu configuration of a full user shows them all.
    void choose(const char* item)
    {
        // Qt ignores trigger() on an action that was explicitly disabled, so the item is enabled
        // first; otherwise the command would silently not run.
        main->setMenuVisible(QString::fromLatin1(item), true);
        main->setMenuEnabled(QString::fromLatin1(item), true);
        main->menuItem(QString::fromLatin1(item))->trigger();
    }
    std::unique_ptr<mdiMainForm> main;
};

} // namespace

// Walks through one chain in which each step opens the next: no company leads to the company
// window, closing that leads to the defaults window, and saving the defaults sets the menus. A
// failure early on therefore makes the later checks meaningless, hence the ASSERTs on the windows.
TEST_F(TablesMenuTest, FirstStartGoesThroughTheCompanyAndTheDefaultsToTheOverviewCommand)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("No company information found, please add your default company"),
                             ui::vbInformation, ui::vbOK);
        main->InitStartUpForm();
    }
    auto* company = form<mdiConfigCompany>("mdiConfigCompany");
    ASSERT_TRUE(company);
    EXPECT_EQ(company->windowTitle(), QStringLiteral("Operating Company Details"));
    EXPECT_EQ(company->editMode(), 1);
    EXPECT_TRUE(company->txtName->isEnabled());

    company->txtName->setText(QStringLiteral("Own Company"));
    company->txtAddress1->setText(QStringLiteral("Street 1"));
    company->txtCountry->setText(QStringLiteral("Netherlands"));
    company->txtPhone->setText(QStringLiteral("0101234"));
    company->txtFocalPoint->setText(QStringLiteral("J. Smith"));
    company->txtEmail->setText(QStringLiteral("js@own.nl"));
    company->cmdOK->click();
    // The first click stores the row but keeps the window open; the same button closes it on the
    // second click, and only then comes the request for defaults.
    ASSERT_EQ(count(QStringLiteral("COMPANY")), 1);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("Please fill in the correct values in the default form"), ui::vbInformation,
                             ui::vbOK);
        company->cmdOK->click(); // Close
    }
    EXPECT_FALSE(form<mdiConfigCompany>("mdiConfigCompany"));
    EXPECT_TRUE(main->isMenuEnabled(QStringLiteral("mnuDefaultValues")));

    auto* defaults = form<mdiDefault>("mdiDefault");
    ASSERT_TRUE(defaults);
    defaults->cmbSupplier->setText(QStringLiteral("Own Company"));
    // Naming the supplier fills in its contact: this is the focal point typed into the company
    // window above, not a value entered here.
    EXPECT_EQ(defaults->txtFPName->Text(), QStringLiteral("J. Smith"));
    defaults->cmbCurrency->setText(QStringLiteral("USD"));
    defaults->cmdOK->click();

    EXPECT_EQ(count(QStringLiteral("DEFAULTS")), 1);
    EXPECT_FALSE(form<mdiDefault>("mdiDefault"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvel"));
    for (const char* hidden : {"mnuReportS", "mnuExtern", "mnuSystab", "mnuSearch", "mnuSPIR", "mnuSparePartAdvice"})
        EXPECT_FALSE(main->isMenuVisible(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(main->isMenuVisible(QStringLiteral("mnuSpirOverview")));
    EXPECT_TRUE(main->isMenuEnabled(QStringLiteral("mnuSpirOverview")));
}

// Unlike the first start, another window is open when the defaults are saved, and the menus must
// then stay as they were.
TEST_F(TablesMenuTest, SavingDefaultsWhileAnotherWindowIsOpenLeavesTheMenus)
{
    addCompany(QStringLiteral("Acme"), QStringLiteral("J. Smith"));
    choose("mnuSuppManuf");
    choose("mnuDefaultValues");
    auto* defaults = form<mdiDefault>("mdiDefault");
    ASSERT_TRUE(defaults);
    defaults->cmbSupplier->setText(QStringLiteral("Acme"));
    defaults->cmbCurrency->setText(QStringLiteral("USD"));
    // The state is noted just before the save, so the test demands no change rather than a
    // particular visibility.
    const bool systab = main->isMenuVisible(QStringLiteral("mnuSystab"));
    defaults->cmdOK->click();
    EXPECT_EQ(count(QStringLiteral("DEFAULTS")), 1);
    EXPECT_FALSE(form<mdiDefault>("mdiDefault"));
    EXPECT_EQ(main->isMenuVisible(QStringLiteral("mnuSystab")), systab);
}

TEST_F(TablesMenuTest, EachCodeTableOpensOnceAndTwoTablesCanBeOpenTogether)
{
    // Five commands name three different tables; the repeated ones must not add a window, so three
    // subwindows remain.
    for (const char* item : {"mnuCurrencies", "mnuCurrencies", "mnuUnitsofMeasure", "mnuClassif", "mnuClassif"})
        choose(item);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorsCaptioned(QStringLiteral("Currency")), 1);
    EXPECT_EQ(editorsCaptioned(QStringLiteral("Units of Measure")), 1);
    EXPECT_EQ(editorsCaptioned(QStringLiteral("Eqpt Classification")), 1);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 3);

    choose("mnuSuppManuf");
    choose("mnuSuppManuf");
    // Two more commands for the same window add just one: 3 + 1 = 4.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 4);
}

TEST_F(TablesMenuTest, ManufacturerListOpensTheUpkeepListAndRefusesWhileTheWindowIsOpenInAnotherMode)
{
    choose("mnuAbbrevTable");
    QWidget* list = ui::findForm(QStringLiteral("frmAbbrevSupplName"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("Abbreviated Manufacturer Names - [")));
    // No message box is scripted for this second call, as asking for the same list again is not
    // refused. Only the other command below, made while this list is open, is turned down.
    choose("mnuAbbrevTable"); // the open list comes forward
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("This screen cannot be opened while '") + list->windowTitle() +
                                 QStringLiteral("' is still open."),
                             ui::vbInformation, ui::vbOK);
        choose("mnuObjectTable");
    }
    // TearDown asks for the "mdi" forms, and this one is named "frm...", so the test unloads it
    // itself.
    ui::UnloadForm(list);
}
