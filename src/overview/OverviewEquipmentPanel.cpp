// The equipment panel of the overview: its fields, the check and the input it saves. The unit grid's
// handlers are in OverviewUnitGrid.cpp and OverviewUnits.cpp.
#include "overview/OverviewEquipmentPanel.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "records/Records.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

namespace {

const QColor kParentTagShade(212, 208, 200);

} // namespace

// The order of the calls matters: layOut places controls that the two build steps before it
// create, and connectEvents attaches to the advisor's boxes, which stay null pointers until
// buildAdvisor has run.
OverviewEquipmentPanel::OverviewEquipmentPanel(OverviewPanelHost& host, QWidget* parent)
    : OverviewPanel(host, parent, "fraEquipment")
{
    setTitle(QStringLiteral("Equipment"));
    buildFields();
    buildUnitControls();
    layOut();
    buildUnitGrid();
    buildAdvisor();
    connectEvents();
    connectUnitGrid();
}

void OverviewEquipmentPanel::buildFields()
{
    txtEquipModel = ui::textBox(this, "txtEquipModel", 40);
    txtEquipType = ui::named<ui::MultiLineTextBox>(this, "txtEquipType");
    txtEquipType->setMaxLength(72);
    txtEquipType->setFixedHeight(ui::twipsToPixels(630));
    cmbEquipManuf = ui::comboBox(this, "cmbEquipManuf", ui::ComboBox::DropdownList);
    cmdEquipManufInfo = ui::dotsButton(this, "cmdEquipManufInfo");
    // This hidden box holds the bare object type code that input() reads back, while lblObjectType
    // shows the code together with its description.
    txtObjectType = ui::textBox(this, "txtObjectType", 60);
    txtObjectType->setEnabled(false);
    txtObjectType->hide();
    LabelObjectType = ui::label(this, "LabelObjectType", QStringLiteral("Object type:"));
    lblObjectType = shownValue(this, "lblObjectType");
    cmdObjectType = ui::button(this, "cmdObjectType", QStringLiteral("..."));
    LabelObjectType->hide();
    lblObjectType->hide();
    cmdObjectType->hide();
    txtDocumentName = ui::textBox(this, "txtDocumentName", 60);
    Label15 = ui::label(this, "Label15", QStringLiteral("Ot&her documents submitted:"), txtDocumentName);
    txtEquipOrderRef = ui::textBox(this, "txtEquipOrderRef", 10);
    txtEquipOrderRef->hide();
    chkBulkItem = ui::checkBox(this, "chkBulkItem", QStringLiteral("Bulk item"));
}

void OverviewEquipmentPanel::buildUnitControls()
{
    txtEquipNumber = ui::textBox(this, "txtEquipNumber", 4);
    txtEquipNumber->setEnabled(false);
    // As wide as its four digits need.
    ui::showLongestValues({txtEquipNumber});
    // With its maximum equal to its minimum the box has one fixed width, so the row's layout
    // cannot stretch it.
    txtEquipNumber->setMaximumWidth(txtEquipNumber->minimumWidth());
    LabelNrOfUnits = ui::label(this, "LabelNrOfUnits", QStringLiteral("Num&ber of units:"), txtEquipNumber);
    cmdUnitAdd = ui::button(this, "cmdUnitAdd", QStringLiteral("+"));
    cmdUnitDelete = ui::button(this, "cmdUnitDelete", QStringLiteral("--"));
    for (QPushButton* b : {cmdUnitAdd, cmdUnitDelete})
        b->setFixedSize(ui::twipsToPixels(255) + 6, ui::twipsToPixels(255) + 6);
    txtTotSubUnits = ui::textBox(this, "txtTotSubUnits", 0);
    txtTotSubUnits->setEnabled(false);
    txtTotSubUnits->setFixedWidth(ui::twipsToPixels(600));
    lblTotSubUnits = ui::label(this, "lblTotSubUnits", QStringLiteral("Total units:"), txtTotSubUnits);
    lblTotSubUnits->hide();
    txtTotSubUnits->hide();
    grdEquipSerNumbers = ui::named<ui::FlexGrid>(this, "grdEquipSerNumbers");
    // The grid takes the room the panel has beyond this.
    grdEquipSerNumbers->setMinimumHeight(ui::twipsToPixels(2500));
    grdEquipSerNumbers->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Label30 = ui::label(this, "Label30", QStringLiteral("Serial &no."), grdEquipSerNumbers);
    txtEquipSerNumbers = ui::textBox(this, "txtEquipSerNumbers", 30);
    txtEquipSerNumbers->setProperty("editor", true); // clearing the panel leaves it to closeUnitEditor
    txtEquipSerNumbers->hide();
    cmdAddSerial = ui::button(this, "cmdAddSerial", QStringLiteral("&Add"));
    cmdDeleteSerial = ui::button(this, "cmdDeleteSerial", QStringLiteral("De&lete"));
    cmdConfirmSerial = ui::button(this, "cmdConfirmSerial", QStringLiteral("Con&firm"));
    cmdCancelSerial = ui::button(this, "cmdCancelSerial", QStringLiteral("&Cancel"));
    cmdConfirmSerial->hide();
    cmdCancelSerial->hide();
}

