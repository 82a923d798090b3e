/*
 * Shows one small code table in a grid and lets the user add, edit or delete its records. The
 * table's names and labels come in through the CodeTableConfig base before the first show;
 * showEvent then runs Form_Load, which picks a ConfigTableLayout by table name, places the
 * controls and fills the grid. From there m_mode steers the window: in browse mode cmdOK closes
 * it, in add or edit mode the same button validates and stores the fields, and browseAfterSave or
 * cmdCancel_Click leads back to browse. Reading and writing records is left to the config record
 * functions, after OpenDB has succeeded.
 */
#include "tables/mdiConfigTable.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "app/WriteFailure.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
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
#include "tables/TablesLog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quorvel {

namespace {

// Engine errors that mean another user holds the table: the Jet number and the engine's lock.
bool isTableLocked(int number)
{
    return number == 3261 || number == db::err::Locked || number == db::err::ReadLocked;
}

} // namespace

// What the editor shows differently for one table; the defaults are the window's design. Sizes in twips.
struct ConfigTableLayout {
    // The three lengths count characters and go to setMaxLength; they are not twips like the sizes
    // below.
    int codeLength = 4;
    int descriptionLength = 50;
    int extraLength = 8;
    int codeWidth = 615;
    QString codeCaption = {};        // replaces CodeLabel + ":"
    QString descriptionCaption = {}; // replaces DescLabel + ":"
    QString extraCaption = {};       // replaces ExtraLabel + ":"
    QString extraNote = {};          // shown beside the third field
    bool add = true;
    bool edit = true;
    bool remove = true;
    // The frame with the grid covers the edit area, and the list takes the window's height.
    bool listOnly = false;
    // Size of the outer window. applyLayout adds to the width when the fields need more room than
    // the layout gives them.
    int width = 5900;
    int height = 4400;
    int frameTop = 1320;
    int frameWidth = 5415;
    int gridWidth = 3855;
    int listExtra = 0; // the frame and the grid are made this much taller
    // Left edge shared by OK and Cancel. The design's description field ends at 1380 + 2715 =
    // 4095, which leaves a gap of 225, the gap applyLayout keeps when it has to push the buttons
    // right.
    int buttonsLeft = 4320;
    int editLeft = 4200;
    int editTop = 720;
    // Grid columns: the code, the description (0: 2450, or 1750 beside a third column of 700) and, when
    // not 0, a date column after the third.
    int codeColumn = 800;
    // With the fixed first column of 250, the design's columns add up to 3500 in both shapes: 800
    // + 2450, or 800 + 1750 + 700. MATERIAL's 1200 + 2050 keeps that total, so it needs no wider
    // grid.
    int descriptionColumn = 0;
    int dateColumn = 0;
};

namespace {

// The tables with a layout of their own, by their upper-cased name.
const ConfigTableLayout& layoutOf(const QString& tableName)
{
    // Declared before the layouts because their initialisers copy it. The layouts are static as
    // well, so the returned reference stays valid for as long as a window keeps its m_layout
    // pointer.
    static const QString description = QStringLiteral("De&scription:");
    // An entry names just the members that differ from the design. Related sizes change together:
    // the date column of 1050 in CURRENCIE takes the grid from 3855 to 4905, while the frame, the
    // window and the button positions each gain 1000.
    static const std::pair<QLatin1String, ConfigTableLayout> layouts[] = {
        {QLatin1String("CURRENCIE"),
         {.codeLength = 3,
          .descriptionLength = 25,
          .descriptionCaption = description,
          .extraCaption = QStringLiteral("R&ate:"),
          .extraNote = QStringLiteral("Versus 1 US Dollar"),
          .add = false,
          .remove = false,
          .width = 6900,
          .frameWidth = 6415,
          .gridWidth = 4905,
          .buttonsLeft = 5320,
          .editLeft = 5200,
          .editTop = 240, // where Add stands in the other tables
          .dateColumn = 1050}},
        {QLatin1String("MEASURE"),
         {.descriptionLength = 20,
          .descriptionCaption = description,
          .add = false,
          .edit = false,
          .remove = false,
          .listOnly = true,
          .height = 3335 + 2800,
          .frameTop = 120,
          .listExtra = 2800}},
        {QLatin1String("MATERIAL"),
         {.codeLength = 9,
          .descriptionLength = 20,
          .codeWidth = 1215,
          .codeCaption = QStringLiteral("&Group:"),
          .descriptionCaption = description,
          .codeColumn = 1200,
          .descriptionColumn = 2050}},
        {QLatin1String("CLASSIF"), {.codeLength = 2, .descriptionLength = 25, .descriptionCaption = description}},
        {QLatin1String("PARTINDICATOR"), {.codeLength = 1, .descriptionLength = 25, .descriptionCaption = description}},
        {QLatin1String("TYPEINDICATOR"), {.codeLength = 2, .descriptionLength = 20, .descriptionCaption = description}},
    };
    static const ConfigTableLayout design;
    // Upper-casing makes the lookup ignore case, so "Measure" finds MEASURE. A name without an
    // entry, the null string included, gets the plain design.
    const QString key = tableName.toUpper();
    for (const auto& [name, layout] : layouts) {
        if (key == name)
            return layout;
    }
    return design;
}

} // namespace

