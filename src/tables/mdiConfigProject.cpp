/*
 * Runs one window that switches between browsing a grid of projects and editing a single record in
 * the boxes above it. The mode in m_mode decides whether cmdOK closes the window, adds a project
 * or updates one. The first show sets the captions and fills the grid; Add and Edit unlock the
 * boxes, and saving or cancelling locks and clears them again through setEditing. A project's code
 * travels in the grid's zero-width column and, during an edit, in the hidden txtCode, which is the
 * key the update is saved under.
 */
#include "tables/mdiConfigProject.h"

#include "app/CApplication.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/FormSupport.h"
#include "tables/ProjectStore.h"
#include "tables/mdiPassWord.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

// What both password boxes of an edit hold for a project with a password: shown as a password would be,
// made of a character no one types. Boxes still holding it keep the stored password; a box the user
// edits drops it, so one Backspace empties the box and a typed character starts a new password.
const QChar kKeptPasswordChar(0xE000);
// Built from the character above during static initialisation, so the two must stay in this order.
// cmdEdit_Click puts it in the boxes and cmdOK_Click compares against the whole string.
const QString kKeptPassword(8, kKeptPasswordChar);

} // namespace

// Builds and wires the controls without opening the database; that waits for the first show, so an
// owner can still change TableDesc, NameLabel and OpCoLabel after construction.
mdiConfigProject::mdiConfigProject(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiConfigProject"));
    txtName = ui::textBox(this, "txtName", 24);
    txtOperatingCompany = ui::textBox(this, "txtOperatingCompany", 20);
    txtBudget = ui::textBox(this, "txtBudget");
    txtPassword = ui::textBox(this, "txtPassword", 10);
    txtPasswordVerify = ui::textBox(this, "txtPasswordVerify", 10);
    txtCode = ui::textBox(this, "txtCode");
    txtCode->hide();
    for (ui::TextBox* box : {txtPassword, txtPasswordVerify}) {
        box->setEchoMode(QLineEdit::Password);
        box->setSelectAllOnFocus(true);
        // textEdited fires for the user's edits but not for setText, so cmdEdit_Click can put the
        // marker in without this handler stripping it, and the setText below doesn't call the
        // handler again.
        connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
            if (text.contains(kKeptPasswordChar))
                box->setText(QString(text).remove(kKeptPasswordChar));
        });
    }
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Close"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    std::tie(Frame1, ConfigGrid, cmdAdd, cmdEdit, cmdDelete) = NewEditorFrame(this, QStringLiteral("Projects"));

    auto* form = new QFormLayout;
    lblName = ui::caption(this, QStringLiteral("&Name:"), txtName);
    lblOperatingCompany = ui::caption(this, QStringLiteral("&Company:"), txtOperatingCompany);
    form->addRow(lblName, txtName);
    form->addRow(lblOperatingCompany, txtOperatingCompany);
    form->addRow(ui::caption(this, QStringLiteral("&Budget (USD):"), txtBudget), txtBudget);
    form->addRow(ui::caption(this, QStringLiteral("Passwo&rd:"), txtPassword), txtPassword);
    form->addRow(ui::caption(this, QStringLiteral("&Verify password:"), txtPasswordVerify), txtPasswordVerify);
    auto* layout = new QGridLayout(this);
    layout->addLayout(form, 0, 0);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}), 0, 1, Qt::AlignTop);
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(ConfigGrid, 0, 0, 4, 1);
    frameLayout->addWidget(cmdAdd, 0, 1);
    frameLayout->addWidget(cmdEdit, 1, 1);
    frameLayout->addWidget(cmdDelete, 3, 1);
    layout->addWidget(Frame1, 1, 0, 1, 2);
    SizeFrameOnFirstShow(this, 8625, 5270);
    ui::setTabOrder({txtName, txtOperatingCompany, txtBudget, txtPassword, txtPasswordVerify, cmdOK, cmdCancel, cmdAdd,
                     cmdEdit, cmdDelete});

    m_roles->setDefaultButton(cmdOK);
    m_roles->setCancelButton(cmdCancel);
    ConnectEditorButtons(this);
    DoubleClickPressesEdit(ConfigGrid, cmdEdit);
    CleanOnLeave({txtName, txtOperatingCompany});
}

void mdiConfigProject::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag is set before the load, so hiding and showing the window again, or a nested show
    // during the load, doesn't add the projects to the grid a second time.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiConfigProject::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Refreshes the project selection window if it is open, as projects may have changed here.
    // With no such form the cast gives null and nothing happens.
    if (auto* login = qobject_cast<mdiSelectProject*>(ui::findForm(QStringLiteral("mdiSelectProject"))))
        login->cmdUpdate_Click();
}