void OverviewEquipmentPanel::layOut()
{
    auto* grid = ui::FormGrid(this).layout();
    int row = 0;
    // Puts a label in column 0 and its control across columns 1 and 2, then moves on. Rows laid
    // out by hand below share the same counter and raise it in their last call, so a row added
    // without that step would land on top of the next one.
    auto line = [&](QLabel* label, QWidget* control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, 1, 2);
        ++row;
    };
    line(ui::caption(this, QStringLiteral("Equipment &Descr.:"), txtEquipModel), txtEquipModel);
    line(ui::caption(this, QStringLiteral("Manuf. Model/T&ype No.:"), txtEquipType), txtEquipType);
    grid->addWidget(ui::caption(this, QStringLiteral("E&quipment manuf.:"), cmbEquipManuf), row, 0);
    grid->addLayout(ui::beside(cmbEquipManuf, cmdEquipManufInfo), row++, 1, 1, 2);
    auto* objectType = new QHBoxLayout;
    objectType->addWidget(lblObjectType, 1);
    objectType->addWidget(txtObjectType, 1);
    objectType->addWidget(cmdObjectType);
    grid->addWidget(LabelObjectType, row, 0);
    grid->addLayout(objectType, row++, 1, 1, 2);
    line(Label15, txtDocumentName);
    grid->addWidget(chkBulkItem, row, 1);
    grid->addWidget(txtEquipOrderRef, row++, 2);
    auto* units = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(txtEquipNumber), static_cast<QWidget*>(cmdUnitAdd),
                       static_cast<QWidget*>(cmdUnitDelete)})
        units->addWidget(w);
    units->addSpacing(12);
    units->addWidget(lblTotSubUnits);
    units->addWidget(txtTotSubUnits);
    units->addStretch(1);
    grid->addWidget(LabelNrOfUnits, row, 0);
    grid->addLayout(units, row++, 1, 1, 2);
    // The unit buttons stand above the grid, which takes the rest of the frame.
    auto* serialButtons = new QHBoxLayout;
    serialButtons->addWidget(Label30);
    serialButtons->addStretch(1);
    for (QPushButton* b : {cmdAddSerial, cmdDeleteSerial, cmdConfirmSerial, cmdCancelSerial})
        serialButtons->addWidget(b);
    grid->addLayout(serialButtons, row++, 0, 1, 3);
    grid->addWidget(grdEquipSerNumbers, row, 0, 1, 3);
    // The counter was not raised after the grid was added, so it still names the grid's row, and
    // that row takes the spare height.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

// The unit grid: a header row over columns of the unit id (hidden), serial number, tag number,
// functional location, the parent unit's tag and an empty last column (hidden).
void OverviewEquipmentPanel::buildUnitGrid()
{
    grdEquipSerNumbers->setFixedRows(0);
    grdEquipSerNumbers->setFixedCols(0);
    grdEquipSerNumbers->setRows(0);
    grdEquipSerNumbers->setCols(6);
    // The tabs split this text into columns 0 to 4, which makes it row 0. A second row exists just
    // while the header is made fixed; the closing setRows(1) drops it, so the panel starts with
    // the header and no units.
    grdEquipSerNumbers->AddItem(QStringLiteral(" \tManuf. Serial Number\tTag Number\tLege kolom\tParent Tag"));
    grdEquipSerNumbers->setRows(2);
    grdEquipSerNumbers->setFixedRows(1);
    grdEquipSerNumbers->setColWidth(0, 0);
    grdEquipSerNumbers->setColWidth(5, 0);
    grdEquipSerNumbers->setRows(1);
}