// m_layout points at the design from the start, so it is never null, even if InitConfigGrid runs
// before Form_Load has chosen the table's own layout.
mdiConfigTable::mdiConfigTable(QWidget* parent)
    : QWidget(parent), m_roles(new ui::ButtonRoles(this)), m_layout(&layoutOf(QString()))
{
    setObjectName(QStringLiteral("mdiConfigTable"));

    lblCode = ui::label(this, "lblCode", QStringLiteral("&Code:"));
    txtCode = ui::textBox(this, "txtCode", 4);
    lblDescription = ui::label(this, "lblDescription", QStringLiteral("De&scription:"));
    txtDescription = ui::textBox(this, "txtDescription", 50);
    lblExtra = ui::label(this, "lblExtra", QStringLiteral("&Extra:"));
    txtExtra = ui::textBox(this, "txtExtra", 8);
    for (ui::TextBox* box : {txtCode, txtDescription, txtExtra})
        box->setEnabled(false);
    lblExRate = ui::label(this, "lblExRate");
    lblExRate->hide();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdCancel->setEnabled(false);
    // The tuple is unpacked by position, so the order here must match the order in which
    // NewEditorFrame returns the frame, the grid and the three buttons.
    std::tie(Frame1, ConfigGrid, cmdAdd, cmdEdit, cmdDelete) = NewEditorFrame(this, QStringLiteral("Frame1"));
    lblCode->setBuddy(txtCode);
    lblDescription->setBuddy(txtDescription);
    lblExtra->setBuddy(txtExtra);

    // Positions of the plain design, in twips. applyLayout later moves those that depend on the
    // table; the others keep these values.
    ui::moveTwips(lblCode, 240, 120, 1335, 255);
    ui::placeTwips(txtCode, 1380, 120, 615, 285);
    ui::moveTwips(lblDescription, 240, 480, 1155, 255);
    ui::placeTwips(txtDescription, 1380, 480, 2715, 315);
    ui::moveTwips(lblExtra, 240, 840, 1155, 255);
    ui::placeTwips(txtExtra, 1380, 840, 1035, 315);
    ui::moveTwips(lblExRate, 2520, 900, 1575, 255);
    ui::placeTwips(cmdOK, 4320, 120, 1095, 375);
    ui::placeTwips(cmdCancel, 4320, 600, 1095, 375);
    ui::moveTwips(Frame1, 120, 1320, 5415, 2415);
    ui::moveTwips(ConfigGrid, 120, 240, 3855, 2055);
    ui::placeTwips(cmdAdd, 4200, 240, 1095, 375);
    ui::placeTwips(cmdEdit, 4200, 720, 1095, 375);
    ui::placeTwips(cmdDelete, 4200, 1920, 1095, 375);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(txtCode, txtDescription);
    setTabOrder(txtDescription, txtExtra);
    setTabOrder(txtExtra, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdAdd);
    setTabOrder(cmdAdd, cmdEdit);
    setTabOrder(cmdEdit, cmdDelete);

    m_roles->setDefaultButton(cmdOK);
    // Escape belongs to Cancel only until Form_Load enters browse mode; from then on the role
    // changes hands with m_mode.
    m_roles->setCancelButton(cmdCancel);

    ConnectEditorButtons(this);
    ui::onCellDblClick(ConfigGrid, this, [this] { ConfigGrid_DblClick(); });
    connect(txtCode, &ui::TextBox::KeyPress, this, &mdiConfigTable::txtCode_KeyPress);
    connect(txtExtra, &ui::TextBox::KeyPress, this, &mdiConfigTable::txtExtra_KeyPress);
    CleanOnLeave({txtCode, txtDescription, txtExtra});
}