void mdiConfigProject::Form_Load()
{
    ReportErrors([&] {
        setWindowTitle(TableDesc);
        Frame1->setTitle(TableDesc);
        ConfigGrid->setToolTip(TableDesc + QStringLiteral(" overview"));
        lblName->setText(NameLabel + QLatin1Char(':'));
        lblOperatingCompany->setText(OpCoLabel + QLatin1Char(':'));
        InitProjectGrid();
        if (!FillProjectGrid())
            return;
        // setEditing(false) enables Edit and Delete whatever the table holds, so the check for an
        // existing project has to come after it.
        setEditing(false);
        m_mode = BrowseMode;
        const bool any = AnyProjectRow(*cdata().dbCurrent);
        cmdEdit->setEnabled(any);
        cmdDelete->setEnabled(any);
    });
}

// Rebuilds the grid down to its header row. Afterwards Rows() is 1, and the other methods rely on
// that: more than one row means there are projects listed. Call it before FillProjectGrid, which
// only appends.
void mdiConfigProject::InitProjectGrid()
{
    ConfigGrid->setRows(0);
    ConfigGrid->setCols(4);
    // mid(1) drops the mnemonic sign, so "&Name" gives "Name". A label without a leading "&" would
    // lose its first letter here.
    ConfigGrid->AddItem(QStringLiteral(" \t \t") + NameLabel.mid(1).left(10) + QLatin1Char('\t') +
                        OpCoLabel.mid(1).left(10));
    ConfigGrid->setRow(0);
    ConfigGrid->setRows(2);
    ConfigGrid->setFixedRows(1);
    ConfigGrid->setFixedCols(1);
    ConfigGrid->setRows(1);
    // Column 1 holds the project code; its zero width hides it from the user while selectedCode
    // can still read it.
    const int widths[] = {250, 0, 2875, 2875};
    for (int col = 0; col < 4; ++col)
        ConfigGrid->setColWidth(col, widths[col]);
}

bool mdiConfigProject::FillProjectGrid()
{
    if (!OpenDB(cdata().strDbName, false)) {
        // The unload is queued because this can run inside showEvent, by way of Form_Load; the
        // window isn't torn down while it is still being shown.
        ui::RunLater(this, [this] { ui::UnloadForm(this); });
        return false;
    }
    return ReportErrors([&] {
        for (const QString& item : ProjectGridItems(*cdata().dbCurrent))
            ConfigGrid->AddItem(item);
        // Row 0 is the header, so the first project becomes the current row, ready for Edit or
        // Delete.
        if (ConfigGrid->Rows() > 1)
            ConfigGrid->setRow(1);
    });
}

