/*
 * Keeps the list of original manufacturer names, with a grid for browsing and one text box that
 * serves both adding and renaming. m_mode tells cmdOK_Click whether to close, add or rename, while
 * setEditing switches the controls to match; the two have to change together. After a save or a
 * delete the grid is rebuilt from the database instead of being patched.
 * EditOriginalManufacturerOn opens the same window straight in rename, with the grid hidden, and
 * returns once the window is gone. The name passes to the caller through gstrOrigManufacturer,
 * which outlives the window.
 */
#include "tables/mdiOrigManufacturer.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "platform/db/Error.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "tables/FormSupport.h"
#include "tables/OrigManufStore.h"
#include "tables/Tables.h"
#include "tables/TablesLog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace quorvel {

namespace {

const QString kUpdateFailed = QStringLiteral("An error ocurred while updating database, please try again");

// The overview forgets its unsaved changes and shows its node again, as after every visit here.
void settleOverview()
{
    // No overview may be loaded, and then there is nothing to settle. For the administrator the
    // changes are dropped but no node is shown again.
    OverviewWindow* overview = LoadedOverview();
    if (!overview)
        return;
    ClearDirtyFlag(dynamic_cast<QObject*>(overview));
    if (cdata().strProject != QLatin1String("Administrator"))
        overview->ShowOverviewDetails();
}

} // namespace

QString& gstrOrigManufacturer()
{
    // A static inside the function is built at the first call and lives on after the editor is
    // deleted, so the name can still be read then. The reference lets cmdOK_Click write to it.
    static QString name;
    return name;
}

mdiOrigManufacturer::mdiOrigManufacturer(QWidget* parent) : QWidget(parent), m_roles(new ui::ButtonRoles(this))
{
    setObjectName(QStringLiteral("mdiOrigManufacturer"));
    setWindowTitle(QStringLiteral("Original manufacturers"));
    lblDescription = ui::label(this, "lblDescription", QStringLiteral("&Company name:"));
    txtDescription = ui::textBox(this, "txtDescription", 30);
    txtDescription->setEnabled(false);
    lblDescription->setBuddy(txtDescription);
    // Go by the handlers, not by the names: cmdOK changes between Close and Save, cmdCancel reads
    // "Select" and returns to browsing, and cmdClose reads "Cancel" and unloads the window.
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("Close"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Select"));
    cmdCancel->setEnabled(false);
    cmdClose = ui::button(this, "cmdClose", QStringLiteral("Cancel"));
    // The order in the tie must match the tuple that NewEditorFrame returns; two buttons swapped
    // here would still compile.
    std::tie(Frame1, ConfigGrid, cmdAdd, cmdEdit, cmdDelete) = NewEditorFrame(this, QStringLiteral("Companies"));
    lblSupplierCode = ui::label(this, "lblSupplierCode", QStringLiteral("&Supplier code:"));
    lblSupplCode = ui::label(this, "lblSupplCode");
    lblOAbbrevName = ui::label(this, "lblOAbbrevName", QStringLiteral("Abbrev. Name:"));
    lblOAbbreviatedName = ui::label(this, "lblOAbbreviatedName");
    CmdOAbbrevName = ui::button(this, "CmdOAbbrevName", QStringLiteral("..."));

    ui::moveTwips(lblDescription, 120, 180, 1335, 255);
    // The caption keeps its whole text in a wider font; the box then starts after it.
    lblDescription->adjustSize();
    // The box starts at 1440 twips unless the caption needs more. A caption 1500 twips wide gives
    // 120 + 1500 + 60 = 1680, and the box then asks for 4335 - 1680 = 2655, so its right edge
    // stays at 4335.
    const int boxLeft = std::max(1440, 120 + ui::widthTwips(lblDescription) + 60);
    // The box shows a whole company name; where it needs more than the design, the buttons beside it,
    // the list's frame and the window make room.
    ui::showLongestValues({txtDescription});
    ui::placeTwips(txtDescription, boxLeft, 120, 4335 - boxLeft, 315);
    // Measured on the placed box, as it may have come out wider than asked. In the design the
    // right edge is at 4335, and 4335 + 225 - 4560 gives 0. An edge at 4800 gives 465, and the
    // buttons, the frame, the grid and the window then shift or grow by that amount.
    m_widerTwips = std::max(0, ui::pixelsToTwips(txtDescription->geometry().right()) + 225 - 4560);
    ui::moveTwips(cmdOK, 4560 + m_widerTwips, 120, 1095, 375);
    ui::moveTwips(cmdCancel, 4560 + m_widerTwips, 600, 1095, 375);
    ui::moveTwips(cmdClose, 4560 + m_widerTwips, 1080, 1095, 375);
    ui::moveTwips(Frame1, 120, 1560, 5535 + m_widerTwips, 2655);
    ui::moveTwips(ConfigGrid, 120, 240, 3855 + m_widerTwips, 2295);
    ui::moveTwips(cmdAdd, 4200 + m_widerTwips, 240, 1095, 375);
    ui::moveTwips(cmdEdit, 4200 + m_widerTwips, 720, 1095, 375);
    ui::moveTwips(cmdDelete, 4200 + m_widerTwips, 2160, 1095, 375);
    SizeFrameOnFirstShow(this, 5900 + m_widerTwips, 4730);

    m_roles->setDefaultButton(cmdOK);
    m_roles->setCancelButton(cmdCancel);
    ConnectEditorButtons(this);
    DoubleClickPressesEdit(ConfigGrid, cmdEdit);
    connect(cmdClose, &QPushButton::clicked, this, &mdiOrigManufacturer::cmdClose_Click);
    connect(CmdOAbbrevName, &QPushButton::clicked, this, &mdiOrigManufacturer::CmdOAbbrevName_Click);
    CleanOnLeave({txtDescription});
}

void mdiOrigManufacturer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensureLoaded();
}

