/*
 * Edits the company table: a grid lists the companies, and the boxes above it hold the one being
 * added or changed. lngEditMode steers the window: 2 is browsing, 1 adding and 0 editing, and
 * cmdOK closes in the first and saves in the others. cmdAdd_Click and cmdEdit_Click leave browsing
 * through startEditing; cmdCancel_Click and toBrowseAfterSave return to it. Load has to run before
 * the grid is used, and the grid's current row decides which record is read, updated or deleted.
 * On closing, the window that opened the editor is brought up to date.
 */
#include "tables/mdiConfigCompany.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "app/mdiMainForm.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/sys/ShellOpen.h"
#include "platform/sys/WorkFolder.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "tables/FormSupport.h"
#include "tables/Tables.h"
#include "tables/TablesLog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kAdministrator = QStringLiteral("Administrator");

// The company's fields start locked; the required ones are coloured.
ui::TextBox* field(QWidget* parent, const char* name, int maxLength, bool required)
{
    ui::TextBox* t = ui::textBox(parent, name, maxLength);
    t->setEnabled(false);
    if (required)
        t->setBackColor(ui::RequiredFieldColour);
    return t;
}

// Goes by the project's name. Form_QueryUnload uses it to leave the overview's display alone in
// that project.
bool isAdministrator()
{
    return cdata().strProject == kAdministrator;
}

} // namespace

mdiConfigCompany::mdiConfigCompany(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiConfigCompany"));
    setWindowTitle(QStringLiteral("Suppliers and manufacturers"));

    txtName = field(this, "txtName", 30, true);
    txtAddress1 = field(this, "txtAddress1", 19, true);
    txtAddress2 = field(this, "txtAddress2", 19, true);
    txtAddress3 = field(this, "txtAddress3", 19, true);
    txtCountry = field(this, "txtCountry", 20, true);
    txtPhone = field(this, "txtPhone", 25, true);
    txtFax = field(this, "txtFax", 25, false);
    txtFocalPoint = field(this, "txtFocalPoint", 20, true);
    txtEmail = field(this, "txtEmail", 50, false);

    lblAbbrevName = ui::label(this, "lblAbbrevName", QStringLiteral("Abbrev. name:"));
    lblAbbreviatedName = ui::label(this, "lblAbbreviatedName");
    lblSupplierCode = ui::label(this, "lblSupplierCode", QStringLiteral("&Supplier code:"));
    lblSupplCode = ui::label(this, "lblSupplCode");
    CmdAbbrevName = ui::button(this, "CmdAbbrevName", QStringLiteral("..."));

    // Names and captions differ here: cmdCancel, captioned "Select", drops the input and returns
    // to the list, while cmdClose, captioned "Cancel", closes the window. cmdOK switches between
    // "Save" and "Close".
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Save"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Select"));
    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Cancel"));
    cmdExport = ui::button(this, "cmdExport", QStringLiteral("E&xport"));
    cmdMail = ui::button(this, "cmdMail", QStringLiteral("&E-Mail"));
    cmdMail->setEnabled(false);

    std::tie(Frame1, ConfigGrid, cmdAdd, cmdEdit, cmdDelete) =
        NewEditorFrame(this, QStringLiteral("Suppliers and manufacturers"));

    // Fields on the left, the window's buttons on the right, the list below.
    auto* fieldsGrid = new QGridLayout;
    ui::FormGrid form(fieldsGrid);
    // Form_Load finds this row by its object name to hide it, so the name has to stay the same in
    // both places.
    auto* abbrevRow = ui::named<QWidget>(this, "abbrevRow");
    auto* abbrevLayout = new QHBoxLayout(abbrevRow);
    abbrevLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblAbbrevName, lblAbbreviatedName, lblSupplierCode, lblSupplCode,
                                                      CmdAbbrevName})
        abbrevLayout->addWidget(w);
    form.place(0, 0, abbrevRow, 3);
    form.addRow(ui::label(this, "lblName", QStringLiteral("&Name:")), txtName);
    form.addRow(ui::label(this, "lblAddress", QStringLiteral("A&ddress:")), txtAddress1);
    form.place(form.nextRow(), 1, txtAddress2);
    form.place(form.nextRow(), 1, txtAddress3);
    form.addRow(ui::label(this, "lblCountry", QStringLiteral("Countr&y:")), txtCountry);
    form.addRow(ui::label(this, "lblPhone", QStringLiteral("&Phone:")), txtPhone);
    form.addRow(ui::label(this, "lblFax", QStringLiteral("Fa&x:")), txtFax);
    form.addRow(ui::label(this, "lblFocalPoint", QStringLiteral("&Contact Person:")), txtFocalPoint);
    form.addRow(ui::label(this, "lblEmail", QStringLiteral("E-&Mail:")), txtEmail);
    fieldsGrid->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(fieldsGrid, 1);
    top->addLayout(ui::buttonColumn({cmdOK, cmdCancel, cmdExport, cmdClose, cmdMail}));

    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(ConfigGrid, 1);
    frameLayout->addLayout(ui::buttonColumn({cmdAdd, cmdEdit, cmdDelete}));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1, 1);

    m_roles->setDefaultButton(cmdOK);
    m_roles->setCancelButton(cmdCancel);

    ConnectEditorButtons(this);
    DoubleClickPressesEdit(ConfigGrid, cmdEdit);
    connect(cmdClose, &QPushButton::clicked, this, &mdiConfigCompany::cmdClose_Click);
    connect(cmdExport, &QPushButton::clicked, this, &mdiConfigCompany::cmdExport_Click);
    connect(cmdMail, &QPushButton::clicked, this, &mdiConfigCompany::cmdMail_Click);
    connect(CmdAbbrevName, &QPushButton::clicked, this, &mdiConfigCompany::CmdAbbrevName_Click);
    // Phone and fax are left out, as their keys are filtered below; the e-mail box is cleaned in
    // its own handler.
    CleanOnLeave({txtName, txtAddress1, txtAddress2, txtAddress3, txtCountry, txtFocalPoint});
    connect(txtEmail, &ui::TextBox::LostFocus, this, &mdiConfigCompany::txtEmail_LostFocus);
    // Code that fills or empties the boxes clears the flag afterwards, so that its own changes do
    // not count as the user's input.
    for (ui::TextBox* box : {txtName, txtCountry, txtFocalPoint, txtEmail})
        connect(box, &ui::TextBox::Change, this, [this] { blnChanged = true; });
    for (ui::TextBox* box : {txtPhone, txtFax})
        connect(box, &ui::TextBox::KeyPress, this, [](int& keyAscii) {
            // The key comes by reference, and setting it to 0 drops the character.
            if (!PhoneKeyAllowed(keyAscii))
                keyAscii = 0;
        });
}