// Loading waits for the first show because the table's names are set after construction. The flag
// goes up before Form_Load, so a further show event, even one that arrives during loading, does
// not load again.
void mdiConfigTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void mdiConfigTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_anchors.apply(this);
}

void mdiConfigTable::closeLater()
{
    // FillConfigGrid calls this while Form_Load and showEvent are still running on the widget, so
    // the unloading is put off instead of done here. The flag tells Form_Load to stop in the
    // meantime.
    m_closing = true;
    ui::RunLater(this, [this] { ui::UnloadForm(this); });
}

// Captions, lengths, buttons and sizes of the table's layout, before the controls are anchored to the
// window's size.
void mdiConfigTable::applyLayout(const ConfigTableLayout& layout)
{
    setWindowTitle(TableDesc);
    Frame1->setTitle(TableDesc);
    // A layout's own caption wins as it stands; otherwise the label gets a colon, so "&Code"
    // becomes "&Code:".
    const auto caption = [](const QString& own, const QString& label) {
        return own.isEmpty() ? label + QStringLiteral(":") : own;
    };
    lblCode->setText(caption(layout.codeCaption, CodeLabel));
    lblDescription->setText(caption(layout.descriptionCaption, DescLabel));
    // An empty ExtraField means the table has no third field, and its label and box are hidden.
    // InitConfigGrid uses the same test for the third column.
    const bool extra = !ExtraField.isEmpty();
    lblExtra->setVisible(extra);
    txtExtra->setVisible(extra);
    if (extra)
        lblExtra->setText(caption(layout.extraCaption, ExtraLabel));
    txtCode->setMaxLength(layout.codeLength);
    txtDescription->setMaxLength(layout.descriptionLength);
    txtExtra->setMaxLength(layout.extraLength);
    // Comes after the maximum lengths are set, since the longest value a box must show depends on
    // them.
    ui::showLongestValues({txtCode, txtDescription, txtExtra});
    ui::placeTwips(txtCode, 1380, 120, layout.codeWidth, 285);
    if (!layout.extraNote.isEmpty()) {
        lblExRate->setText(layout.extraNote);
        lblExRate->adjustSize();
        lblExRate->show();
    }
    cmdAdd->setVisible(layout.add);
    cmdEdit->setVisible(layout.edit);
    cmdDelete->setVisible(layout.remove);
    ui::placeTwips(cmdEdit, layout.editLeft, layout.editTop, 1095, 375);
    ui::placeTwips(cmdOK, layout.buttonsLeft, 120, 1095, 375);
    ui::placeTwips(cmdCancel, layout.buttonsLeft, 600, 1095, 375);
    if (layout.listOnly) {
        // The fields stay out of view; the Close button stays above the frame.
        for (QWidget* w : std::initializer_list<QWidget*>{lblCode, txtCode, lblDescription, txtDescription, lblExtra,
                                                          txtExtra, lblExRate})
            w->hide();
        // Frame1 was created after these buttons and so lies above them. In this layout it starts
        // at 120, level with OK, and would cover it.
        cmdOK->raise();
        cmdCancel->raise();
    }
    ui::moveTwips(Frame1, 120, layout.frameTop, layout.frameWidth, 2415 + layout.listExtra);
    ConfigGrid->resize(ui::twipsToPixels(layout.gridWidth), ui::twipsToPixels(2055 + layout.listExtra));
    // Fields wider than the design for their longest values push the buttons beside them right; the
    // list's frame, its grid and the window grow as much.
    int right = 0;
    // isVisibleTo leaves out the fields hidden above without depending on whether the window
    // itself is on screen yet.
    for (QWidget* field : std::initializer_list<QWidget*>{txtCode, txtDescription, txtExtra, lblExRate})
        if (field->isVisibleTo(this))
            right = std::max(right, field->geometry().right());
    // The result is in pixels and is 0 while the fields fit. In twips, a field ending at 4500
    // beside buttons at 4320 gives 4500 + 225 - 4320 = 405, and everything to its right moves by
    // that much.
    const int lack = layout.listOnly ? 0 : std::max(0, right + ui::twipsToPixels(225) - cmdOK->x());
    for (QWidget* b : std::initializer_list<QWidget*>{cmdOK, cmdCancel, cmdAdd, cmdEdit, cmdDelete})
        b->move(b->x() + lack, b->y());
    for (QWidget* wider : std::initializer_list<QWidget*>{Frame1, ConfigGrid})
        wider->resize(wider->width() + lack, wider->height());
    OuterWindow(this)->resize(ui::twipsToPixels(layout.width) + lack, ui::twipsToPixels(layout.height));
}

