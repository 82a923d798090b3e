/*
 * Builds the application's main window and calls its load, menu and close handlers directly, then
 * checks menu states, geometry, stored settings and messages. A message that is due is scripted
 * with its text and answer before the call that raises it. MDIForm_Load settles the position and
 * the menu state and may set CloseForm; close() then asks its question, saves the position and
 * clears workbooks from the work folder. Tests that are not about the question set CloseForm
 * before they call close(). The settings, the locale override and the list of loaded forms outlive
 * a single window, so the tests reset what they changed.
 */
#include "MenuState.h"
#include "support/MainWindowClicks.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileDialog.h"
#include "support/TempFolder.h"

#include "app/CApplication.h"
#include "app/MainMenu.h"
#include "app/MdiChild.h"
#include "app/StartUpWindows.h"
#include "app/mdiMainForm.h"
#include "platform/runtime/Locale.h"
#include "platform/sys/Settings.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::expectMenuState;
using quorvel::test::ScriptedDialogs;
using quorvel::test::ScriptedFileDialog;

// The locale override and the start-up windows belong to the process, not to a form. Both are put
// back after each test, so a test that replaces the currency symbol cannot change the start of the
// next one.
class MainForm : public quorvel::test::TempFolderTest {
protected:
    void TearDown() override
    {
        runtime::clearLocaleOverride();
        startUpWindows() = StartUpWindows{};
    }
};

TEST_F(MainForm, BuildsTheWholeMenuTreeWithNamesCaptionsAndShortcuts)
{
    mdiMainForm form;
    // The window is compared with the same table that describes the menu, so a new table row is
    // covered without a change here. ASSERT_NE stops the test at a missing item, because the lines
    // below dereference the pointer.
    for (const MenuItemDef& def : mainMenuItems()) {
        const QAction* a = form.menuItem(QString::fromLatin1(def.name));
        ASSERT_NE(a, nullptr) << def.name;
        EXPECT_EQ(a->objectName(), QString::fromLatin1(def.name));
        // A "-" caption makes a separator only below a parent; an item with an empty parent name
        // stands on the bar and is expected to be an ordinary action.
        EXPECT_EQ(a->isSeparator(), qstrcmp(def.caption, "-") == 0 && *def.parent) << def.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(def.shortcut))) << def.name;
        // No load has run yet, so visibility follows the design column, not the column of a
        // start-up state.
        EXPECT_EQ(a->isVisible(), def.design[0] == 'V') << def.name;
    }
    // This is the caption before loading. Once MDIForm_Load has run without a database, the same
    // item reads "S&upplier", as the next test checks.
    EXPECT_EQ(form.menuItem(QStringLiteral("mnuOptions"))->text(), QStringLiteral("&Options"));
    EXPECT_EQ(form.menu(QStringLiteral("mnuTools"))->actions().first(),
              form.menuItem(QStringLiteral("mnuToolsCompactdatabase")));
    // Names are looked up without regard to case: both spellings must give the same action.
    EXPECT_EQ(form.menuItem(QStringLiteral("MNUSPIR")), form.menuItem(QStringLiteral("mnuSPIR")));
}

TEST_F(MainForm, WithoutAStoredLocationTheWindowStaysWithoutADatabase)
{
    ScriptedDialogs dialogs;
    mdiMainForm form;
    form.MDIForm_Load();
    EXPECT_FALSE(form.CloseForm);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quorvel - []"));
    // Compares each menu item with the table column for NoDatabase, both its visibility and its
    // enabled state.
    expectMenuState(form, StartUpState::NoDatabase);
    EXPECT_EQ(form.menuItem(QStringLiteral("mnuOptions"))->text(), QStringLiteral("S&upplier"));
    EXPECT_EQ(form.menuItem(QStringLiteral("mnuHelpGuide"))->text(), QStringLiteral("Supplier &guide"));
    EXPECT_FALSE(form.isMenuEnabled(QStringLiteral("mnuSpareParts")));
    EXPECT_TRUE(QDir(sys::workFolder()).exists());
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("frmSplash")));
    // With CloseForm set, close() goes through without the exit question, for which this test has
    // scripted no answer.
    form.CloseForm = true;
    form.close();
}

