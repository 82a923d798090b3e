/*
 * Runs the program's main window: it builds the menus from a table, starts the program up, and
 * closes it down again. MDIForm_Load shows the splash window, restores the position and calls
 * InitStartUpForm, which opens the stored database and picks the menu state that its contents
 * allow. Opening another database goes through InitStartUpForm again. Menu items are found by name
 * without regard to case, and their enabled state is kept apart from their visibility. Closing
 * runs through closeEvent, where the user or a child window can still stop it before the settings
 * are saved.
 */
#include "app/mdiMainForm.h"

#include "app/AppLog.h"
#include "app/CApplication.h"
#include "app/CFileDlg.h"
#include "app/Compaction.h"
#include "app/DateHelpers.h"
#include "app/EditCommands.h"
#include "app/GetDatabaseFolder.h"
#include "app/GetSqlValue.h"
#include "app/OpenDB.h"
#include "app/ProgramInfo.h"
#include "app/ReportErrors.h"
#include "app/StartUpWindows.h"
#include "app/SupplierProject.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/WorkbookWriter.h"
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Settings.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MenuBarKeyboard.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <stdexcept>

namespace quorvel {

namespace {

// Set at the end of the constructor and cleared by the destructor, so instance() returns null
// outside the window's life.
mdiMainForm* g_mainForm = nullptr;

const QString kPosition = QStringLiteral("Position");
const QString kDatabaseSection = QStringLiteral("Database Supplier V600");
const QString kLocation = QStringLiteral("Location");

QString title()
{
    return ui::programTitle();
}

bool tableIsEmpty(const QString& table)
{
    // A recordset that is at its end right after opening has no rows. A table that cannot be
    // opened is not the same as an empty one: the error goes to the caller.
    return cdata().dbCurrent->openRecordset(table).eof();
}

} // namespace

// One shared set of hooks, created at the first call. The code that owns the windows fills them
// in, and InitStartUpForm calls those that are set, so this window need not know their classes.
StartUpWindows& startUpWindows()
{
    static StartUpWindows windows;
    return windows;
}

mdiMainForm::mdiMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMainForm"));
    setWindowTitle(title());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    // Keeps the bar inside the window even on platforms that would move it to a system-wide menu
    // bar.
    menuBar()->setNativeMenuBar(false);
    ui::showMenuBarKeyboard(menuBar());
    resize(1024, 720);
    buildMenus();
    ui::registerForm(this);
    ui::setMainWindow(this);
    g_mainForm = this;
}