// The group that is enabled, disabled and cleared together. A new input box belongs both here and
// in fields().
QList<ui::TextBox*> mdiConfigCompany::boxes() const
{
    return {txtName, txtAddress1, txtAddress2, txtAddress3, txtCountry, txtPhone, txtFax, txtFocalPoint, txtEmail};
}

CompanyFields mdiConfigCompany::fields() const
{
    // Filled by position, so the order has to follow the members of CompanyFields.
    return {txtName->Text(),  txtAddress1->Text(), txtAddress2->Text(),   txtAddress3->Text(), txtCountry->Text(),
            txtPhone->Text(), txtFax->Text(),      txtFocalPoint->Text(), txtEmail->Text()};
}

void mdiConfigCompany::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Load();
}

void mdiConfigCompany::Load()
{
    // Runs once, whether the first call comes from showing the window or from a caller that needs
    // the grid earlier. A second Form_Load would throw a started edit back to browsing. The flag
    // is set first, so a nested call returns at once.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void mdiConfigCompany::Form_Load()
{
    OuterWindow(this)->resize(ui::twipsToPixels(7145), ui::twipsToPixels(6725));
    findChild<QWidget*>(QStringLiteral("abbrevRow"))->hide();
    txtEmail->setBackColor(ui::RequiredFieldColour);
    // The grid needs its header and columns before FillCompanyGrid appends the rows.
    InitCompanyGrid();
    if (!FillCompanyGrid())
        return;
    blnChanged = false;
    // Browsing: cmdOK now reads "Close", and it also takes the cancel role, so cancelling closes
    // the window.
    lngEditMode = 2;
    cmdOK->setText(QStringLiteral("Close"));
    m_roles->setCancelButton(cmdOK);
    for (QPushButton* b : {cmdClose, cmdCancel, cmdExport, CmdAbbrevName, cmdMail})
        b->hide();
    ReportErrors([&] {
        // With no company in the table, only adding makes sense.
        if (!AnyCompany(*cdata().dbCurrent)) {
            cmdEdit->setEnabled(false);
            cmdDelete->setEnabled(false);
            ConfigGrid->setEnabled(false);
        }
    });
}

void mdiConfigCompany::InitCompanyGrid()
{
    // The row count goes 0, 1, 2, 1: emptied, header added, one row more so that the header can be
    // fixed beside a normal row, then back to the header alone.
    ConfigGrid->setRows(0);
    ConfigGrid->setCols(11);
    ConfigGrid->AddItem(
        QStringLiteral(" \t \tName\tContactPerson\tAddress\tAddress\tAddress\tCountry\tPhone\tFax\tE-Mail"));
    ConfigGrid->setRow(0);
    ConfigGrid->setRows(2);
    ConfigGrid->setFixedRows(1);
    ConfigGrid->setFixedCols(2);
    ConfigGrid->setRows(1);
    // Column 0 has no width because it holds the company's id, which currentId() reads and the
    // user need not see. The name is in column 2. There has to be one width for each of the 11
    // columns.
    const int widths[] = {0, 250, 1700, 1700, 1500, 1500, 1500, 1500, 1500, 1500, 1500};
    for (int c = 0; c < 11; ++c)
        ConfigGrid->setColWidth(c, widths[c]);
}

// Appends to what is there, so InitCompanyGrid must run first or the companies would be listed
// twice. The result tells Form_Load whether to go on.
bool mdiConfigCompany::FillCompanyGrid()
{
    return ReportErrors([&] {
        ui::WaitCursor hourglass;
        const QStringList items = CompanyGridItems(*cdata().dbCurrent);
        cmdEdit->setEnabled(!items.isEmpty());
        cmdDelete->setEnabled(!items.isEmpty());
        for (const QString& item : items)
            ConfigGrid->AddItem(item);
        // Without companies the header is the only row, and there is no row 1 to select.
        if (!items.isEmpty())
            ConfigGrid->setRow(1);
    });
}

// Reads the id from the hidden column of the current row and leaves the current column at 0. The
// header's blank cell gives 0, as does any text that is not a number.
qint64 mdiConfigCompany::currentId()
{
    ConfigGrid->setCol(0);
    return ConfigGrid->Text().trimmed().toLongLong();
}

void mdiConfigCompany::startEditing()
{
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdCancel->setEnabled(true);
    // While editing, cancelling means dropping the input rather than closing the window.
    m_roles->setCancelButton(cmdCancel);
    // Keeps the user from choosing another row, since saving asks currentId() again for the record
    // to update.
    ConfigGrid->setEnabled(false);
    cmdOK->setText(QStringLiteral("Save"));
    cmdClose->show();
    // In compact mode the list is hidden, so the button that returns to it stays hidden too.
    if (!m_compact)
        cmdCancel->show();
    cmdExport->show();
    CmdAbbrevName->hide();
    for (ui::TextBox* box : boxes())
        box->setEnabled(true);
}

void mdiConfigCompany::cmdAdd_Click()
{
    // A caller may start adding before the window was ever shown. Loading later would undo the
    // state set here.
    Load();
    startEditing();
    for (ui::TextBox* box : boxes())
        box->setText(QString());
    ConfigGrid->setCol(0);
    // Cleared after the boxes are emptied, so that emptying them does not count as input.
    blnChanged = false;
    lngEditMode = 1;
    txtName->setFocus();
}

void mdiConfigCompany::cmdEdit_Click()
{
    Load();
    startEditing();
    ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false)) {
            ui::MsgBox(QStringLiteral("Error opening database file"), ui::vbInformation);
            return;
        }
        // The record is read afresh by its id, not taken from the grid's cells.
        const auto record = ReadCompany(*cdata().dbCurrent, currentId());
        if (!record) {
            ui::MsgBox(QStringLiteral("Error opening table : ") + QStringLiteral("Company"), ui::vbInformation);
            return;
        }
        lblSupplCode->clear();
        lblAbbreviatedName->clear();
        txtName->setText(record->Name);
        txtAddress1->setText(record->Address1);
        txtAddress2->setText(record->Address2);
        txtAddress3->setText(record->Address3);
        txtCountry->setText(record->Country);
        txtPhone->setText(record->Phone);
        txtFax->setText(record->Fax);
        txtFocalPoint->setText(record->FocalPoint);
        txtEmail->setText(record->EMail);
        // Has to come after the boxes are filled, because a change in a box can set the flag.
        blnChanged = false;
        lngEditMode = 0;
        txtName->setFocus();
    });
}