TEST_F(MainForm, RefusesACurrencySymbolOfALetterAndClosesWithoutTheQuestion)
{
    struct Case {
        const char* symbol;
        bool refused;
    };
    // Letters are refused in either case, as "e" and "E" show, while the euro sign and the dollar
    // sign pass. The euro sign takes several bytes, which is why the symbol is read as UTF-8
    // below.
    const Case cases[] = {{"e", true}, {"E", true}, {"A", true}, {"s", true}, {"\u20ac", false}, {"$", false}};
    for (const Case& c : cases) {
        // Starts from the system's values so that the currency symbol is the one thing that
        // differs between rounds.
        runtime::LocaleValues values = runtime::systemLocaleValues();
        values.currencySymbol = QString::fromUtf8(c.symbol);
        runtime::setLocaleOverride(values);
        // Each round ends with a close that may store a position. Without this the checks on
        // Height and Width could read what an earlier round had saved.
        sys::DeleteSetting(QStringLiteral("Position"));
        ScriptedDialogs dialogs;
        if (c.refused)
            dialogs.expectMsgBox(QStringLiteral("Your current currency symbol is not supported by this application.\r\n"
                                                "Application will be closed."),
                                 ui::vbCritical, ui::vbOK);
        mdiMainForm form;
        form.MDIForm_Load();
        // Loading reports a refusal through CloseForm, and the window is then no longer visible;
        // an accepted symbol leaves the flag false and the window shown.
        EXPECT_EQ(form.CloseForm, c.refused) << c.symbol;
        EXPECT_EQ(form.isVisible(), !c.refused) << c.symbol;
        if (c.refused) {
            // The shut-down saved the window's first position: the stored one was never read.
            EXPECT_EQ(sys::GetSetting(QStringLiteral("Position"), QStringLiteral("Height")), QStringLiteral("10800"));
            // Positions are stored in twips, 15 to a pixel here: 10800 is a height of 720 pixels
            // and 15360 a width of 1024.
            EXPECT_EQ(sys::GetSetting(QStringLiteral("Position"), QStringLiteral("Width")), QStringLiteral("15360"));
        }
        form.CloseForm = true;
        form.close();
    }
}

TEST_F(MainForm, RestoresThePositionFromTheSettingsStore)
{
    struct Case {
        const char* top;
        const char* left;
        const char* height;
        const char* width;
        QRect expected; // pixels; -1: the screen's size
    };
    // Stored values are twips and the rectangles are x, y, width, height, so Left comes before
    // Top. In the first row 3000 / 15 = 200, 1500 / 15 = 100, 9000 / 15 = 600 and 6000 / 15 = 400.
    // In the second, "1512,5" gives 100, the fraction being dropped, "x" gives 0 and "high" falls
    // back to the default height. The third row has nothing stored and gets the defaults
    // throughout.
    const Case cases[] = {
        {"1500", "3000", "6000", "9000", QRect(200, 100, 600, 400)},
        {"1512,5", "x", "high", "9000", QRect(0, 100, 600, -1)},
        {nullptr, nullptr, nullptr, nullptr, QRect(0, 0, -1, -1)},
    };
    for (const Case& c : cases) {
        sys::DeleteSetting(QStringLiteral("Position"));
        const char* const values[] = {c.top, c.left, c.height, c.width};
        const char* const keys[] = {"Top", "Left", "Height", "Width"};
        // A null entry writes no key at all, which is a different case from a key holding
        // unreadable text.
        for (int i = 0; i < 4; ++i)
            if (values[i])
                sys::SaveSetting(QStringLiteral("Position"), QString::fromLatin1(keys[i]),
                                 QString::fromLatin1(values[i]));
        ScriptedDialogs dialogs;
        mdiMainForm form;
        form.MDIForm_Load();
        const QRect screen = form.screen()->geometry();
        // The form ends up maximized, so geometry() would give the maximized size;
        // normalGeometry() holds the restored position that the settings describe.
        const QRect g = form.normalGeometry();
        EXPECT_EQ(g.x(), c.expected.x()) << c.top;
        EXPECT_EQ(g.y(), c.expected.y()) << c.top;
        EXPECT_EQ(g.width(), c.expected.width() < 0 ? screen.width() : c.expected.width()) << c.width;
        // The default height is 200 twips less than the screen's. On a screen 1080 pixels high
        // that is 1080 * 15 - 200 = 16000 twips, and 16000 / 15 gives 1066 pixels. The default
        // width is the full screen.
        EXPECT_EQ(g.height(), c.expected.height() < 0 ? (screen.height() * 15 - 200) / 15 : c.expected.height())
            << c.height;
        EXPECT_TRUE(form.isMaximized());
        form.CloseForm = true;
        form.close();
    }
}

