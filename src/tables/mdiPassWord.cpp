/*
 * Holds two windows for project passwords: one sets a project's new password, the other logs the
 * user in to a project. Both pair a list of project names with a hidden list of codes, and
 * chosenCode turns the selected name into the code that the password store works with. A
 * successful login sets the project in cdata and the matching menus, records the opening, closes
 * its window and opens the overview for an ordinary user. The login window's m_settled decides
 * whether closing it is simply done or first asks about leaving the program.
 */
#include "tables/mdiPassWord.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/StartUpWindows.h"
#include "app/WriteFailure.h"
#include "app/mdiMainForm.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "tables/ProjectPasswordStore.h"
#include "tables/TablesLog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// This text is both the entry in the login list and the value kept in cdata().strProject. Other
// windows compare strProject with the same literal, so changing it here alone would break their
// administrator cases.
const QString kAdministrator = QStringLiteral("Administrator");
const QString kUpdateFailed = QStringLiteral("An error ocurred while updating the database, please try again");

ui::TextBox* passwordBox(QWidget* parent, const char* name, int maxLength)
{
    ui::TextBox* box = ui::textBox(parent, name, maxLength);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

// The code of the chosen entry: the administrator's for "Administrator", else the parallel list's.
QString chosenCode(const ui::ComboBox* names, const ui::ComboBox* codes)
{
    // The administrator is recognised by name before the index is used, so this case does not
    // depend on what the code list holds.
    if (names->Text() == kAdministrator)
        return QStringLiteral("@@@@");
    // The lists are filled in pairs, so a name at index 2 has its code at index 2. When no entry
    // is selected the result is a null string.
    const int index = names->ListIndex();
    return index < 0 ? QString() : codes->List(index);
}

// The project rows of the two windows: labelled boxes at the left, the buttons at the right.
QGridLayout* passwordLayout(QWidget* form, std::initializer_list<std::pair<QLabel*, QWidget*>> rows,
                            QPushButton* ok, QPushButton* cancel)
{
    // The first pair must be the project list, because its box is the one widened to a whole
    // project name below.
    auto* layout = new QGridLayout(form);
    // The project list shows a whole Project.ProjectName.
    ui::showCharacters(rows.begin()->second, 24);
    int row = 0;
    for (const auto& [label, box] : rows) {
        label->setBuddy(box);
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1);
        ++row;
    }
    // By now row holds the number of rows, three for the password window and two for the login,
    // and the button column spans that many.
    layout->addLayout(ui::buttonColumn({ok, cancel}), 0, 2, row, 1, Qt::AlignTop);
    return layout;
}

} // namespace

mdiPassWord::mdiPassWord(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiPassWord"));
    setWindowTitle(QStringLiteral("Change password"));
    Label1 = ui::label(this, "Label1", QStringLiteral("&Project:"));
    cmbProject = ui::comboBox(this, "cmbProject", ui::ComboBox::Dropdown);
    Label3 = ui::label(this, "Label3", QStringLiteral("&New password:"));
    txtNewpwd = passwordBox(this, "txtNewpwd", 50);
    Label4 = ui::label(this, "Label4", QStringLiteral("Verif&y:"));
    txtVerifypwd = passwordBox(this, "txtVerifypwd", 50);
    cmdOk = ui::button(this, "cmdOk", QStringLiteral("OK"));
    cmbCancel = ui::button(this, "cmbCancel", QStringLiteral("Cancel"));
    cmbCode = ui::comboBox(this, "cmbCode", ui::ComboBox::Dropdown);
    // Hidden, because it just carries the code for each row of cmbProject.
    cmbCode->hide();
    passwordLayout(this, {{Label1, cmbProject}, {Label3, txtNewpwd}, {Label4, txtVerifypwd}}, cmdOk, cmbCancel);
    m_roles->setDefaultButton(cmdOk);
    m_roles->setCancelButton(cmbCancel);
    connect(cmdOk, &QPushButton::clicked, this, &mdiPassWord::cmdOK_Click);
    connect(cmbCancel, &QPushButton::clicked, this, &mdiPassWord::cmbCancel_Click);
}