mdiMainForm::~mdiMainForm()
{
    // Clears the pointer only when it still names this object, so destroying an older window does
    // not unhook a newer one.
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

mdiMainForm* mdiMainForm::instance()
{
    return g_mainForm;
}

// ---------------------------------------------------------------------------------------------
// The menu tree

void mdiMainForm::buildMenus()
{
    // Items that are renamed at start-up are first built with their design caption;
    // InitStartUpForm later gives them the caption of the main table.
    QHash<QString, QString> designCaptions;
    for (const MenuRename& r : startUpRenames())
        designCaptions.insert(QString::fromLatin1(r.name), QString::fromLatin1(r.designCaption));

    // The order of the table matters. An item without a parent becomes a menu in the bar and is
    // entered in m_menus, and a later item looks its parent up there. A parent therefore has to
    // come before its children, and only a menu of the bar can be a parent.
    for (const MenuItemDef& def : mainMenuItems()) {
        const QString name = QString::fromLatin1(def.name);
        const QString caption = designCaptions.value(name, QString::fromLatin1(def.caption));
        const QString parentName = QString::fromLatin1(def.parent);
        QAction* action = nullptr;
        if (parentName.isEmpty()) {
            QMenu* m = menuBar()->addMenu(caption);
            m->setObjectName(name);
            m_menus.insert(name.toLower(), m);
            action = m->menuAction();
            // Records the bar menus in table order, hidden ones included; keepInMenuBar uses it to
            // find a menu's place again.
            m_barMenus.append(action);
        } else {
            QMenu* parentMenu = m_menus.value(parentName.toLower());
            Q_ASSERT(parentMenu);
            action = caption == QLatin1String("-") ? parentMenu->addSeparator() : parentMenu->addAction(caption);
        }
        action->setObjectName(name);
        if (*def.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        // The item is entered before its state is set, because both setters look it up by name and
        // throw when it is not there. The lower-case key lets callers write a name in any mix of
        // cases.
        m_items.insert(name.toLower(), action);
        // The first letter of a state is V for visible, the second E for enabled; any other letter
        // means not. "VE" is a usable item and "V" followed by another letter a greyed one.
        setMenuVisible(name, def.design[0] == 'V');
        setMenuEnabled(name, def.design[1] == 'E');
    }

    // Connects an item to a method without arguments; the lambda drops the checked flag that
    // triggered() carries. The names are looked up with menuItem, which returns null for an
    // unknown one, so a name changed in the table has to be changed here as well.
    auto on = [this](const char* name, void (mdiMainForm::*handler)()) {
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, handler] { (this->*handler)(); });
    };
    on("mnuOpenDataBase", &mdiMainForm::mnuOpenDataBase_Click);
    on("mnuPrintSetup", &mdiMainForm::mnuPrintSetup_Click);
    on("mnuExit", &mdiMainForm::mnuExit_Click);
    on("mnuEditCut", &mdiMainForm::mnuEditCut_Click);
    on("mnuEditCopy", &mdiMainForm::mnuEditCopy_Click);
    on("mnuEditPaste", &mdiMainForm::mnuEditPaste_Click);
    on("mnuEditDelete", &mdiMainForm::mnuEditDelete_Click);
    on("mnuTileHorizontally", &mdiMainForm::mnuTileHorizontally_Click);
    on("mnuTileVertically", &mdiMainForm::mnuTileVertically_Click);
    on("mnuCascade", &mdiMainForm::mnuCascade_Click);
    on("mnuArrangeIcons", &mdiMainForm::mnuArrangeIcons_Click);
    on("mnuHelpGuide", &mdiMainForm::mnuHelpGuide_Click);
    on("mnuAbout", &mdiMainForm::mnuAbout_Click);
    on("mnuToolsCompactdatabase", &mdiMainForm::mnuToolsCompactdatabase_Click);

    // The Window menu lists the open child windows below its own items.
    connect(menu(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, &mdiMainForm::fillWindowList);
}

QAction* mdiMainForm::menuItem(const QString& name) const
{
    // An unknown name gives null, which the isMenu queries turn into false. The setters go through
    // requireMenuItem instead.
    return m_items.value(name.toLower());
}

QAction* mdiMainForm::requireMenuItem(const QString& name) const
{
    QAction* a = menuItem(name);
    // Throws rather than returning null, so that a misspelt name in a list of items shows up at
    // once and is not passed over in silence.
    if (!a)
        throw std::logic_error("The main menu has no item named " + name.toStdString());
    return a;
}

QMenu* mdiMainForm::menu(const QString& name) const
{
    return m_menus.value(name.toLower());
}

namespace {
// The item's own enabled state, which a hidden QAction does not report.
const char* const kEnabled = "quorvelEnabled";
} // namespace

// Shows or hides an item, takes a bar menu out of the bar or puts it back, and then applies the
// enabled state remembered in the item's property. An item disabled while it was hidden thus comes
// back greyed. During the building of the menus the property is not set yet, so nothing is
// applied.
void mdiMainForm::setMenuVisible(const QString& name, bool visible)
{
    QAction* a = requireMenuItem(name);
    a->setVisible(visible);
    keepInMenuBar(a, visible);
    if (visible && a->property(kEnabled).isValid())
        a->setEnabled(a->property(kEnabled).toBool());
}

// The menu bar answers the access keys of all its menus, shown or not: a hidden menu's key ("&Conversion
// test": Alt+C) would be shared with a window's button of the same key, which the key then only focuses. A
// hidden menu leaves the bar, and comes back to its place among the others when it is shown.
void mdiMainForm::keepInMenuBar(QAction* menu, bool shown)
{
    // The index is -1 for an item that is not a bar menu, and such an item is left alone. So is a
    // menu that is already where it should be, so repeated calls change nothing.
    const qsizetype place = m_barMenus.indexOf(menu);
    QMenuBar* bar = menuBar();
    if (place < 0 || bar->actions().contains(menu) == shown)
        return;
    if (!shown) {
        bar->removeAction(menu);
        return;
    }
    // Looks for the next menu in table order that is in the bar now. With menus A, B and C of
    // which only C is shown, A goes before C. If B is shown after that, it also goes before C, and
    // so after A. When no later menu is shown, before stays null and Qt appends the menu at the
    // end.
    QAction* before = nullptr;
    for (qsizetype i = place + 1; i < m_barMenus.size() && !before; ++i)
        if (bar->actions().contains(m_barMenus.at(i)))
            before = m_barMenus.at(i);
    bar->insertAction(before, menu);
}

void mdiMainForm::setMenuEnabled(const QString& name, bool enabled)
{
    QAction* a = requireMenuItem(name);
    // The wish is stored as well as applied, because setMenuVisible and isMenuEnabled need it for
    // items that are hidden.
    a->setProperty(kEnabled, enabled);
    a->setEnabled(enabled);
}

bool mdiMainForm::isMenuVisible(const QString& name) const
{
    const QAction* a = menuItem(name);
    return a && a->isVisible();
}

bool mdiMainForm::isMenuEnabled(const QString& name) const
{
    const QAction* a = menuItem(name);
    if (!a)
        return false;
    // A hidden item answers with its remembered state, so the result does not depend on whether it
    // is shown.
    return a->isVisible() ? a->isEnabled() : a->property(kEnabled).toBool();
}

// Sets every item of the table to its entry for the given state, which overrides what was set
// before. Changes for single items, as in MDIForm_Load or SetCommonUser, therefore have to come
// after this call.
void mdiMainForm::applyMenuState(StartUpState state)
{
    for (const MenuItemDef& def : mainMenuItems()) {
        const char* s = def.states[static_cast<int>(state)];
        const QString name = QString::fromLatin1(def.name);
        setMenuVisible(name, s[0] == 'V');
        setMenuEnabled(name, s[1] == 'E');
    }
}

// Rebuilds the window list each time the menu is about to open, so new, closed and renamed windows
// need no tracking. The old entries are removed from the menu and deleted first, the separator
// among them, as it is kept in the same list.
void mdiMainForm::fillWindowList()
{
    QMenu* m = menu(QStringLiteral("mnuWindow"));
    for (QAction* a : std::as_const(m_windowList)) {
        m->removeAction(a);
        delete a;
    }
    m_windowList.clear();
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowList << m->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        // The ampersand makes the first digit the access key, so window 1 answers to 1 and window
        // 10 to 1 too. The number is filled in before the title, so a title that contains a place
        // marker is left as it is.
        QAction* a = m->addAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        // The entry outlives this call, and its window may be closed before the entry is used. The
        // QPointer is then null and choosing the entry does nothing.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized())
                    target->showNormal();
                m_area->setActiveSubWindow(target);
            }
        });
        m_windowList << a;
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void mdiMainForm::MDIForm_Load()
{
    ui::WaitCursor wait;
    // The splash window deletes itself when it is closed, so it is held by a QPointer and tested
    // before each later use.
    QPointer<frmSplash> splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    ui::registerForm(splash);
    splash->show();
    // Start-up work follows on the same thread, so pending events are handled now to let the
    // splash window appear first.
    ui::DoEvents();

    // The whole symbol is compared after conversion to upper case: "e" is refused like "E", while
    // a longer symbol such as "EUR" passes.
    const QString symbol = GetCurrencySymbol().toUpper();
    if (symbol == QLatin1String("A") || symbol == QLatin1String("E") || symbol == QLatin1String("S")) {
        ui::MsgBox(QStringLiteral("Your current currency symbol is not supported by this application.") +
                       QStringLiteral("\r\n") + QStringLiteral("Application will be closed."),
                   ui::vbCritical);
        // Set before close(), because MDIForm_QueryUnload then skips the question whether to exit.
        CloseForm = true;
        if (splash)
            ui::UnloadForm(splash);
        close();
        wait.normal();
        return;
    }

    setWindowTitle(title());
    // The stored position is applied before the maximised state, so it serves as the place the
    // window goes back to when it is no longer maximised.
    restorePosition();
    setWindowState(windowState() | Qt::WindowMaximized);
    show();

    // The window is already visible here, so the messages and forms of the start-up appear over
    // it.
    InitStartUpForm();

    if (splash)
        ui::UnloadForm(splash);
    wait.normal();
    // A window marked for closing during start-up gets no caption, menu changes or work folder.
    if (CloseForm)
        return;

    // The caption shows the database folder, which is known only after InitStartUpForm has tried
    // to open the database.
    updateCaption();
    // These two items are hidden after the menu state was applied, as applying it sets them from
    // the table again.
    setMenuVisible(QStringLiteral("mnuReportsSep2"), false);
    setMenuVisible(QStringLiteral("mnuReportsCancelYellowSymbols"), false);
    makeWorkFolders();
}