TEST_F(MainForm, ExitQuestionNoKeepsEverythingAndYesCleansTheWorkFolder)
{
    ScriptedDialogs dialogs;
    mdiMainForm form;
    form.MDIForm_Load();
    const QString work = sys::workFolder();
    // Three workbooks that the shut-down has to remove, one with its extension in capitals, and
    // two files it has to keep. "keep.xlsm" shows that the extension is matched whole, not by its
    // first letters.
    for (const char* name : {"a.xls", "b.XLSX", "c.xlsx", "keep.txt", "keep.xlsm"}) {
        QFile f(work + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString question = QStringLiteral("Are you sure you want to exit Quorvel ?");

    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbExclamation, ui::vbNo);
    // Answering No makes close() return false. The window stays, the five files stay and no
    // position has been stored, so the clean-up must come after the answer.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(sys::GetSetting(QStringLiteral("Position"), QStringLiteral("Top")), QString());

    dialogs.expectMsgBox(question, ui::vbYesNo | ui::vbExclamation, ui::vbYes);
    EXPECT_TRUE(form.close());
    // Sorted by name, because the order of an unsorted listing depends on the file system.
    EXPECT_EQ(QDir(work).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("keep.txt"), QStringLiteral("keep.xlsm")}));
    EXPECT_FALSE(sys::GetSetting(QStringLiteral("Position"), QStringLiteral("Top")).isEmpty());
    // Without an opened database the stored location stays as it was.
    EXPECT_EQ(
        sys::GetSetting(QStringLiteral("Database Supplier V600"), QStringLiteral("Location"), QStringLiteral("none")),
        QStringLiteral("none"));
}

// A work folder that another user could have made or reach into: the start says so, and the private
// folder that stands in for it is what the shut-down empties; the refused folder is left alone.
TEST_F(MainForm, AWorkFolderNotTheUsersOwnIsToldAndLeftAlone)
{
    const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
    // The cache folder has to exist before a link can be made inside it.
    ASSERT_TRUE(QDir().mkpath(elsewhere) && QDir().mkpath(sys::cacheFolder()));
    ASSERT_TRUE(QFile::link(elsewhere, sys::cacheFolder() + QStringLiteral("/Quorvel")));
    QFile planted(elsewhere + QStringLiteral("/Temp/Report.xlsx"));
    // Seen through the link, this file lies at Quorvel/Temp/Report.xlsx below the cache folder. If
    // the shut-down followed the link, it would be deleted.
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/Temp")) && planted.open(QIODevice::WriteOnly));
    planted.close();
    ASSERT_TRUE(sys::makeWorkFolder());
    const QString standIn = sys::workFolder();

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("The folder ") + sys::cacheFolder() +
                             QStringLiteral("/Quorvel is a link to another place.\r\nWorkbooks to preview and print "
                                            "are saved in ") +
                             standIn + QStringLiteral(" until the program ends."),
                         ui::vbOKOnly | ui::vbExclamation, ui::vbOK);
    mdiMainForm form;
    form.MDIForm_Load();
    dialogs.verify();
    // Has the same name as the planted workbook, so the two differ only in their folder. After the
    // close this one must be gone and the other still there.
    QFile preview(standIn + QStringLiteral("/Report.xlsx"));
    ASSERT_TRUE(preview.open(QIODevice::WriteOnly));
    preview.close();

    form.CloseForm = true;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(preview.exists());
    EXPECT_TRUE(planted.exists());
}