void mdiConfigCompany::setCompactMode()
{
    // Load first: Form_Load sets the outer window to its full height, and running later it would
    // undo the smaller one set below.
    Load();
    m_compact = true;
    Frame1->hide();
    cmdCancel->hide();
    OuterWindow(this)->resize(OuterWindow(this)->width(), ui::twipsToPixels(5000));
}

void mdiConfigCompany::cmdCancel_Click()
{
    cmdAdd->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdOK->setText(QStringLiteral("Close"));
    m_roles->setCancelButton(cmdOK);
    for (QPushButton* b : {cmdClose, cmdCancel, cmdExport, CmdAbbrevName})
        b->hide();
    // Rows() includes the header, so 1 means an empty list and 2 a single company.
    const bool rows = ConfigGrid->Rows() > 1;
    cmdEdit->setEnabled(rows);
    cmdDelete->setEnabled(rows);
    ConfigGrid->setEnabled(rows);
    for (ui::TextBox* box : boxes()) {
        box->setEnabled(false);
        box->setText(QString());
    }
    blnChanged = false;
    lngEditMode = 2;
}

// Returns to browsing and reads the list again, so the grid shows what was stored. The selection
// goes back to row 1. In compact mode the window stays open with "Close" as its way out.
void mdiConfigCompany::toBrowseAfterSave()
{
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    ConfigGrid->setEnabled(true);
    cmdOK->setText(QStringLiteral("Close"));
    m_roles->setCancelButton(cmdOK);
    for (QPushButton* b : {cmdClose, cmdCancel, cmdExport})
        b->hide();
    for (ui::TextBox* box : boxes()) {
        box->setEnabled(false);
        box->setText(QString());
    }
    // Rebuilding the grid removes the old rows, as FillCompanyGrid only appends.
    InitCompanyGrid();
    FillCompanyGrid();
    lngEditMode = 2;
    // In compact mode the frame is hidden, and its grid cannot take the focus.
    if (Frame1->isVisible())
        ConfigGrid->setFocus();
    blnChanged = false;
}