void mdiMainForm::restorePosition()
{
    // Top and Left take the leading number of the text, Height and Width the locale's number or
    // the screen's size. The store holds twips.
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    // Val takes the number at the start of the text and gives 0 when there is none, so damaged
    // text puts the window at the edge of the screen.
    const double top = runtime::Val(sys::GetSetting(kPosition, QStringLiteral("Top"), QStringLiteral("0")));
    const double left = runtime::Val(sys::GetSetting(kPosition, QStringLiteral("Left"), QStringLiteral("0")));
    const QString heightText = sys::GetSetting(kPosition, QStringLiteral("Height"));
    const QString widthText = sys::GetSetting(kPosition, QStringLiteral("Width"));
    // A missing or non-numeric height falls back to the screen's height less 200 twips, a width to
    // the full screen. The conversion below keeps both at one pixel or more.
    const double height =
        runtime::IsNumeric(heightText) ? runtime::CDbl(heightText) : PixelsToTwips(screen.height()) - 200.0;
    const double width = runtime::IsNumeric(widthText) ? runtime::CDbl(widthText) : PixelsToTwips(screen.width());
    // Top and Left place the frame with its title bar, as the store's values are read back.
    resize(std::max(1, TwipsToPixels(width)), std::max(1, TwipsToPixels(height)));
    move(TwipsToPixels(left), TwipsToPixels(top));
}