TEST_F(MainForm, SelectDatabaseIsRefusedWhileAWindowIsOpen)
{
    ScriptedDialogs dialogs;
    mdiMainForm form;
    form.MDIForm_Load();
    // The windows are registered in the order in which the message is expected to list them. A
    // minimized window counts like an open one, and a window without a title is listed by its
    // object name.
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("mdiOverview"));
    child->setWindowTitle(QStringLiteral("Overview - Spare part"));
    form.mdiArea()->addSubWindow(child)->show();
    ui::registerForm(child);
    auto* minimized = new QWidget;
    minimized->setObjectName(QStringLiteral("mdiSearch"));
    minimized->setWindowTitle(QStringLiteral("Find"));
    form.mdiArea()->addSubWindow(minimized)->showMinimized();
    ui::registerForm(minimized);
    // A window of its own counts too, behind the main window or without a caption; each is named.
    QWidget list;
    list.setObjectName(QStringLiteral("frmExportSpKeuzes"));
    list.setWindowTitle(QStringLiteral("Export Spare Part Information"));
    ui::registerForm(&list);
    list.show();
    list.lower();
    QWidget untitled;
    untitled.setObjectName(QStringLiteral("frmIconless"));
    ui::registerForm(&untitled);
    untitled.show();
    // The overview's pop-up menus live on a window that is never shown: it is not named.
    QWidget menus;
    menus.setObjectName(QStringLiteral("frmPopUpMenu"));
    menus.setWindowTitle(QStringLiteral("Menu"));
    ui::registerForm(&menus);
    dialogs.expectMsgBox(QStringLiteral("Cannot open another database if not all forms are closed\r\n\r\nStill open:\r\n"
                                        "Overview - Spare part\r\nFind\r\nExport Spare Part Information\r\n"
                                        "frmIconless"),
                         ui::vbInformation, ui::vbOK);
    form.mnuOpenDataBase_Click();
    dialogs.verify();

    // A loaded window still holds the database when none is left to name.
    ASSERT_TRUE(ui::UnloadForm(child));
    ASSERT_TRUE(ui::UnloadForm(minimized));
    ASSERT_TRUE(ui::UnloadForm(&list));
    ASSERT_TRUE(ui::UnloadForm(&untitled));
    dialogs.expectMsgBox(QStringLiteral("Cannot open another database if not all forms are closed"),
                         ui::vbInformation, ui::vbOK);
    form.mnuOpenDataBase_Click();
    dialogs.verify();

    // With the last form unloaded the command gets past its check and asks for a file. Cancelling
    // there brings a message of its own.
    ASSERT_TRUE(ui::UnloadForm(&menus));
    ScriptedFileDialog files;
    files.cancel();
    dialogs.expectMsgBox(QStringLiteral("Open database cancelled"), ui::vbInformation, ui::vbOK);
    form.mnuOpenDataBase_Click();
    // An assertion that stops the test, since the lines below read the first request.
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, QStringLiteral("Select database"));
    EXPECT_EQ(files.requests[0].filters, QStringList{QStringLiteral("Database Files (*.mdb)")});
    form.CloseForm = true;
    form.close();
}

TEST_F(MainForm, AChildWindowThatClosesItselfTakesItsFrameAlong)
{
    mdiMainForm form;
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("mdiCopyEquipment"));
    // ShowMdiChild is given no main window, yet the child has to land in this form's area, as the
    // next line confirms.
    ShowMdiChild(child);
    ASSERT_EQ(form.mdiArea()->subWindowList().size(), 1);
    child->close();
    // The window goes first, then its frame.
    for (int i = 0; i < 2; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(ui::IsFormLoaded(QStringLiteral("mdiCopyEquipment")));
}