// The order matters: the layout sets the positions, the anchors record them, and only then may the
// window be widened, so that later resizing starts from the table's own layout.
void mdiConfigTable::Form_Load()
{
    ReportErrors([&] {
        m_layout = &layoutOf(TableName);
        applyLayout(*m_layout);
        m_anchors.add(Frame1, Anchors::GrowWidth | Anchors::GrowHeight);
        m_anchors.add(ConfigGrid, Anchors::GrowWidth | Anchors::GrowHeight);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdAdd, cmdEdit, cmdDelete, cmdOK, cmdCancel})
            m_anchors.add(w, Anchors::MoveX);
        m_anchors.capture(this);

        InitConfigGrid();
        const bool filled = FillConfigGrid();
        // FillConfigGrid may already have asked for the window to close, when the database did not
        // open or the table was locked; the rest of the setup is then pointless.
        if (m_closing)
            return;
        m_mode = BrowseMode;
        cmdOK->setText(QStringLiteral("Close"));
        // While browsing there is nothing to cancel, so Escape presses the button that now reads
        // Close.
        m_roles->setCancelButton(cmdOK);
        cmdCancel->hide();
        if (!filled)
            return;
        // The window opens wide enough to show every column whole.
        WidenForAllCols(this, *ConfigGrid);
        if (ConfigTableEmpty(*cdata().dbCurrent, config())) {
            cmdEdit->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
    });
}

// Rebuilds the grid with its header and no data. Callers follow it with FillConfigGrid, which only
// appends and would otherwise list the records twice.
void mdiConfigTable::InitConfigGrid()
{
    const ConfigTableLayout& layout = *m_layout;
    ConfigGrid->setRows(0);
    ConfigGrid->setCols(FieldCount + 1);
    // mid(1) drops the first character of a label, the "&" of its access key: "&Date" becomes
    // "Date". The text is then cut to 20 characters.
    QStringList header{QStringLiteral(" "), CodeLabel.mid(1).left(20), DescLabel.mid(1).left(20)};
    if (!ExtraField.isEmpty())
        header << ExtraLabel.mid(1).left(20);
    if (layout.dateColumn)
        header << QStringLiteral("&Date").mid(1).left(20);
    ConfigGrid->AddItem(header.join(QLatin1Char('\t')));
    // Column 4 follows the fixed column, the code, the description and the third field, so a table
    // with a date needs a FieldCount of at least 4.
    if (layout.dateColumn)
        ConfigGrid->setColWidth(4, layout.dateColumn);
    ConfigGrid->setRow(0);
    // A second row exists while the first is made fixed, so the header is not the whole grid at
    // that moment. Cutting back to one row afterwards leaves the header alone, and the first
    // record lands in row 1.
    ConfigGrid->setRows(2);
    ConfigGrid->setFixedRows(1);
    ConfigGrid->setFixedCols(1);
    ConfigGrid->setRows(1);
    ConfigGrid->setColWidth(0, 250);
    ConfigGrid->setColWidth(1, layout.codeColumn);
    if (ExtraField.isEmpty()) {
        ConfigGrid->setColWidth(2, layout.descriptionColumn ? layout.descriptionColumn : 2450);
    } else {
        ConfigGrid->setColWidth(2, layout.descriptionColumn ? layout.descriptionColumn : 1750);
        ConfigGrid->setColWidth(3, 700);
    }
}