void mdiMainForm::savePosition()
{
    // Mirrors restorePosition: pos() includes the frame, as move() expects, while geometry() gives
    // the size without the frame, as resize() expects. Mixing the two would shift or grow the
    // window at every start.
    const QRect g = geometry();
    sys::SaveSetting(kPosition, QStringLiteral("Top"), QString::number(PixelsToTwips(pos().y())));
    sys::SaveSetting(kPosition, QStringLiteral("Left"), QString::number(PixelsToTwips(pos().x())));
    sys::SaveSetting(kPosition, QStringLiteral("Height"), QString::number(PixelsToTwips(g.height())));
    sys::SaveSetting(kPosition, QStringLiteral("Width"), QString::number(PixelsToTwips(g.width())));
}

void mdiMainForm::makeWorkFolders()
{
    // The preview workbooks of the reports are saved here.
    PrepareWorkFolder();
}

void mdiMainForm::updateCaption()
{
    setWindowTitle(title() + QStringLiteral(" - [") + GetDatabaseFolder(false) + QStringLiteral("]"));
}

// Works as a row of gates: database opened, company present, defaults present, project record
// present. Each gate that fails returns and leaves the menus in the state that fits the point
// reached. Errors thrown on the way are handled by ReportErrors, so they do not reach the callers.
void mdiMainForm::InitStartUpForm()
{
    ReportErrors([&] {
        // The counterpart of the design captions in buildMenus: each renamed item gets its caption
        // from the main table. A second run sets the same texts again.
        for (const MenuRename& r : startUpRenames()) {
            for (const MenuItemDef& def : mainMenuItems())
                if (qstrcmp(def.name, r.name) == 0)
                    menuItem(QString::fromLatin1(r.name))->setText(QString::fromLatin1(def.caption));
        }
        // The most limited state is set first, so a missing location or a failed opening can
        // simply return. It also replaces the state left by a database that was open before.
        applyMenuState(StartUpState::NoDatabase);

        const QString location = sys::GetSetting(QStringLiteral("Database supplier V600"), QStringLiteral("location"));
        if (location.isEmpty())
            return;
        if (!OpenDB(location, false))
            return;
        // Recorded only after the opening succeeded; the closing code saves this name as the
        // location for the next start.
        cdata().strDbName = location;

        if (tableIsEmpty(QStringLiteral("Company"))) {
            ui::MsgBox(QStringLiteral("No company information found, please add your default company"),
                       ui::vbInformation);
            // The hook may be empty, and then only the message appears. The menu state is applied
            // after the editor was opened, so it has the last word on the menus.
            if (startUpWindows().openCompanyEditorForAdd)
                startUpWindows().openCompanyEditorForAdd();
            applyMenuState(StartUpState::CompanyMissing);
            return;
        }
        if (tableIsEmpty(QStringLiteral("Defaults"))) {
            ui::MsgBox(QStringLiteral("Please fill in the correct values in the default form"), ui::vbInformation);
            if (startUpWindows().openDefaults)
                startUpWindows().openDefaults();
            applyMenuState(StartUpState::DefaultsMissing);
            return;
        }

        applyMenuState(StartUpState::Normal);
        if (!OpenDB(cdata().strDbName, false))
            return;
        // The project with the code "####" has to exist before it can be made the current one; it
        // is added when the query finds no row.
        if (cdata()
                .dbCurrent->openRecordset(QStringLiteral("SELECT * FROM PROJECT WHERE PROJECTCODE = '####'"))
                .eof()) {
            // A failed insert gives false here and ends in a plain message. The method then
            // returns before the current project is set, and no overview opens.
            if (!IgnoreErrors(lcApp(), [] { InsertSupplierProject(); })) {
                ui::MsgBox(
                    QStringLiteral("An error ocurred while writing data to the database, please try again later"),
                    ui::vbInformation);
                return;
            }
        }
        // From here the record is known to exist, so its name can be read. Both values are in
        // place before the overview opens, so it can rely on them.
        cdata().strProjectCode = QStringLiteral("####");
        cdata().strProject = GetSqlValue(QStringLiteral("SELECT ProjectName FROM PROJECT WHERE ProjectCode = '####'"));
        if (startUpWindows().openOverview)
            startUpWindows().openOverview();
    });
}