bool mdiConfigCompany::ValidateCompanyFields()
{
    CompanyField focus = CompanyField::None;
    // The function returns the list of problems as text and names, through focus, the field to go
    // to.
    const QString list = CompanyFieldProblems(fields(), focus);
    // A field missing from this chain ends in nullptr and counts as no problem. A new check that
    // puts the focus on another field therefore needs its own entry here.
    ui::TextBox* target = focus == CompanyField::Name         ? txtName
                          : focus == CompanyField::Address1   ? txtAddress1
                          : focus == CompanyField::Country    ? txtCountry
                          : focus == CompanyField::Phone      ? txtPhone
                          : focus == CompanyField::FocalPoint ? txtFocalPoint
                          : focus == CompanyField::EMail      ? txtEmail
                                                              : nullptr;
    if (!target)
        return true;
    target->setFocus();
    ui::MsgBox(QStringLiteral("The following field(s) are required or incorrect: ") + QLatin1Char('\n') + list,
               ui::vbInformation);
    return false;
}

void mdiConfigCompany::cmdOK_Click()
{
    // In browsing mode the button reads "Close" and nothing is saved.
    if (lngEditMode == 2) {
        ReportErrors([&] {
            db::Database& db = *cdata().dbCurrent;
            // Companies exist but the defaults are still missing, so the main window is asked to
            // go on with its start-up form before this one closes.
            if (AnyCompany(db) && DefaultsMissing(db)) {
                if (mdiMainForm* main = mdiMainForm::instance())
                    main->InitStartUpForm();
            }
        });
        ui::UnloadForm(this);
        return;
    }
    const bool adding = lngEditMode == 1;
    bool leave = true; // to browsing, unless the input stays for correction
    ReportErrors([&] {
        if (!ValidateCompanyFields()) {
            leave = false;
            return;
        }
        if (!OpenDB(cdata().strDbName, false))
            return;
        db::Database& db = *cdata().dbCurrent;
        const CompanyFields f = fields();
        // A new company has no id yet and passes 0. An edited one passes the id of its row, which
        // is still selected because the grid was disabled.
        const qint64 id = adding ? 0 : currentId();
        if (CompanyDuplicateExists(db, f, id)) {
            ui::MsgBox(QStringLiteral("This company/focal point already exists, please edit the existing record"),
                       ui::vbExclamation);
            // The input stays in the boxes, still in the same mode, so the user can correct it and
            // save again.
            leave = false;
            return;
        }
        // Yields a message only when the write failed, so a value here means that the input has to
        // stay.
        if (const auto failure = WriteFailure(
                lcTables(), QStringLiteral("An error ocurred while updating the database, please try again"), [&] {
                    if (adding)
                        InsertCompany(db, *cdata().wspCurrent, f);
                    else
                        UpdateCompany(db, *cdata().wspCurrent, id, f);
                })) {
            ui::MsgBox(*failure, ui::vbInformation);
            leave = false;
            return;
        }
        // Only an edit is passed on to an open overview, with the record's id and its contact
        // person.
        if (OverviewWindow* overview = adding ? nullptr : LoadedOverview())
            overview->showSavedContact(id, f.FocalPoint);
    });
    // Returning to browsing empties the boxes, so it must not happen while the input waits for
    // correction.
    if (leave)
        toBrowseAfterSave();
}