bool mdiConfigProject::ValidateProjectFields()
{
    if (txtBudget->Text().isEmpty())
        txtBudget->setText(QStringLiteral("0"));
    int focus = 0;
    const QString list = ProjectFieldProblems(
        {txtName->Text(), txtOperatingCompany->Text(), txtBudget->Text(), txtPassword->Text()},
        txtPasswordVerify->Text(), focus);
    // ProjectFieldProblems reports the box to visit as an index into this array, so the order here
    // must match its numbering. 0 leaves the focus alone; 3, for example, moves it to txtBudget.
    ui::TextBox* boxes[] = {nullptr, txtName, txtOperatingCompany, txtBudget, txtPasswordVerify};
    if (boxes[focus])
        boxes[focus]->setFocus();
    if (list.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The following field(s) are required: \n") + list, ui::vbInformation);
    return false;
}

// Switches the controls between the two states but leaves m_mode to the caller, which must set it
// to match. Going back to browsing also wipes the boxes and txtCode, so nothing from one record
// carries over into the next edit.
void mdiConfigProject::setEditing(bool editing)
{
    cmdAdd->setEnabled(!editing);
    cmdEdit->setEnabled(!editing);
    cmdDelete->setEnabled(!editing);
    ConfigGrid->setEnabled(!editing);
    cmdCancel->setEnabled(editing);
    cmdCancel->setVisible(editing);
    cmdOK->setText(editing ? QStringLiteral("OK") : QStringLiteral("Close"));
    for (ui::TextBox* box : {txtName, txtOperatingCompany, txtBudget, txtPassword, txtPasswordVerify}) {
        box->setEnabled(editing);
        if (!editing)
            box->setText(QString());
    }
    for (ui::TextBox* box : {txtPassword, txtPasswordVerify})
        box->setToolTip(QString());
    if (!editing)
        txtCode->setText(QString());
}

// Reads the code from the grid's current row. The side effect is that the grid's current column
// stays at 1.
QString mdiConfigProject::selectedCode()
{
    ConfigGrid->setCol(1);
    return ConfigGrid->Text();
}

void mdiConfigProject::cmdAdd_Click()
{
    setEditing(true);
    for (ui::TextBox* box : {txtName, txtOperatingCompany, txtBudget, txtPassword, txtPasswordVerify, txtCode})
        box->setText(QString());
    m_mode = AddMode;
    txtName->setFocus();
}

void mdiConfigProject::cmdEdit_Click()
{
    const bool ran = ReportErrors([&] {
        setEditing(true);
        // The boxes were emptied on the way back to browsing, so this puts in a "0" that stands
        // when the stored budget is empty; a stored budget replaces it further down.
        if (txtBudget->Text().isEmpty())
            txtBudget->setText(QStringLiteral("0"));
        if (!OpenDB(cdata().strDbName, false)) {
            ui::MsgBox(QStringLiteral("Error opening database file"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        // The record is read afresh by its code; the grid supplies only the key, not the values to
        // edit.
        const std::optional<ProjectRecord> project = ReadProject(*cdata().dbCurrent, selectedCode());
        if (!project) {
            ui::MsgBox(QStringLiteral("Error opening recordset 'Project'"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        txtCode->setText(project->code);
        txtName->setText(project->name);
        txtOperatingCompany->setText(project->operating);
        if (!project->budget.isEmpty())
            txtBudget->setText(project->budget);
        if (ProjectHasPassword(*cdata().dbCurrent, project->code)) {
            for (ui::TextBox* box : {txtPassword, txtPasswordVerify}) {
                box->setText(kKeptPassword);
                box->setToolTip(QStringLiteral("The project has a password. Empty both boxes to remove it, or "
                                               "type a new one in both."));
            }
        }
        // Set only once the record is in the boxes. Each failure before this point goes through
        // cmdCancel_Click, so OK can't save a half-loaded project.
        m_mode = EditMode;
        txtName->setFocus();
    });
    if (!ran)
        cmdCancel_Click();
}

// Also serves as the way back when an edit fails to start. The row check follows setEditing
// because that call enables Edit, Delete and the grid even when only the header is left.
void mdiConfigProject::cmdCancel_Click()
{
    const bool any = ConfigGrid->Rows() > 1;
    setEditing(false);
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(any);
    cmdDelete->setEnabled(any);
    ConfigGrid->setEnabled(any);
    m_mode = BrowseMode;
}

void mdiConfigProject::browseAfterSave(bool refill)
{
    setEditing(false);
    InitProjectGrid();
    if (refill)
        FillProjectGrid();
    m_mode = BrowseMode;
}

// A save has three outcomes. Refused input leaves saved false and ran true, so the boxes keep
// their text for correction; success returns to browsing with a refilled list; a reported error
// returns to browsing without refilling.
void mdiConfigProject::cmdOK_Click()
{
    if (m_mode == BrowseMode) {
        ui::UnloadForm(this);
        return;
    }
    bool saved = false;
    const bool ran = ReportErrors([&] {
        const bool adding = m_mode == AddMode;
        // Both names are refused for new projects only, and the comparison is exact, including
        // case.
        if (adding && (txtName->Text() == QLatin1String("Administrator") ||
                       txtName->Text() == QLatin1String("Supplier"))) {
            ui::MsgBox(QStringLiteral("Illegal Project name"), ui::vbInformation);
            return;
        }
        if (!ValidateProjectFields())
            return;
        // The last value asks to keep the stored password, and it is true only while both boxes
        // still hold the marker. In add mode the boxes start empty, so it is false there.
        const ProjectInput input{txtName->Text(), txtOperatingCompany->Text(), txtBudget->Text(), txtPassword->Text(),
                                 txtPassword->Text() == kKeptPassword && txtPasswordVerify->Text() == kKeptPassword};
        if (adding)
            AddProject(*cdata().dbCurrent, *cdata().wspCurrent, input);
        else
            UpdateProject(*cdata().dbCurrent, *cdata().wspCurrent, txtCode->Text(), input);
        // Reached only when the add or update returned normally; an error thrown by either skips
        // it.
        saved = true;
    });
    if (saved || !ran)
        browseAfterSave(saved);
}

void mdiConfigProject::cmdDelete_Click()
{
    // Turns the database's refusal to delete a referenced record into a plain message; other
    // errors are shown as usual.
    const auto report = [](int number, const QString& description) {
        if (number == db::err::RecordReferenced)
            ui::MsgBox(QStringLiteral("You cannot delete a record with relations"), ui::vbInformation);
        else
            ShowErrorMessage(number, description);
    };
    ReportErrorsWith(report, [&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        db::Database& db = *cdata().dbCurrent;
        const QString code = selectedCode();
        const std::optional<ProjectRecord> project = ReadProject(db, code);
        if (!project) {
            ui::MsgBox(QStringLiteral("Error Locating Selected Item"), ui::vbInformation);
            return;
        }
        // Checked before the question, so the user isn't asked to confirm a deletion that would
        // then be refused.
        if (const QString refusal = ProjectDeleteRefusal(db, *project); !refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::vbInformation);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + project->code + QStringLiteral(" : ") +
                           project->name + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        if (!DeleteProject(db, code)) {
            ui::MsgBox(QStringLiteral("Error Locating Selected Item"), ui::vbInformation);
            return;
        }
        InitProjectGrid();
        FillProjectGrid();
    });
}

} // namespace quorvel