// The advisor's fields of the equipment (not shown to the supplier).
void OverviewEquipmentPanel::buildAdvisor()
{
    // The advisor's boxes are descendants of the panel, and the search in clear() is recursive, so
    // they are emptied along with the other fields even while this frame is hidden.
    fraEqAdvisor = ui::frame(this, "fraEqAdvisor");
    fraEqAdvisor->hide();
    auto* advisor = ui::FormGrid(fraEqAdvisor).layout();
    txtUnitNr = ui::textBox(fraEqAdvisor, "txtUnitNr", 10);
    txtEquipEquipmentNo = ui::textBox(fraEqAdvisor, "txtEquipEquipmentNo", 18);
    txtEquipPenaltyCosts = ui::textBox(fraEqAdvisor, "txtEquipPenaltyCosts", 8);
    cmbEquipClassif = ui::comboBox(fraEqAdvisor, "cmbEquipClassif", ui::ComboBox::DropdownList);
    advisor->addWidget(txtUnitNr, 0, 0);
    advisor->addWidget(txtEquipEquipmentNo, 0, 1);
    advisor->addWidget(txtEquipPenaltyCosts, 1, 0);
    advisor->addWidget(cmbEquipClassif, 1, 1);
}

void OverviewEquipmentPanel::connectEvents()
{
    for (ui::TextBox* box : {txtEquipModel, txtDocumentName, txtUnitNr, txtEquipEquipmentNo, txtEquipPenaltyCosts}) {
        editedOnChange(box);
        cleanOnLeave(box);
    }
    editedOnChange(txtEquipOrderRef);
    editedOnChange(txtEquipType);
    cleanOnLeave(txtEquipType);
    for (ui::ComboBox* combo : {cmbEquipManuf, cmbEquipClassif}) {
        editedOnChange(combo);
        editedOnPick(combo);
    }
    // stateChanged also fires when showRecord or clear() changes the tick from code, so filling
    // the panel can mark the window changed as well.
    connect(chkBulkItem, &QCheckBox::stateChanged, this, [this] { markEdited(); });

    // Number of units: typed only where the box is enabled; the grid follows the number.
    connect(txtEquipNumber, &ui::TextBox::KeyDown, this, [this](int&, int) { markEdited(); });
    // Runs after each key, when the box already holds the new text. Numbers from 0 to 9999 are
    // accepted.
    connect(txtEquipNumber, &ui::TextBox::KeyUp, this, [this](int&, int) {
        markEdited();
        const std::optional<qint32> units = WholeNumber(txtEquipNumber->Text());
        if (units && *units >= 0 && *units < 10000) {
            // Cutting the grid back to its header first discards the old unit rows rather than
            // just the surplus ones. Typing 12 therefore ends with 13 rows: the header and 12 new
            // units.
            grdEquipSerNumbers->setRows(1);
            grdEquipSerNumbers->setRows(*units + 1);
        } else {
            // Text that is not an accepted number is replaced by the count the grid still has:
            // with a header and 3 units, Rows() is 4 and the box returns to 3.
            txtEquipNumber->setText(QString::number(grdEquipSerNumbers->Rows() - 1));
        }
    });
    cleanOnLeave(txtEquipNumber);
    connect(cmdUnitAdd, &QPushButton::clicked, this, [this] { cmdUnitAdd_Click(); });
    connect(cmdUnitDelete, &QPushButton::clicked, this, [this] { cmdUnitDelete_Click(); });
}

void OverviewEquipmentPanel::clear()
{
    // The base class empties the single-line boxes, the combos and the marked labels. The
    // multi-line type box, the tick and the unit rows are reset here, and one row is kept because
    // row 0 is the header.
    OverviewPanel::clear();
    txtEquipType->setText(QString());
    chkBulkItem->setChecked(false);
    grdEquipSerNumbers->setRows(1);
}