// Sets the visibility of two fixed lists of items and leaves the others as they are. The names
// have to exist in the menu table, apart from their case, because setMenuVisible throws for an
// unknown one and the rest of the lists would then not be handled.
void mdiMainForm::SetCommonUser()
{
    static const char* const hide[] = {"mnuClassif",
                                       "mnuMaterial",
                                       "mnuTypeIndicator",
                                       "mnuPartIndicator",
                                       "mnuConfigBoM",
                                       "mnuCodeSpKeuzes",
                                       "tablessep2",
                                       "mnuProjects",
                                       "mnuPassword",
                                       "tablessep1",
                                       "mnuTablesConfiguration",
                                       "mnulogo",
                                       "mnuLogoDelete",
                                       "mnulogo2",
                                       "mnuLogoDelete2"};
    static const char* const show[] = {"mnutableOrigManuf",
                                       "mnuAbbrevTable",
                                       "mnuObjectTable",
                                       "tablessep3",
                                       "mnuOpenDataBase",
                                       "separator2",
                                       "mnuSystab",
                                       "mnuReportS",
                                       "mnuExtern",
                                       "mnuOptionsRefresh",
                                       "mnuSearch",
                                       "sep5",
                                       "mnuSPIR",
                                       "mnuEquipment",
                                       "mnuSpareParts",
                                       "mnuManSpareParts",
                                       "sept7",
                                       "mnuOptionDelete",
                                       "sept8",
                                       "mnuOptionCopySPIR",
                                       "mnuOptionCopyEquipment",
                                       "sep6",
                                       "mnuSparePartAdvice"};
    for (const char* name : hide)
        setMenuVisible(QString::fromLatin1(name), false);
    for (const char* name : show)
        setMenuVisible(QString::fromLatin1(name), true);
    // This item was shown by the list above but stays greyed. The setting is remembered, so hiding
    // and showing it again does not enable it.
    setMenuEnabled(QStringLiteral("mnuSparePartAdvice"), false);
}