TEST_F(MainForm, AChildWindowThatSizesItselfAfterShowingStaysInsideTheArea)
{
    mdiMainForm form;
    form.resize(900, 700);
    form.show();
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("mdiCurrency"));
    ShowMdiChild(child);
    QWidget* frame = OuterWindow(child);
    // A frame's geometry is relative to the area's viewport, so the two rectangles can be compared
    // directly.
    const QRect visible = form.mdiArea()->viewport()->rect();
    // Places a small frame near the bottom right corner with some 20 pixels to spare. The later
    // 5000 by 2600 twips come to about 333 by 173 pixels, which would stick out from this
    // position, so the sizing has to move the frame as well.
    frame->resize(100, 80);
    frame->move(visible.right() - 120, visible.bottom() - 100);
    SizeWindowTwips(child, 5000, 2600); // as the window's own load does
    EXPECT_EQ(frame->size(), QSize(ui::twipsToPixels(5000), ui::twipsToPixels(2600)));
    EXPECT_TRUE(visible.contains(frame->geometry())) << frame->geometry().x() << "," << frame->geometry().y();
    form.CloseForm = true;
    form.close();
}

// A menu the bar does not show takes no access key: a window's button of the same key ("&Data" while the Data
// menu is hidden) is clicked by it. Shown again, the menu takes its place among the others.
TEST_F(MainForm, AHiddenMenuTakesNoAccessKeyAndComesBackInItsPlace)
{
    mdiMainForm form;
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("mdiCurrency"));
    auto* button = new QPushButton(QStringLiteral("&Data"), child);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(test::ShowInMainWindow(form, child));
    // The key test means something only while the Data menu is hidden; otherwise the menu and the
    // button would both claim Alt+D.
    ASSERT_FALSE(form.isMenuVisible(QStringLiteral("mnuExtern")));
    QTest::keyClick(form.windowHandle(), Qt::Key_D, Qt::AltModifier);
    // A button reached by its access key is animated first and sends clicked a moment later, hence
    // the wait of up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 1000));

    // Reports is shown before Data, yet the bar must list Data first: the place comes from the
    // menu's own order, not from the order of the calls.
    for (const char* menu : {"mnuReportS", "mnuExtern"})
        form.setMenuVisible(QString::fromLatin1(menu), true);
    form.setMenuVisible(QStringLiteral("mnuEdit"), false);
    QStringList shown;
    // Reads the actions the bar holds without asking whether they are visible, so a hidden menu
    // has to be taken off the bar altogether.
    for (const QAction* menu : form.menuBar()->actions())
        shown << menu->text();
    EXPECT_EQ(shown, (QStringList{"&File", "&Options", "&Data", "&Reports", "&Tables", "T&ools", "&Window", "&Help"}));
    form.CloseForm = true;
    form.close();
}

TEST_F(MainForm, HelpGuideWithoutTheGuideSaysItIsNotInstalled)
{
    ScriptedDialogs dialogs;
    mdiMainForm form;
    dialogs.expectMsgBox(QStringLiteral("The Supplier guide is not installed."), ui::vbInformation, ui::vbOK);
    form.mnuHelpGuide_Click();
}

TEST_F(MainForm, AboutOpensOnceAndComesToTheFrontAgain)
{
    mdiMainForm form;
    form.mnuAbout_Click();
    QWidget* about = ui::findForm(QStringLiteral("frmAbout"));
    ASSERT_NE(about, nullptr);
    // The second click must find the window already loaded. Counting the loaded forms by name
    // would show a second one.
    form.mnuAbout_Click();
    int count = 0;
    for (QWidget* w : ui::loadedForms())
        count += w->objectName() == QLatin1String("frmAbout");
    EXPECT_EQ(count, 1);
    ui::UnloadForm(about);
}