void mdiOrigManufacturer::ensureLoaded()
{
    // The load runs once, whichever comes first: the first show or EditOriginalManufacturerOn,
    // which needs the rows before the window is visible. A second load would put the window back
    // in browse mode and undo an edit in progress.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiOrigManufacturer::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Runs on closing by whatever route, after a save as well as after a cancel.
    ReportErrors([] { settleOverview(); });
}

// Brings the window to its browsing state: header, names, then the buttons. The abbreviation
// controls are hidden here, so they do not show in this window after the load.
void mdiOrigManufacturer::Form_Load()
{
    ReportErrors([&] {
        for (QWidget* w : std::initializer_list<QWidget*>{lblSupplierCode, lblSupplCode, lblOAbbrevName,
                                                          lblOAbbreviatedName, CmdOAbbrevName})
            w->hide();
        InitOrigManufGrid();
        const bool filled = FillOrigManufGrid();
        m_mode = BrowseMode;
        cmdOK->setText(QStringLiteral("Close"));
        cmdCancel->hide();
        cmdClose->hide();
        if (filled && ConfigGrid->Rows() < 2) {
            cmdEdit->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
    });
}

void mdiOrigManufacturer::InitOrigManufGrid()
{
    // Emptying the grid first lets the same method serve the first load and each later refill.
    ConfigGrid->setRows(0);
    ConfigGrid->setCols(2);
    ConfigGrid->AddItem(QStringLiteral(" \tOriginal manufacturer"));
    ConfigGrid->setRow(0);
    // The row count is 2 while the header is made the fixed row, then drops to 1. The grid ends
    // with the header alone, and the names added afterwards start at row 1.
    ConfigGrid->setRows(2);
    ConfigGrid->setFixedRows(1);
    ConfigGrid->setFixedCols(1);
    ConfigGrid->setRows(1);
    ConfigGrid->setColWidth(0, 250);
    ConfigGrid->setColWidth(1, 3275);
}

// Adds the names below the header that InitOrigManufGrid must have set up just before; called
// twice without it, the names would appear twice. It returns false when the database could not be
// opened.
bool mdiOrigManufacturer::FillOrigManufGrid()
{
    if (!OpenDB(cdata().strDbName, false)) {
        // The unload is left to RunLater because the callers go on using the window after this
        // returns: Form_Load, for one, still sets its buttons.
        ui::RunLater(this, [this] { ui::UnloadForm(this); });
        return false;
    }
    const auto report = [this](int number, const QString& description) {
        if (number == 3261 || number == db::err::Locked || number == db::err::ReadLocked) {
            ui::MsgBox(QStringLiteral("Original Manufacturer is locked bij another user please try again later"),
                       ui::vbInformation);
            ui::RunLater(this, [this] { ui::UnloadForm(this); });
        } else {
            ShowErrorMessage(number, description);
        }
    };
    return ReportErrorsWith(report, [&] {
        const QStringList names = CodeListCodes(*cdata().dbCurrent, CodeList::OriginalManufacturers);
        cmdEdit->setEnabled(!names.isEmpty());
        cmdDelete->setEnabled(!names.isEmpty());
        for (const QString& name : names)
            ConfigGrid->AddItem(QStringLiteral(" \t ") + name);
        if (ConfigGrid->Rows() > 1)
            ConfigGrid->setRow(1);
        if (m_topRow > 0) {
            // Brings back the scroll position noted by cmdEdit_Click, limited to the last row: a
            // noted row 12 in a grid of 10 rows becomes 9. It is used once and then reset to 0.
            ConfigGrid->setTopRow(std::min(m_topRow, ConfigGrid->Rows() - 1));
            m_topRow = 0;
        }
    });
}

bool mdiOrigManufacturer::ValidateOrigManufFields()
{
    if (!txtDescription->Text().isEmpty())
        return true;
    txtDescription->setFocus();
    ui::MsgBox(QStringLiteral("The following field is required: \nOriginal manufacturer\n"), ui::vbInformation);
    return false;
}

QString mdiOrigManufacturer::currentName() const
{
    return ConfigGrid->TextMatrix(ConfigGrid->Row(), 1).trimmed();
}

// Compares with case and takes the first match. The search starts at row 1, past the header.
bool mdiOrigManufacturer::selectName(const QString& name)
{
    for (int row = 1; row < ConfigGrid->Rows(); ++row) {
        if (ConfigGrid->TextMatrix(row, 1).trimmed() == name.trimmed()) {
            ConfigGrid->setRow(row);
            ConfigGrid->setRowSel(row);
            return true;
        }
    }
    return false;
}

// Must come before cmdEdit_Click, which shows cmdCancel again through setEditing. The window is
// lower than usual since the frame with the grid is hidden.
void mdiOrigManufacturer::arrangeForOverview()
{
    Frame1->hide();
    cmdCancel->hide();
    // The buttons keep their rows: the edit shows "Select" again between Save and Cancel.
    for (QPushButton* b : {cmdOK, cmdClose, cmdCancel})
        ui::moveTwips(b, 4440 + m_widerTwips, ui::topTwips(b));
    SizeFrameOnFirstShow(this, 6035 + m_widerTwips, 2420);
}

// Switches the controls alone and leaves m_mode to the callers. The grid is disabled during an
// edit so that its current row keeps pointing at the name being changed; cmdOK_Click reads the old
// name from there. Leaving the edit also empties the box.
void mdiOrigManufacturer::setEditing(bool editing)
{
    cmdAdd->setEnabled(!editing);
    cmdEdit->setEnabled(!editing);
    cmdDelete->setEnabled(!editing);
    ConfigGrid->setEnabled(!editing);
    cmdCancel->setEnabled(editing);
    cmdCancel->setVisible(editing);
    cmdClose->setVisible(editing);
    cmdOK->setText(editing ? QStringLiteral("Save") : QStringLiteral("Close"));
    txtDescription->setEnabled(editing);
    if (!editing)
        txtDescription->setText(QString());
}

void mdiOrigManufacturer::cmdAdd_Click()
{
    setEditing(true);
    txtDescription->setText(QString());
    m_mode = AddMode;
    txtDescription->setFocus();
}

// The controls switch to editing first, so both failures below go through cmdCancel_Click to
// switch them back. m_mode becomes EditMode after the name has been found in the database.
void mdiOrigManufacturer::cmdEdit_Click()
{
    ReportErrors([&] {
        setEditing(true);
        if (!OpenDB(cdata().strDbName, false)) {
            ui::MsgBox(QStringLiteral("Error opening database file"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        ConfigGrid->setCol(1);
        // Noted for the refill after the save, so that the list comes back at the same place.
        m_topRow = ConfigGrid->TopRow();
        const std::optional<QString> stored = FindOrigManufacturer(*cdata().dbCurrent, currentName());
        if (!stored) {
            ui::MsgBox(QStringLiteral("Error opening recordset 'Original Manufacturer'"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        txtDescription->setText(stored->trimmed());
        m_mode = EditMode;
        txtDescription->setFocus();
    });
}

void mdiOrigManufacturer::cmdCancel_Click()
{
    setEditing(false);
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    m_mode = BrowseMode;
}

void mdiOrigManufacturer::cmdClose_Click()
{
    ui::UnloadForm(this);
}

// Ends an edit and rebuilds the grid. With refill false the names are not read again and just the
// header is left.
void mdiOrigManufacturer::endSave(bool refill)
{
    setEditing(false);
    InitOrigManufGrid();
    if (refill)
        FillOrigManufGrid();
    cmdAdd->setEnabled(true);
    m_mode = BrowseMode;
}

void mdiOrigManufacturer::cmdOK_Click()
{
    // Taken before the mode is looked at, so Save and Close both come past here. An empty box
    // leaves the last name standing, which is the usual case while browsing, since setEditing
    // clears the box.
    if (!txtDescription->Text().isEmpty())
        gstrOrigManufacturer() = txtDescription->Text();
    if (m_mode == BrowseMode) {
        ui::UnloadForm(this);
        return;
    }
    bool refill = true;
    const bool ran = ReportErrors([&] {
        if (!ValidateOrigManufFields()) {
            refill = false;
            return;
        }
        const bool adding = m_mode == AddMode;
        if (!OpenDB(cdata().strDbName, false)) {
            endSave(true);
            return;
        }
        db::Database& db = *cdata().dbCurrent;
        const QString name = txtDescription->Text().trimmed();
        // The duplicate check is for a new name. The return keeps the window in editing, with the
        // text still in the box for correction.
        if (adding && FindOrigManufacturer(db, name)) {
            ui::MsgBox(QStringLiteral("Company name Already exists"), ui::vbInformation);
            return;
        }
        ConfigGrid->setCol(1);
        // The name before the edit comes from the grid's row, not from the box, and tells the
        // store which entry to rename.
        const QString oldName = currentName();
        // A returned text means the write failed: it is shown and the edit stays open, so the user
        // can try again or cancel.
        if (const auto failure = WriteFailure<db::Error>(lcTables(), kUpdateFailed, [&] {
                if (adding)
                    AddOrigManufacturer(db, *cdata().wspCurrent, name);
                else
                    RenameOrigManufacturer(db, *cdata().wspCurrent, oldName, name);
            })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        // A rename can alter what the overview shows, so it is refreshed at once and not just on
        // closing.
        if (!adding)
            settleOverview();
        endSave(true);
    });
    // Reached when the body ended in an error that was reported, not when it returned early;
    // editing ends without reading the names again.
    if (!ran)
        endSave(false);
}

// Checks for linked spare parts first, then that the name still exists, and asks the user last.
// The grid is rebuilt after the question whatever the answer.
void mdiOrigManufacturer::cmdDelete_Click()
{
    // Covers the case where the database itself refuses because records still refer to the name,
    // giving that a plain message; other errors get the general one.
    const auto report = [](int number, const QString& description) {
        if (number == db::err::RecordReferenced)
            ui::MsgBox(QStringLiteral("You cannot delete a Company name which exist in items in this database"),
                       ui::vbInformation);
        else
            ShowErrorMessage(number, description);
    };
    ReportErrorsWith(report, [&] {
        // Thrown instead of shown here, so that it ends the delete and takes the same route as the
        // other database errors.
        if (!OpenDB(cdata().strDbName, false))
            throw db::Error(db::err::ObjectInvalid, QStringLiteral("Error opening database file"));
        db::Database& db = *cdata().dbCurrent;
        ConfigGrid->setCol(1);
        const QString name = currentName();
        if (OrigManufacturerLinked(db, name)) {
            ui::MsgBox(QStringLiteral("Unable to delete manufacturer ") + name +
                           QStringLiteral(",\r\nwhich is linked to an existing sparepart"),
                       ui::vbExclamation);
            return;
        }
        const std::optional<QString> stored = FindOrigManufacturer(db, name);
        if (!stored) {
            ui::MsgBox(QStringLiteral("Error Location Selected Item"), ui::vbInformation);
            return;
        }
        const int answer = ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + stored->trimmed() +
                                          QStringLiteral("?"),
                                      ui::vbYesNo | ui::vbQuestion);
        if (answer == ui::vbYes && !DeleteOrigManufacturer(db, name))
            ui::MsgBox(QStringLiteral("Error locating selected item"), ui::vbInformation);
        InitOrigManufGrid();
        FillOrigManufGrid();
    });
}

void mdiOrigManufacturer::CmdOAbbrevName_Click()
{
    // The list may call back after this window is gone. The guarded pointer is null by then, and
    // show does nothing.
    QPointer<mdiOrigManufacturer> self(this);
    const QString code = lblSupplCode->text();
    const QString name = lblOAbbreviatedName->text();
    auto show = [self](const QString& supplierCode, const QString& abbreviatedName) {
        if (!self)
            return;
        self->lblOAbbreviatedName->setText(abbreviatedName);
        self->lblSupplCode->setText(supplierCode);
    };
    // The first callback takes over the chosen pair. The second puts back the code and name read
    // before the list opened.
    OpenAbbreviationList(QStringLiteral("OrigManuf"), {show, [show, code, name] { show(code, name); }});
}

OrigManufacturerEditorResult EditOriginalManufacturerOn(const QString& name)
{
    // An editor already open is the one that edits the name.
    auto* open =
        qobject_cast<mdiOrigManufacturer*>(ui::findForm(QStringLiteral("mdiOrigManufacturer"), Qt::CaseSensitive));
    auto* editor = open ? open : new mdiOrigManufacturer;
    // The rows must be there before selectName searches them, and the window has not been shown
    // yet if it is new.
    editor->ensureLoaded();
    if (!editor->selectName(name)) {
        // Deletes the editor just when it was created here; one the user already had open stays.
        if (!open)
            delete editor;
        return OrigManufacturerEditorResult::NotFound;
    }
    editor->arrangeForOverview();
    ShowMdiChild(editor);
    editor->cmdEdit_Click();
    // The window may be deleted while events are handled below, and the guarded pointer then turns
    // null and ends the loop. The form list is asked too, for a window that is unloaded but not
    // yet deleted. Until then the call waits while the rest of the program keeps responding, so
    // the caller can read the saved name right after it returns.
    const QPointer<mdiOrigManufacturer> shown(editor);
    while (shown && ui::FormExists(QStringLiteral("mdiOrigManufacturer")))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    return OrigManufacturerEditorResult::Opened;
}

QString SavedOriginalManufacturerName()
{
    return gstrOrigManufacturer();
}

} // namespace quorvel