void mdiConfigCompany::cmdClose_Click()
{
    ui::UnloadForm(this);
}

void mdiConfigCompany::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    QWidget::closeEvent(event);
}

void mdiConfigCompany::Form_QueryUnload()
{
    // A window can receive more than one close event; the follow-up work below is done for the
    // first only.
    if (m_unloaded)
        return;
    m_unloaded = true;
    ReportErrors([&] {
        OverviewWindow* overview = LoadedOverview();
        // OpenedFrom names the window that asked for the editor and decides what is refreshed: the
        // overview's details, or its combo boxes.
        if (OpenedFrom == QLatin1String("mdiOverview") && overview) {
            // Cleared before the details are shown again. The cast is needed because the helper
            // takes a QObject, which OverviewWindow's own type does not provide directly.
            ClearDirtyFlag(dynamic_cast<QObject*>(overview));
            if (!isAdministrator())
                overview->ShowOverviewDetails();
        } else if (OpenedFrom == QLatin1String("mdiOverviewSupplierInfo") && overview) {
            if (!isAdministrator())
                overview->refillComboBoxes();
        }
        // The default values need a company to exist, so their menu command is enabled once there
        // is one. The database pointer is tested because the window can close without an open
        // database.
        if (cdata().dbCurrent && AnyCompany(*cdata().dbCurrent)) {
            if (mdiMainForm* main = mdiMainForm::instance())
                main->setMenuEnabled(QStringLiteral("mnuDefaultValues"), true);
        }
    });
}

void mdiConfigCompany::cmdDelete_Click()
{
    const auto report = [](int number, const QString& description) {
        // The database refuses to delete a company that other records refer to. That error gets an
        // explanation the user can act on; other errors show the general message.
        if (number == db::err::RecordReferenced)
            ui::MsgBox(
                QStringLiteral("You cannot delete a company which is a manufacturer or supplier for SPIRs, ") +
                    QStringLiteral("Equipments or Spare parts in this database. To delete this company you first ") +
                    QStringLiteral("have to delete the related item."),
                ui::vbInformation);
        else
            ShowErrorMessage(number, description);
    };
    ReportErrorsWith(report, [&] {
        QString name;
        // The name serves only the question below; if the record is not found, the question
        // appears without it.
        if (OpenDB(cdata().strDbName, false))
            name = CompanyName(*cdata().dbCurrent, currentId()).value_or(QString());
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the company ") + name + QStringLiteral("?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        if (OpenDB(cdata().strDbName, false)) {
            // A false result means that no record with this id was found, and the grid is then
            // left as it is.
            if (!DeleteCompany(*cdata().dbCurrent, currentId())) {
                ui::MsgBox(QStringLiteral("Error locationg selected item"), ui::vbInformation);
                return;
            }
        }
        InitCompanyGrid();
        FillCompanyGrid();
    });
}

void mdiConfigCompany::txtEmail_LostFocus()
{
    // The cleaned text goes back into the box before the check, so the address that is checked is
    // the one that fields() later hands to the save.
    txtEmail->setText(CleanText(txtEmail->Text()));
    if (blnChanged && !IsValidEmail(txtEmail->Text())) {
        ui::MsgBox(QStringLiteral("Please supply a valid E-mail address containing at least ") +
                   QStringLiteral("one '@'-character and one '.'. ") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("The suffix should be a minimal of three characters!") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("Please correct this before continuing."));
        txtEmail->setFocus();
        txtEmail->selectAll();
    }
    blnChanged = true;
}