void mdiMainForm::SetAdministrator() {}

// ---------------------------------------------------------------------------------------------
// Shut-down

void mdiMainForm::closeEvent(QCloseEvent* event)
{
    // The decision is left to MDIForm_QueryUnload; ignoring the event keeps the window open. Every
    // close() of this window passes here, from the Exit item as well as from the close box.
    bool cancel = false;
    MDIForm_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
}

// Goes from what can be cancelled to what cannot: first the question, then the child windows, and
// last the clean-up and the settings. A cancelled exit thus leaves the work folder and the stored
// position untouched, though children closed before the refusal stay closed.
void mdiMainForm::MDIForm_QueryUnload(bool& cancel)
{
    if (!CloseForm) {
        if (ui::MsgBox(QStringLiteral("Are you sure you want to exit ") + title() + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbExclamation) == ui::vbNo) {
            cancel = true;
            return;
        }
    }
    // Each open window closes as closing it alone would, with its own questions; one that stays
    // open keeps the program open.
    QList<QPointer<QMdiSubWindow>> children;
    // The windows are copied into guarded pointers first, because closing one changes the area's
    // own list and may delete others. Those that have gone meanwhile are skipped.
    for (QMdiSubWindow* child : m_area->subWindowList())
        children << child;
    for (const QPointer<QMdiSubWindow>& child : std::as_const(children)) {
        if (child && !child->close()) {
            cancel = true;
            return;
        }
    }
    ReportErrors([&] {
        ui::UnloadForm(QStringLiteral("frmPopUpMenu"));
        // Only a folder found to be the user's own is emptied.
        if (const std::optional<QString> folder = sys::usableWorkFolder()) {
            for (const char* pattern : {"/*.xls", "/*.xlsx"}) {
                // Each pattern has its own error guard, so a workbook that cannot be deleted stops
                // neither the other pattern nor the saving of the settings below.
                IgnoreErrors<runtime::Error>(lcApp(), [&] {
                    if (!sys::Dir(*folder + QLatin1String(pattern)).isEmpty())
                        sys::Kill(*folder + QLatin1String(pattern));
                });
            }
        }
        savePosition();
        // When no database was opened the stored location is left alone, so a failed start does
        // not wipe it.
        if (!cdata().strDbName.isEmpty())
            sys::SaveSetting(kDatabaseSection, kLocation, cdata().strDbName);
    });
}

// ---------------------------------------------------------------------------------------------
// File menu