// Appends the table's records below the header. Failing to open the database returns false with
// the closing already scheduled; an empty table is no failure, it just leaves Edit and Delete
// disabled.
bool mdiConfigTable::FillConfigGrid()
{
    if (!OpenDB(cdata().strDbName, false)) {
        closeLater();
        return false;
    }
    // A table held by another user closes the window after the message. Other errors are shown and
    // the window stays open.
    const auto report = [this](int number, const QString& description) {
        if (isTableLocked(number)) {
            ui::MsgBox(TableDesc + QStringLiteral(" is locked bij another user please try again later"),
                       ui::vbInformation);
            closeLater();
        } else {
            ShowErrorMessage(number, description);
        }
    };
    return ReportErrorsWith(report, [&] {
        const QStringList items = ConfigGridItems(*cdata().dbCurrent, config());
        if (items.isEmpty()) {
            cmdDelete->setEnabled(false);
            cmdEdit->setEnabled(false);
            return;
        }
        cmdDelete->setEnabled(true);
        if (!isCurrencyTable(config()))
            cmdEdit->setEnabled(true);
        for (const QString& item : items)
            ConfigGrid->AddItem(item);
        ConfigGrid->fitColWidths();
        // Selects the first record, which exists only once the items have been added; selectedCode
        // reads from this row.
        ConfigGrid->setRow(1);
    });
}

// ConfigFieldProblems returns the list of problem fields, empty when there are none, and sets
// focus to the field to go to. The caller may store only after true.
bool mdiConfigTable::ValidateConfigFields()
{
    ConfigField focus = ConfigField::None;
    const QString list =
        ConfigFieldProblems(config(), txtCode->Text(), txtDescription->Text(), txtExtra->Text(), focus);
    ui::TextBox* target = focus == ConfigField::Code          ? txtCode
                          : focus == ConfigField::Description ? txtDescription
                          : focus == ConfigField::Extra       ? txtExtra
                                                              : nullptr;
    // The field at fault can be disabled, as the code is during an edit, or hidden, and then
    // cannot take the focus.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus();
    if (list.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("The following field(s) are required: ") + QLatin1Char('\n') + list, ui::vbInformation);
    return false;
}

void mdiConfigTable::setFieldsEnabled(bool code, bool description, bool extra)
{
    txtCode->setEnabled(code);
    txtDescription->setEnabled(description);
    txtExtra->setEnabled(extra);
}

void mdiConfigTable::clearFields()
{
    for (ui::TextBox* box : {txtCode, txtDescription, txtExtra})
        box->setText(QString());
}

// Column 0 is the fixed margin, so the code stands in column 1. It is trimmed because it serves as
// the key for finding and deleting the record.
QString mdiConfigTable::selectedCode() const
{
    return ConfigGrid->TextMatrix(ConfigGrid->Row(), 1).trimmed();
}

// Enters add mode. The grid and the other actions are locked so that the selection cannot change
// under the fields, and the fields are enabled before setFocus, since a disabled box does not
// accept the focus.
void mdiConfigTable::cmdAdd_Click()
{
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    ConfigGrid->setEnabled(false);
    cmdOK->setText(QStringLiteral("OK"));
    cmdCancel->show();
    cmdCancel->setEnabled(true);
    m_roles->setCancelButton(cmdCancel);
    clearFields();
    setFieldsEnabled(true, true, true);
    m_mode = AddMode;
    txtCode->setFocus();
}