void OverviewEquipmentPanel::showRecord(qint32 equipId)
{
    const db::Recordset equip = EquipmentRecord(database(), equipId);
    // When the equipment has no record, the panel keeps what it showed before.
    if (equip.eof())
        return;
    // Main equipment is its own parent: record 7 with ParentEquip 7 is main, record 7 with
    // ParentEquip 3 is sub-equipment. This flag decides the captions, the buttons, the grid's
    // columns and the meaning of the number box below.
    const bool main = equip.field("ParentEquip").toInt() == equipId;
    setTitle(main ? QStringLiteral("Equipment") : QStringLiteral("Sub Equipment"));
    LabelNrOfUnits->setText(main ? QStringLiteral("Num&ber of units:")
                                 : QStringLiteral("No of &sub units per main eqpt:"));
    lblTotSubUnits->setVisible(!main);
    txtTotSubUnits->setVisible(!main);
    for (QPushButton* b : {cmdAddSerial, cmdDeleteSerial}) {
        b->setEnabled(main);
        b->setVisible(main);
    }
    cmdConfirmSerial->hide();
    cmdCancelSerial->hide();

    selectCompany(cmbEquipManuf, equip.field("EquipManuf"));
    txtEquipModel->setText(NullToString(equip.field("EquipModel")));
    txtEquipType->setText(NullToString(equip.field("EquipType")).trimmed());
    txtDocumentName->setText(NullToString(equip.field("PathToDoc")));
    chkBulkItem->setChecked(equip.field("BulkIndicator").toInt() != 0);
    const QVariant objectType = equip.field("ObjectType");
    // A Null type sets neither control, so they are blank here just when clear() has run before.
    // With a description found, code 12 and text Pump show as "12 - Pump"; without one the code
    // stands alone.
    if (!IsNull(objectType)) {
        const std::optional<QString> type = ObjectTypeText(database(), objectType);
        txtObjectType->setText(NullToString(objectType));
        lblObjectType->setText(type ? NullToString(objectType) + QStringLiteral(" - ") + *type
                                    : NullToString(objectType));
    }

    // For main equipment the number box shows the counted unit rows. For sub-equipment the count
    // is the total and the box shows the stored number per main unit: 2 sub units on each of 3
    // main units would read 2 in the box and 6 as the total.
    const int count = showUnits(equipId, main);
    if (main) {
        txtEquipNumber->setText(QString::number(count));
    } else {
        txtTotSubUnits->setText(QString::number(count));
        txtEquipNumber->setText(NullToString(equip.field("NumberUnits")));
    }
    // The stored number of units of main equipment follows its unit rows.
    if (main) {
        // The repair comes after the fields are filled and takes the count from the rows just
        // read. An error in it goes to this handler, which shows it as an information message.
        ReportErrorsWith(
            [](int number, const QString& description) { ShowErrorMessage(number, description, ui::vbInformation); },
            [&] { RepairNumberUnits(database(), *cdata().wspCurrent, equipId, count); });
    }
    // Stands at the end because it looks at the filled grid. It replaces the enabled state the
    // loop above gave the Delete button.
    cmdDeleteSerial->setEnabled(HasSerialRows(*grdEquipSerNumbers));
}

int OverviewEquipmentPanel::showUnits(qint32 equipId, bool main)
{
    // Dropping to the header removes the previous equipment's units, since AddItem below appends.
    grdEquipSerNumbers->setRows(1);
    db::Recordset units = EquipmentUnits(database(), equipId);
    int count = 0;
    for (; !units.eof(); units.moveNext(), ++count) {
        // The query's fields 0 to 3 go to the grid columns of the same number, so their order in
        // EquipmentUnits must match the header. Field 4, the parent's tag, is added for
        // sub-equipment; on main equipment column 4 stays blank and gets width 0. Null values
        // become empty cells.
        QStringList cells;
        for (int i = 0; i < 4; ++i)
            cells << NullToString(units.field(i));
        if (!main)
            cells << NullToString(units.field(4));
        grdEquipSerNumbers->AddItem(cells.join(u'\t'));
    }
    // Sub-equipment shows the parent unit's tag, shaded, in a fourth column.
    const int widths[2][4] = {{2600, 2600, 0, 0}, {1900, 1900, 0, 1900}};
    // The minimum leaves some room beyond the columns: 2600 + 2600 = 5200 twips within 5280 for
    // main equipment, and 3 x 1900 = 5700 within 6000 for sub-equipment.
    grdEquipSerNumbers->setMinimumWidth(ui::twipsToPixels(main ? 5280 : 6000));
    // The table starts at column 1, hence the index col - 1. Columns 0 and 5 are left out and keep
    // the zero width set in buildUnitGrid.
    for (int col = 1; col <= 4; ++col)
        grdEquipSerNumbers->setColWidth(col, widths[main ? 0 : 1][col - 1]);
    grdEquipSerNumbers->fitColWidths();
    if (!main) {
        for (int row = 1; row < grdEquipSerNumbers->Rows(); ++row) {
            // The back colour applies to the current cell, so the row and column are set before
            // it.
            grdEquipSerNumbers->setRow(row);
            grdEquipSerNumbers->setCol(4);
            grdEquipSerNumbers->setCellBackColor(kParentTagShade);
        }
        // The shading loop has moved the current cell down column 4; this brings it back to the
        // first unit's serial number. Without units there is no row 1 to select.
        grdEquipSerNumbers->setCol(1);
        if (grdEquipSerNumbers->Rows() > 1)
            grdEquipSerNumbers->setRow(1);
    } else if (grdEquipSerNumbers->Rows() > 1) {
        grdEquipSerNumbers->setRow(1);
        grdEquipSerNumbers->setCol(1);
    }
    return count;
}