void mdiMainForm::mnuOpenDataBase_Click()
{
    // Asks again only after OpenDB has refused a file. Success, cancelling, open forms and a
    // reported error leave again false and end the loop.
    for (bool again = true; again;) {
        again = false;
        ReportErrorsWith(
            [](int number, const QString& description) {
                // A database that cannot be opened for writing gets its own wording; other errors
                // go to the general message under this command's name.
                if (number == db::err::CannotOpenForWriting)
                    ui::MsgBox(QStringLiteral("Database is read only and cannot be opened"), ui::vbInformation);
                else
                    ShowErrorMessageIn(QStringLiteral("mnuOpenDataBase"), number, description);
            },
            [&] {
                // Any loaded window holds the database, shown or not; the message names those the
                // user can see and close (one may be behind another), by their captions.
                bool loaded = false;
                QStringList open;
                // The main and splash windows do not count. A form that is loaded but hidden still
                // blocks the command, yet it is not listed, so the message can appear without any
                // names.
                for (QWidget* form : ui::loadedForms()) {
                    const QString name = form->objectName();
                    if (name == QLatin1String("frmSplash") || name == QLatin1String("mdiMainForm"))
                        continue;
                    loaded = true;
                    if (ui::isShownForm(form))
                        open << (form->windowTitle().isEmpty() ? name : form->windowTitle());
                }
                if (loaded) {
                    QString text = QStringLiteral("Cannot open another database if not all forms are closed");
                    if (!open.isEmpty())
                        text += QStringLiteral("\r\n\r\nStill open:\r\n") + open.join(QStringLiteral("\r\n"));
                    ui::MsgBox(text, ui::vbInformation);
                    return;
                }
                CFileDlg dlg;
                dlg.sethWnd(this);
                dlg.setFilter(QStringLiteral("Database Files(*.mdb)!*.mdb"));
                dlg.setInitDir(GetFolderFromPath(cdata().strDbName));
                dlg.setFileName(cdata().strDbName);
                dlg.setDlgTitle(QStringLiteral("Select database"));
                dlg.setVerify(true);
                dlg.setAutoAppendExt(true);
                if (!dlg.OpenFile()) {
                    ui::MsgBox(QStringLiteral("Open database cancelled"), ui::vbInformation);
                    return;
                }
                const QString file = dlg.Path() + dlg.FileName();
                if (!OpenDB(file, true)) {
                    again = true; // the refusal has been shown: ask again
                    return;
                }
                // Stored only once the file is open, so a refused or cancelled choice keeps the
                // former name. InitStartUpForm takes the location from the settings, not from
                // cdata(), and that is why the setting is saved before it is called.
                cdata().strDbName = file;
                sys::SaveSetting(kDatabaseSection, kLocation, file);
                updateCaption();
                InitStartUpForm();
            });
    }
}

void mdiMainForm::mnuPrintSetup_Click()
{
    // Created at the first use and then kept, so what the user chose is there when the dialog
    // opens again.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.exec();
}

void mdiMainForm::mnuExit_Click()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// Edit menu: on the control that has the focus

QWidget* mdiMainForm::focusedControl() const
{
    // This is null when no widget of the program has the focus, and the edit commands receive that
    // null.
    return QApplication::focusWidget();
}

void mdiMainForm::mnuEditCut_Click()
{
    EditCut(focusedControl());
}
void mdiMainForm::mnuEditCopy_Click()
{
    EditCopy(focusedControl());
}
void mdiMainForm::mnuEditPaste_Click()
{
    EditPaste(focusedControl());
}
void mdiMainForm::mnuEditDelete_Click()
{
    EditDelete(focusedControl());
}

// ---------------------------------------------------------------------------------------------
// Window menu

namespace {

// The windows that are neither hidden nor minimised share the area: one under the other (vertical)
// or side by side (horizontal).
void tile(QMdiArea* area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    const QRect r = area->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    const int extent = orientation == Qt::Vertical ? r.height() : r.width();
    // Each window keeps at least the least size its layout declares; the rest shares the area.
    int from = 0;
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        const QSize least = windows[i]->minimumSizeHint().expandedTo(windows[i]->minimumSize());
        // Taking the difference of two rounded edges spreads the remainder: an extent of 100 for
        // three windows gives 33, 33 and 34, which is exactly 100. With no windows the loop does
        // not run, so there is no division by zero.
        int size = extent * (i + 1) / n - extent * i / n;
        if (orientation == Qt::Vertical) {
            size = std::max(size, least.height());
            windows[i]->setGeometry(0, from, std::max(r.width(), least.width()), size);
        } else {
            size = std::max(size, least.width());
            windows[i]->setGeometry(from, 0, size, std::max(r.height(), least.height()));
        }
        // Moves on by the size really given, so windows do not overlap. If three windows sharing
        // 100 each need at least 50, they start at 0, 50 and 100, and the last one runs past the
        // edge.
        from += size;
    }
}