void mdiConfigCompany::cmdExport_Click()
{
    ReportErrors([&] {
        // Exports what the boxes hold at this moment, including input not yet saved, to a file in
        // the temporary folder.
        const QString file = WriteCompanyExport(
            sys::tempFolder(), CompanyExportLines(lblAbbreviatedName->text(), lblSupplCode->text(), fields()));
        // The desktop's text editor stands in for Notepad.
        sys::ShellOpen(file);
    });
}

void mdiConfigCompany::cmdMail_Click()
{
    ReportErrors([&] {
        ui::WaitCursor hourglass;
        if (txtEmail->Text().isEmpty()) {
            // Gives the normal cursor back before the message box waits for the user.
            hourglass.normal();
            ui::MsgBox(QStringLiteral("There is no E-mail address.") + QStringLiteral("\r\n") +
                           QStringLiteral("Try again."),
                       ui::vbExclamation);
            return;
        }
        // The SPIR of the overview's selected node, when an overview is open and offers it.
        OverviewWindow* overview = LoadedOverview();
        // Stays 0 when no overview is open; the mail text is then made without a selected SPIR.
        const qint32 spirId = overview ? overview->selectedSpir().id() : 0;
        const CompanyMail mail = CompanyMailText(*cdata().dbCurrent, txtFocalPoint->Text(), spirId);
        sys::ShellOpen(CompanyMailLink(txtEmail->Text(), mail));
    });
}

void mdiConfigCompany::CmdAbbrevName_Click()
{
    // The list window can outlive this editor; the guarded pointer turns null then, and the
    // callback does nothing.
    QPointer<mdiConfigCompany> self(this);
    const QString code = lblSupplCode->text();
    const QString name = lblAbbreviatedName->text();
    auto show = [self](const QString& supplierCode, const QString& abbreviatedName) {
        if (!self)
            return;
        self->lblAbbreviatedName->setText(abbreviatedName);
        self->lblSupplCode->setText(supplierCode);
    };
    // One function serves both ends: called with the picked texts it shows them, and called with
    // the texts saved above it restores them on Cancel.
    OpenAbbreviationList(QStringLiteral("Company"), {show, [show, code, name] { show(code, name); }});
}

// Opens the editor on one company, found by its id or, when the id is 0, by its name. An editor
// that is already open is used again.
CompanyEditorResult OpenCompanyEditorOn(qint32 companyId, const QString& name)
{
    auto* editor = qobject_cast<mdiConfigCompany*>(ui::findForm(QStringLiteral("mdiConfigCompany"), Qt::CaseSensitive));
    // Remembers whether the editor was there before, so that a failed search deletes only one
    // created here.
    const bool opened = editor != nullptr;
    if (!editor)
        editor = new mdiConfigCompany;
    // The window is not shown yet, so the grid has to be filled now for the search to find
    // anything.
    editor->Load();
    ui::FlexGrid* grid = editor->ConfigGrid;
    int found = -1;
    for (int row = 1; row < grid->Rows() && found < 0; ++row) {
        // The hidden column 0 holds the id, column 2 the name. Id 12 matches the cell "12"
        // whatever the name; with id 0, "Pumps " matches "Pumps" but not "pumps". The first match
        // ends the loop.
        const bool match = companyId != 0 ? runtime::Val(grid->TextMatrix(row, 0)) == companyId
                                          : grid->TextMatrix(row, 2).trimmed() == name.trimmed();
        if (match)
            found = row;
    }
    if (found < 0) {
        if (!opened)
            delete editor;
        return CompanyEditorResult::NotFound;
    }
    grid->setRow(found);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
    // The editor for the one company: its list and the other companies' commands are hidden.
    editor->setCompactMode();
    ShowMdiChild(editor);
    // Makes Form_QueryUnload show the overview's details again when this editor closes.
    editor->OpenedFrom = QStringLiteral("mdiOverview");
    // Comes last because it reads the record of the row selected above, and because startEditing()
    // has to know of the compact mode to keep cmdCancel hidden.
    editor->cmdEdit_Click();
    return CompanyEditorResult::Opened;
}

} // namespace quorvel