EquipmentPanelInput OverviewEquipmentPanel::input() const
{
    EquipmentPanelInput input;
    input.numberOfUnits = txtEquipNumber->Text();
    // Counted from the grid and passed beside the typed number, because the two can differ: on
    // sub-equipment the box holds the units per main unit and the grid holds every unit. The
    // header is subtracted.
    input.unitRows = grdEquipSerNumbers->Rows() - 1;
    input.model = txtEquipModel->Text();
    input.type = txtEquipType->Text();
    input.documentName = txtDocumentName->Text();
    input.objectType = txtObjectType->Text();
    input.bulk = chkBulkItem->isChecked();
    const int manufacturer = cmbEquipManuf->ListIndex();
    // Without a selection ListIndex is -1, which is no valid item, so the id is given as 0.
    input.manufacturerId = manufacturer < 0 ? 0 : cmbEquipManuf->ItemData(manufacturer);
    input.units = unitGridRows();
    return input;
}

UnitGridRow OverviewEquipmentPanel::unitRow(int row) const
{
    // The braces fill UnitGridRow by position, so these columns must keep the order of its
    // members. The parent's tag in column 4 is not passed on.
    return {grdEquipSerNumbers->TextMatrix(row, 0), grdEquipSerNumbers->TextMatrix(row, 1),
            grdEquipSerNumbers->TextMatrix(row, 2), grdEquipSerNumbers->TextMatrix(row, 3)};
}

QList<UnitGridRow> OverviewEquipmentPanel::unitGridRows() const
{
    QList<UnitGridRow> rows;
    // Starts at 1 to leave out the header; a grid without units gives an empty list.
    for (int row = 1; row < grdEquipSerNumbers->Rows(); ++row)
        rows.append(unitRow(row));
    return rows;
}

bool OverviewEquipmentPanel::collectFaults(qint32 equipId, QString& faults)
{
    // Bulk items skip both tag checks. For other items a failed tag check ends here with false, so
    // check() adds no message of its own.
    if (!chkBulkItem->isChecked()) {
        // The tag check moves the grid's current cell; an edit in progress keeps its row.
        const int row = grdEquipSerNumbers->Row();
        const int col = grdEquipSerNumbers->Col();
        const bool tagsValid = CheckTagNumbers(*grdEquipSerNumbers, 2);
        // The cell is put back before the result is tested, so a failed check leaves the current
        // cell in place too.
        grdEquipSerNumbers->setRow(row);
        grdEquipSerNumbers->setCol(col);
        if (!tagsValid)
            return false;
        if (!CheckDuplicateTags(*grdEquipSerNumbers, 2, QStringLiteral(" Tag numbers are not unique"), true, true))
            return false;
    }
    if (txtEquipModel->Text().isEmpty()) {
        fault(faults, txtEquipModel, QStringLiteral("Equipment description\n"));
        // The message's first line already ends in a line feed, so this one leaves a blank line
        // above the entries.
        faults.prepend(u'\n');
    } else {
        // The comparison with other equipment needs the SPIR this one belongs to. When none is
        // found, the user is told the equipment is deleted, and false stops check() from showing a
        // second message.
        const std::optional<qint32> spirId = SpirOfEquipment(database(), equipId);
        if (!spirId) {
            ui::MsgBox(EquipmentDeletedMessage, ui::vbInformation);
            return false;
        }
        if (EquipmentModelTypeExists(database(), *spirId, txtEquipModel->Text(), txtEquipType->Text(), equipId))
            fault(faults, txtEquipModel, QStringLiteral("Model no. and Type no. already exist.\n"));
    }
    // Tested even when the description was faulty, so one message can list both. fault() moves the
    // focus each time, so with both entries the focus ends on the manufacturer.
    if (cmbEquipManuf->Text().isEmpty())
        fault(faults, cmbEquipManuf, QStringLiteral("Equipment manufacturer\n"));
    return true;
}

} // namespace quorvel