void mdiConfigTable::cmdEdit_Click()
{
    const bool currency = isCurrencyTable(config());
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    ConfigGrid->setEnabled(false);
    cmdCancel->setEnabled(true);
    cmdCancel->show();
    // Escape abandons the edit, as it abandons an add, rather than pressing OK and storing what was typed.
    m_roles->setCancelButton(cmdCancel);
    cmdOK->setText(QStringLiteral("OK"));
    // The code stays locked because it identifies the record being updated. For currencies the
    // description is locked too, leaving the rate.
    setFieldsEnabled(false, !currency, true);
    const bool ran = ReportErrors([&] {
        if (!OpenDB(cdata().strDbName, false)) {
            ui::MsgBox(QStringLiteral("Cannot open database file"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        // Reads the record afresh instead of using the grid's text; it may be gone since the grid
        // was filled. This and the other failures go through cmdCancel_Click, which undoes the
        // locking done above.
        const auto record = FindConfigRecord(*cdata().dbCurrent, config(), selectedCode());
        if (!record) {
            ui::MsgBox(QStringLiteral("Cannot open recordset '") + TableDesc + QStringLiteral("'"), ui::vbInformation);
            cmdCancel_Click();
            return;
        }
        txtCode->setText(record->code);
        if (!IsNull(record->description))
            txtDescription->setText(record->description.toString());
        // The format gives two decimals and at least one digit before them, so a rate of 1.5
        // appears as 1.50.
        if (currency)
            txtExtra->setText(IsNull(record->extra) ? QString()
                                                    : runtime::Format(record->extra, QStringLiteral("#####0.00")));
        // Set only once the record is in the fields, so cmdOK_Click does not see edit mode without
        // a loaded code.
        m_mode = EditMode;
        (currency ? txtExtra : txtDescription)->setFocus();
    });
    if (!ran)
        cmdCancel_Click();
}

void mdiConfigTable::ConfigGrid_DblClick()
{
    // Applies the same conditions as the Edit button, so a double-click does nothing in a table
    // that shows no Edit, or while an add or edit is under way.
    if (cmdEdit->isVisible() && cmdEdit->isEnabled())
        cmdEdit_Click();
}

// keepTexts leaves the typed values in the disabled boxes; refill reads the table again after the
// header is rebuilt.
void mdiConfigTable::browseAfterSave(bool keepTexts, bool refill)
{
    if (!keepTexts)
        clearFields();
    cmdAdd->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    ConfigGrid->setEnabled(true);
    cmdOK->setText(QStringLiteral("Close"));
    m_roles->setCancelButton(cmdOK);
    cmdCancel->hide();
    setFieldsEnabled(false, false, false);
    // Comes after the buttons are enabled, because FillConfigGrid disables Edit and Delete again
    // when the table turns out to be empty.
    InitConfigGrid();
    if (refill)
        FillConfigGrid();
    m_mode = BrowseMode;
}

// Closes when browsing, otherwise stores. A failed validation, a duplicate code or a failed write
// returns with the mode unchanged, so the user can correct the fields and press OK again.
void mdiConfigTable::cmdOK_Click()
{
    if (m_mode == BrowseMode) {
        ui::UnloadForm(this);
        return;
    }
    const CodeTableConfig& cfg = config();
    const bool adding = m_mode == AddMode;
    const bool ran = ReportErrors([&] {
        if (!ValidateConfigFields())
            return;
        // Brings the rate to the form in which it is stored: 1.2345 becomes 1.23. It follows the
        // validation because CDbl needs a number to convert.
        if (!adding && isCurrencyTable(cfg))
            txtExtra->setText(runtime::Format(runtime::CDbl(txtExtra->Text()), QStringLiteral("#####0.00")));
        if (!OpenDB(cdata().strDbName, false)) {
            // An add keeps what was typed; an edit drops it.
            browseAfterSave(adding, true);
            return;
        }
        db::Database& db = *cdata().dbCurrent;
        const QString code = txtCode->Text().trimmed();
        // One lookup serves both modes: an add requires that the code is not there yet, an edit
        // that it still is.
        const auto stored = FindConfigRecord(db, cfg, code);
        if (adding && stored) {
            ui::MsgBox(TableDesc + QStringLiteral(" Code Already exists"), ui::vbInformation);
            return;
        }
        // The record vanished while it was being edited. Returning here also guarantees that
        // stored holds a value when the update below dereferences it.
        if (!adding && !stored) {
            browseAfterSave(false, true);
            return;
        }
        if (const auto failure = WriteFailure<db::Error>(
                lcTables(), QStringLiteral("An error ocurred while updating database, please try again"), [&] {
                    if (adding)
                        InsertConfigRecord(db, *cdata().wspCurrent, cfg, txtCode->Text(), txtDescription->Text());
                    else
                        UpdateConfigRecord(db, *cdata().wspCurrent, cfg, *stored, txtDescription->Text(),
                                           txtExtra->Text(), QDate::currentDate());
                })) {
            ui::MsgBox(*failure, ui::vbInformation);
            return;
        }
        browseAfterSave(false, true);
    });
    if (!ran)
        browseAfterSave(true, false);
}

// Returns to browse without storing. cmdEdit_Click also calls it to back out when a record cannot
// be loaded.
void mdiConfigTable::cmdCancel_Click()
{
    cmdAdd->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdOK->setText(QStringLiteral("Close"));
    cmdCancel->hide();
    m_roles->setCancelButton(cmdOK);
    // Row 0 is the header, so records exist only from a count of 2. Cancelling an add in an empty
    // table therefore leaves Edit, Delete and the grid disabled.
    const bool rows = ConfigGrid->Rows() > 1;
    cmdEdit->setEnabled(rows);
    cmdDelete->setEnabled(rows);
    ConfigGrid->setEnabled(rows);
    clearFields();
    setFieldsEnabled(false, false, false);
    m_mode = BrowseMode;
}

void mdiConfigTable::cmdDelete_Click()
{
    const CodeTableConfig& cfg = config();
    const auto report = [this](int number, const QString& description) {
        // Other records still refer to this code, so the engine refuses the deletion; the user
        // gets the reason instead of the engine's text.
        if (number == db::err::RecordReferenced)
            ui::MsgBox(QStringLiteral("You cannot delete a ") + TableDesc +
                           QStringLiteral(" which exist in items in this database"),
                       ui::vbInformation);
        else
            ShowErrorMessage(number, description);
    };
    ReportErrorsWith(report, [&] {
        if (!OpenDB(cdata().strDbName, false))
            return;
        const QString code = selectedCode();
        // Looked up before asking, both to stop early when the record is gone and to show its
        // description in the question.
        const auto record = FindConfigRecord(*cdata().dbCurrent, cfg, code);
        if (!record) {
            ui::MsgBox(QStringLiteral("Cannot find Selected Item"), ui::vbInformation);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete ") + code + QStringLiteral(" : ") +
                           NullToString(record->description) + QStringLiteral(" ?"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        // The question can stay open for any length of time, so the database is opened again
        // before deleting, and the record may have disappeared by then, which the next check
        // covers.
        if (!OpenDB(cdata().strDbName, false)) {
            InitConfigGrid();
            FillConfigGrid();
            return;
        }
        if (!DeleteConfigRecord(*cdata().dbCurrent, cfg, code)) {
            ui::MsgBox(QStringLiteral("Cannot find selected item"), ui::vbInformation);
            return;
        }
        InitConfigGrid();
        FillConfigGrid();
    });
}

void mdiConfigTable::txtCode_KeyPress(int& keyAscii)
{
    // Changing the key through the reference makes typed letters arrive in upper case: 97 (a)
    // becomes 65 (A). Keys without an upper case, such as backspace, pass unchanged.
    keyAscii = QChar(keyAscii).toUpper().unicode();
}

// FilterNumericKey decides which keys a number may take; a result of 0 swallows the key, and the
// beep tells the user.
void mdiConfigTable::txtExtra_KeyPress(int& keyAscii)
{
    QString text = txtExtra->Text();
    int selStart = txtExtra->SelStart();
    const int selLength = txtExtra->SelLength();
    keyAscii = FilterNumericKey(text, selStart, selLength, keyAscii, 20, 10);
    // With a selection, the text and caret position are written back after the filter has run;
    // without one, the box is left alone and the key takes its normal course.
    if (selLength > 0) {
        txtExtra->setText(text);
        txtExtra->setSelStart(selStart);
    }
    if (keyAscii == 0)
        ui::Beep();
}

} // namespace quorvel