void mdiPassWord::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Form_Load adds to the lists without clearing them, so a second run would show each
        // project twice.
        m_loaded = true;
        Form_Load();
    }
}

void mdiPassWord::Form_Load()
{
    ReportErrors([&] {
        for (const ProjectChoice& project : PasswordProjects(*cdata().dbCurrent)) {
            cmbProject->AddItem(project.name);
            cmbCode->AddItem(project.code);
        }
    });
}

// Checks from the top field down and stops at the first fault, with the focus on the field to
// correct. Nothing is written until the checks have passed.
void mdiPassWord::cmdOK_Click()
{
    ReportErrors([&] {
        auto refuse = [](const QString& message, QWidget* focus) {
            ui::MsgBox(message, ui::vbInformation);
            focus->setFocus();
        };
        if (cmbProject->Text().isEmpty())
            return refuse(QStringLiteral("Project must be specified"), cmbProject);
        bool known = false;
        // The box also accepts typed text, so the name is looked up in the list. The comparison is
        // exact: a name that differs in case counts as unknown.
        for (int i = 0; i < cmbProject->ListCount() && !known; ++i)
            known = cmbProject->List(i) == cmbProject->Text();
        if (!known)
            return refuse(QStringLiteral("Project unknown"), cmbProject);
        if (txtNewpwd->Text() != txtVerifypwd->Text())
            return refuse(QStringLiteral("Please verify your password"), txtNewpwd);
        const QString code = chosenCode(cmbProject, cmbCode);
        // Carries the store's answer out of the write. WriteFailure reports a write that went
        // wrong, while false here means that the write ran but there was no project with this
        // code.
        bool found = true;
        if (const auto failure = WriteFailure<db::Error>(lcTables(), kUpdateFailed, [&] {
                found = SetProjectPassword(*cdata().dbCurrent, *cdata().wspCurrent, code, txtNewpwd->Text());
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        if (!found)
            ui::MsgBox(QStringLiteral("Logon user failed (Cannot find project)"), ui::vbInformation);
        ui::RunLater(this, [this] { ui::UnloadForm(this); });
    });
}

void mdiPassWord::cmbCancel_Click()
{
    ui::UnloadForm(this);
}

mdiSelectProject::mdiSelectProject(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiSelectProject"));
    setWindowTitle(QStringLiteral("Select"));
    Label1 = ui::label(this, "Label1", QStringLiteral("&Project:"));
    cmbProject = ui::comboBox(this, "cmbProject", ui::ComboBox::Dropdown);
    Label2 = ui::label(this, "Label2", QStringLiteral("Pa&ssword:"));
    txtPassword = passwordBox(this, "txtPassword", 10);
    cmdOk = ui::button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmbCode = ui::comboBox(this, "cmbCode", ui::ComboBox::Dropdown);
    cmbCode->hide();
    passwordLayout(this, {{Label1, cmbProject}, {Label2, txtPassword}}, cmdOk, cmdCancel);
    resize(ui::twipsToPixels(5450), ui::twipsToPixels(1875));
    // Placed relative to the splash window, 200 twips to the right and 2670 down from its corner.
    // Without a splash the position is left alone.
    if (QWidget* splash = ui::findForm(QStringLiteral("frmSplash")))
        move(splash->x() + ui::twipsToPixels(200), splash->y() + ui::twipsToPixels(2670));
    m_roles->setDefaultButton(cmdOk);
    m_roles->setCancelButton(cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &mdiSelectProject::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSelectProject::cmdCancel_Click);
    // The lists are filled here and not on the first show, so they are ready as soon as the window
    // exists. The focus then goes to the password, as the last project may already be selected.
    cmdUpdate_Click();
    txtPassword->setFocus();
}

// Clears both lists before filling them, so it can be run again.
void mdiSelectProject::cmdUpdate_Click()
{
    ReportErrors([&] {
        cmbProject->Clear();
        cmbCode->Clear();
        cmbProject->AddItem(kAdministrator);
        cmbCode->AddItem(QStringLiteral("@@@@"));
        // The administrator's entry was added above this test, so it is offered even when no
        // database is set or the database does not open.
        if (cdata().strDbName.isEmpty() || !OpenDB(cdata().strDbName, false))
            return;
        const QList<ProjectChoice> projects = LoginProjects(*cdata().dbCurrent);
        for (const ProjectChoice& project : projects) {
            cmbProject->AddItem(project.name);
            cmbCode->AddItem(project.code);
        }
        // The administrator takes row 0, which moves the projects one row down: a last opened
        // project at index 2 is row 3 in the box. A negative index means there is none, and no row
        // is selected.
        if (const int last = LastOpenedIndex(projects); last >= 0)
            cmbProject->setListIndex(last + 1);
    });
}

void mdiSelectProject::cmdOK_Click()
{
    ReportErrors([&] {
        if (cmbProject->Text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Project name required"), ui::vbInformation);
            return;
        }
        ui::UnloadForm(QStringLiteral("frmSplash"));
        const QString code = chosenCode(cmbProject, cmbCode);
        // Both refusals return before cdata or the main form is touched, and the window stays open
        // for another try.
        switch (CheckProjectPassword(*cdata().dbCurrent, *cdata().wspCurrent, code, txtPassword->Text())) {
        case ProjectLogin::NoProject: ui::MsgBox(QStringLiteral("Incorrect Project name"), ui::vbInformation); return;
        case ProjectLogin::WrongPassword: ui::MsgBox(QStringLiteral("Incorrect password"), ui::vbInformation); return;
        case ProjectLogin::Accepted: break;
        }
        const bool administrator = cmbProject->Text() == kAdministrator;
        mdiMainForm* mainForm = mdiMainForm::instance();
        if (administrator) {
            if (mainForm)
                mainForm->SetAdministrator();
            // Code and name are set together in both branches, also when there is no main form;
            // the rest of the program reads the current project from them.
            cdata().strProjectCode = QStringLiteral("@@@@");
            cdata().strProject = kAdministrator;
        } else {
            if (mainForm)
                mainForm->SetCommonUser();
            cdata().strProjectCode = code;
            cdata().strProject = cmbProject->Text();
        }
        if (const auto failure = WriteFailure<db::Error>(lcTables(), kUpdateFailed, [&] {
                RecordProjectOpened(*cdata().dbCurrent, *cdata().wspCurrent, code, QDateTime::currentDateTime());
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        // Must be set before close(), or closeEvent would ask whether to leave the program after a
        // successful login.
        m_settled = true;
        close();
        // openOverview may not be set, hence the test. The wait cursor lasts for the block, that
        // is, until the overview has opened.
        if (!administrator && startUpWindows().openOverview) {
            ui::WaitCursor wait;
            startUpWindows().openOverview();
        }
    });
}

void mdiSelectProject::cmdCancel_Click()
{
    // With m_settled false, Cancel gets the same question as closing the window by its frame.
    m_settled = false;
    close();
}

void mdiSelectProject::closeEvent(QCloseEvent* event)
{
    // The login is done, so the window closes without a question. deleteLater waits for the event
    // loop, as cmdOK_Click is still running when it calls close().
    if (m_settled) {
        QWidget::closeEvent(event);
        deleteLater();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to exit ") + ui::programTitle() + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
        // Ignoring the event keeps the window open, and nothing has been changed up to this point.
        event->ignore();
        return;
    }
    if (mdiMainForm* mainForm = mdiMainForm::instance())
        mainForm->CloseForm = true;
    ui::UnloadForm(QStringLiteral("frmSplash"));
    // The answer has been given; a further close before the deferred delete takes the short way
    // above and does not ask again.
    m_settled = true;
    QWidget::closeEvent(event);
    deleteLater();
}

} // namespace quorvel