// One window after the other, each a title bar lower and to the right, each at its own size.
void cascade(QMdiArea* area)
{
    // Stacking order lists the topmost window last. Raising the windows in this order keeps their
    // order and puts the front one at the lower right.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    // Noted before the loop, since restoring and raising windows can change which one is active;
    // it is made active again at the end.
    QMdiSubWindow* active = area->activeSubWindow();
    const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    int i = 0;
    for (QMdiSubWindow* w : windows) {
        if (!w->isVisible() || w->isMinimized())
            continue;
        w->showNormal();
        w->move(i * step, i * step);
        w->raise();
        // Counts only the windows that were placed, so hidden or minimised ones leave no gap in
        // the cascade.
        ++i;
    }
    if (active)
        area->setActiveSubWindow(active);
}

} // namespace

void mdiMainForm::mnuTileHorizontally_Click()
{
    // The orientation names the direction in which the windows follow each other: horizontal tiles
    // are full-width strips stacked vertically. The other command works the opposite way round.
    tile(m_area, Qt::Vertical);
}

void mdiMainForm::mnuTileVertically_Click()
{
    tile(m_area, Qt::Horizontal);
}

void mdiMainForm::mnuCascade_Click()
{
    cascade(m_area);
}

void mdiMainForm::mnuArrangeIcons_Click()
{
    // The minimised windows in a row along the bottom of the area.
    const QRect area = m_area->viewport()->rect();
    // x is the next free place in the row and y the row's lower edge. In an area of 500 by 400
    // with icons of 200 by 30, the first two go to (0, 370) and (200, 370); the third would end at
    // 600, so y becomes 370 and it goes to (0, 340).
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* w : m_area->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        // The test for x above 0 keeps an icon wider than the area in the row it starts, instead
        // of leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        w->move(x, y - size.height());
        x += size.width();
    }
}

// ---------------------------------------------------------------------------------------------
// Help menu

void mdiMainForm::mnuHelpGuide_Click()
{
    const QString guide = ProgramFolder() + QStringLiteral("/Supplier Guide v7.chm");
    // Looked for first, so a missing guide gives a clear message and no attempt to open it.
    if (!QFileInfo(guide).isFile()) {
        ui::MsgBox(QStringLiteral("The Supplier guide is not installed."), ui::vbInformation);
        return;
    }
    sys::ShellOpen(guide);
}

void mdiMainForm::mnuAbout_Click()
{
    // Asked before showForm, which loads the form if needed. Only a newly opened window is
    // centred; one that was already open stays where the user put it.
    const bool opening = !ui::IsFormLoaded(QStringLiteral("frmAbout"));
    QWidget* about = ui::showForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    if (opening)
        CenterForm(about);
}

// ---------------------------------------------------------------------------------------------
// Tools menu

void mdiMainForm::mnuToolsCompactdatabase_Click()
{
    CFileDlg dlg;
    dlg.sethWnd(this);
    dlg.setFilter(QStringLiteral("All files(*.mdb)!*.mdb"));
    dlg.setFileName(QString());
    // The open database's folder: its location is shown nowhere else.
    if (!cdata().strDbName.isEmpty())
        dlg.setInitDir(GetFolderFromPath(cdata().strDbName));
    dlg.setDlgTitle(QStringLiteral("Select database"));
    dlg.setVerify(true);
    dlg.setAutoAppendExt(true);
    if (!dlg.OpenFile()) {
        ui::MsgBox(QStringLiteral("Database selection cancelled"), ui::vbInformation);
        return;
    }
    const QString file = dlg.Path() + dlg.FileName();
    if (dlg.FileName().isEmpty())
        return;
    // Created after the dialog and its messages, so the wait cursor covers just the compaction, up
    // to the end of the method.
    ui::WaitCursor wait;
    CompactDatabaseFile(file);
}

} // namespace quorvel
