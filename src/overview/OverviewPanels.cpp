/*
 * Creates the widgets of the overview's detail panel and arranges them in grid layouts inside
 * group boxes that the caller supplies. buildPanelControls is the way in: it runs one builder per
 * frame, and the spare-part builder calls two more for its nested boxes. The builders share state
 * through the struct's pointer members, which are null until the builder concerned has run. The
 * frame pointers are used without a null check, so the seven boxes must exist beforehand. No
 * signal is connected, no combo list is filled and no stored data is loaded here, so that work has
 * to follow the build.
 */
#include "overview/OverviewPanels.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// A label that shows a stored value; the panel empties it when it is cleared.
QLabel* shownValue(QWidget* parent, const char* name)
{
    QLabel* label = ui::valueLabel(parent, name);
    // The mark is a dynamic property, so other code can find these labels at run time without a
    // list of their names. Labels made directly with ui::label, ui::caption or ui::named do not
    // get it here, which keeps fixed captions apart from the values that are emptied.
    label->setProperty("shows", true);
    return label;
}

} // namespace

// The seven parameters have the same type, so swapped arguments still compile and would put
// controls into the wrong box. No builder reads a member that another one sets, so their order
// matters for widget creation, which Qt's default tab order follows. A second call would make a
// second set of widgets and overwrite the pointers to the first.
void OverviewPanelControls::buildPanelControls(QGroupBox* project, QGroupBox* spir, QGroupBox* equipment,
                                               QGroupBox* sparePart, QGroupBox* spirAdvisor,
                                               QGroupBox* equipmentAdvisor, QGroupBox* sparePartAdvisor)
{
    buildProjectFrame(project);
    buildSpirFrame(spir);
    buildSpirAdvisor(spirAdvisor);
    buildEquipmentFrame(equipment);
    buildEquipmentAdvisor(equipmentAdvisor);
    buildSparePartFrame(sparePart);
    buildSparePartAdvisor(sparePartAdvisor);
}

// Project frame: the client project and operating company of the shown node's SPIR.
void OverviewPanelControls::buildProjectFrame(QGroupBox* project)
{
    // The FormGrid object is a temporary that is gone after this statement. The code goes on using
    // the layout pointer, so it relies on the layout outliving its helper.
    auto* grid = ui::FormGrid(project).layout();
    grid->setContentsMargins(8, 2, 8, 2);
    txtProjectName = ui::textBox(project, "txtProjectName", 24);
    txtOperatingCompany = ui::textBox(project, "txtOperatingCompany", 20);
    // These two labels are plain QLabels without the "shows" mark, unlike the value labels of the
    // other frames.
    lblProjectName = ui::named<QLabel>(project, "lblProjectName");
    lblOperatingCompany = ui::named<QLabel>(project, "lblOperatingCompany");
    Label1 = ui::label(project, "Label1", QStringLiteral("Project name:"), txtProjectName);
    Label2 = ui::label(project, "Label2", QStringLiteral("Company:"), txtOperatingCompany);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtProjectName, 0, 1);
    // Text box and label share one grid cell, and the label starts hidden. Either can take the
    // place of the other without a change to the layout, as long as one is hidden when the other
    // is shown; both visible would be drawn over each other. The company pair in column 3 works
    // the same way.
    grid->addWidget(lblProjectName, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(txtOperatingCompany, 0, 3);
    grid->addWidget(lblOperatingCompany, 0, 3);
    lblProjectName->hide();
    lblOperatingCompany->hide();
}

// SPIR frame.
void OverviewPanelControls::buildSpirFrame(QGroupBox* spir)
{
    spir->setTitle(QStringLiteral("SPIR"));
    auto* grid = ui::FormGrid(spir).layout();
    txtSupplierRef = ui::textBox(spir, "txtSupplierRef", 10);
    txtSpirDescription = ui::textBox(spir, "txtSpirDescription", 18);
    cmbEquipSupp = ui::comboBox(spir, "cmbEquipSupp", ui::ComboBox::DropdownList);
    cmbFocalPoint = ui::comboBox(spir, "cmbFocalPoint", ui::ComboBox::Dropdown);
    // The contact person follows the supplier; it is not typed into a free list.
    cmbFocalPoint->setEnabled(true);
    // The box stays enabled and is locked instead, and the button colour makes it look read-only.
    // The colour is taken from the application palette once, at this point, so a later palette
    // change does not reach it through this code.
    cmbFocalPoint->setLocked(true);
    cmbFocalPoint->setBackColor(QApplication::palette().color(QPalette::Button));
    txtClientPurchaseordernumber = ui::textBox(spir, "txtClientPurchaseordernumber", 18);
    txtPlant = ui::textBox(spir, "txtPlant", 15);
    txtPlantNo = ui::textBox(spir, "txtPlantNo", 10);
    txtRemarks = ui::textBox(spir, "txtRemarks", 132);
    lblLastRevision = shownValue(spir, "lblLastRevision");
    txtLastRevision = ui::textBox(spir, "txtLastRevision", 4);
    // This box lies in the same cell as lblLastRevision. It starts disabled as well as hidden, so
    // showing it alone does not make it editable.
    txtLastRevision->setEnabled(false);
    txtLastRevision->hide();
    // The scroll bar is a child of the frame but is not added to the grid below, so the layout
    // gives it no position or size. Code that shows it has to place it.
    vscrRevision = ui::named<QScrollBar>(spir, "vscrRevision", Qt::Vertical);
    vscrRevision->setRange(0, 9999);
    vscrRevision->hide();
    lblRevisionDate = shownValue(spir, "lblRevisionDate");
    cmdSuppInfo = ui::dotsButton(spir, "cmdSuppInfo");
    cmdSpirHistory = ui::button(spir, "cmdSpirHistory", QStringLiteral("Pro&ject info"));
    chkProgressExport = ui::named<QCheckBox>(spir, "chkProgressExport");
    chkProgressExport->setText(QStringLiteral("Export progress control"));
    chkProgressExport->hide();
    fraGridEntrySimulation = ui::named<QGroupBox>(spir, "fraGridEntrySimulation");
    grdEntrySim = ui::named<ui::FlexGrid>(fraGridEntrySimulation, "grdEntrySim");
    cmdInsertLine = ui::button(fraGridEntrySimulation, "cmdInsertLine", QStringLiteral("Ins"));
    // Constructing the layout with the box as parent installs it there, so the nested box arranges
    // its own two widgets. The stretch of 1 gives spare width to the grid, while the button keeps
    // its size at the top.
    auto* entry = new QHBoxLayout(fraGridEntrySimulation);
    entry->addWidget(grdEntrySim, 1);
    entry->addWidget(cmdInsertLine, 0, Qt::AlignTop);
    fraGridEntrySimulation->hide();
    // Disabling a Qt parent disables its children too, so this one call covers both the grid and
    // the insert button.
    fraGridEntrySimulation->setEnabled(false);

    int row = 0;
    // Adds one caption and control and moves on to the next row; row is captured by reference, so
    // the code between the calls continues from the same counter. The grid has four columns: the
    // caption takes column 0 and the default span of 3 fills columns 1 to 3.
    auto line = [&](const QString& text, QWidget* control, int span = 3) {
        grid->addWidget(ui::caption(spir, text, control), row, 0);
        grid->addWidget(control, row, 1, 1, span);
        ++row;
    };
    line(QStringLiteral("S&uppl SPIR ref.:"), txtSupplierRef);
    line(QStringLiteral("SPIR de&scription:"), txtSpirDescription);
    grid->addWidget(ui::caption(spir, QStringLiteral("Equip&ment supplier:"), cmbEquipSupp), row, 0);
    // The counter advances in this second statement, after the caption has used it. Moving the
    // increment up to the caption would put the two on different rows: both belong on row 2 here,
    // and the contact person follows on row 3.
    grid->addLayout(ui::beside(cmbEquipSupp, cmdSuppInfo), row++, 1, 1, 3);
    line(QStringLiteral("&Contact person (suppl):"), cmbFocalPoint);
    line(QStringLiteral("Client Eqpt. Purch. Order:"), txtClientPurchaseordernumber);
    grid->addWidget(ui::caption(spir, QStringLiteral("P&lant:"), txtPlant), row, 0);
    // Two caption and control pairs share this row, so they are placed by hand and the counter is
    // advanced once, after the fourth widget.
    grid->addWidget(txtPlant, row, 1);
    grid->addWidget(ui::caption(spir, QStringLiteral("Plant n&o.:"), txtPlantNo), row, 2);
    grid->addWidget(txtPlantNo, row, 3);
    ++row;
    line(QStringLiteral("&Remarks:"), txtRemarks);
    grid->addWidget(ui::caption(spir, QStringLiteral("Revision:")), row, 0);
    grid->addWidget(lblLastRevision, row, 1);
    grid->addWidget(txtLastRevision, row, 1);
    grid->addWidget(ui::caption(spir, QStringLiteral("Submit date:")), row, 2);
    grid->addWidget(lblRevisionDate, row, 3);
    ++row;
    grid->addWidget(chkProgressExport, row, 1, 1, 2);
    grid->addWidget(cmdSpirHistory, row++, 3, Qt::AlignRight);
    grid->addWidget(fraGridEntrySimulation, row++, 0, 1, 4);
    // By now row is 10, one past the hidden simulation box on row 9. This empty row takes the
    // spare height, so the rows above stay together at the top.
    grid->setRowStretch(row, 1);
    // The two control columns share the spare width equally, which leaves the caption columns 0
    // and 2 as narrow as their texts allow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

// The advisor's fields of the SPIR frame.
void OverviewPanelControls::buildSpirAdvisor(QGroupBox* spirAdvisor)
{
    // The advisor's controls live in a separate box but in the same struct, so the box can be
    // shown or hidden as a whole without touching the SPIR frame's layout.
    auto* advisor = ui::FormGrid(spirAdvisor).layout();
    txtSpirNo = ui::textBox(spirAdvisor, "txtSpirNo", 18);
    txtPurchaseOrder = ui::textBox(spirAdvisor, "txtPurchaseOrder", 18);
    cmbSpirSpPartAdvisor = ui::comboBox(spirAdvisor, "cmbSpirSpPartAdvisor", ui::ComboBox::Dropdown);
    advisor->addWidget(ui::caption(spirAdvisor, QStringLiteral("SPIR no.:"), txtSpirNo), 0, 0);
    advisor->addWidget(txtSpirNo, 0, 1);
    advisor->addWidget(ui::caption(spirAdvisor, QStringLiteral("Purchase order:"), txtPurchaseOrder), 1, 0);
    advisor->addWidget(txtPurchaseOrder, 1, 1);
    advisor->addWidget(ui::caption(spirAdvisor, QStringLiteral("Advisor:"), cmbSpirSpPartAdvisor), 2, 0);
    advisor->addWidget(cmbSpirSpPartAdvisor, 2, 1);
}

// Equipment frame.
void OverviewPanelControls::buildEquipmentFrame(QGroupBox* equipment)
{
    equipment->setTitle(QStringLiteral("Equipment"));
    auto* grid = ui::FormGrid(equipment).layout();
    txtEquipModel = ui::textBox(equipment, "txtEquipModel", 40);
    txtEquipType = ui::named<ui::MultiLineTextBox>(equipment, "txtEquipType");
    txtEquipType->setMaxLength(72);
    // Sizes here are given in twips, 1440 to the inch. At 96 dpi 630 twips come to 42 pixels,
    // which fixes the height of this multi-line box so that it does not grow with the frame.
    txtEquipType->setFixedHeight(ui::twipsToPixels(630));
    cmbEquipManuf = ui::comboBox(equipment, "cmbEquipManuf", ui::ComboBox::DropdownList);
    txtObjectType = ui::textBox(equipment, "txtObjectType", 60);
    txtObjectType->setEnabled(false);
    txtObjectType->hide();
    LabelObjectType = ui::label(equipment, "LabelObjectType", QStringLiteral("Object type:"));
    lblObjectType = shownValue(equipment, "lblObjectType");
    cmdObjectType = ui::button(equipment, "cmdObjectType", QStringLiteral("..."));
    // The caption, the value and the button start hidden, as the text box above does. Qt layouts
    // skip hidden widgets, so the whole object type row takes up no height until one of them is
    // shown.
    LabelObjectType->hide();
    lblObjectType->hide();
    cmdObjectType->hide();
    txtDocumentName = ui::textBox(equipment, "txtDocumentName", 60);
    Label15 = ui::label(equipment, "Label15", QStringLiteral("Ot&her documents submitted:"), txtDocumentName);
    txtEquipOrderRef = ui::textBox(equipment, "txtEquipOrderRef", 10);
    txtEquipOrderRef->hide();
    chkBulkItem = ui::named<QCheckBox>(equipment, "chkBulkItem");
    chkBulkItem->setText(QStringLiteral("Bulk item"));
    txtEquipNumber = ui::textBox(equipment, "txtEquipNumber", 4);
    // The number cannot be typed while the box is disabled; the + and -- buttons stand beside it
    // in the units row.
    txtEquipNumber->setEnabled(false);
    txtEquipNumber->setFixedWidth(ui::twipsToPixels(600));
    LabelNrOfUnits = ui::label(equipment, "LabelNrOfUnits", QStringLiteral("Num&ber of units:"), txtEquipNumber);
    cmdUnitAdd = ui::button(equipment, "cmdUnitAdd", QStringLiteral("+"));
    cmdUnitDelete = ui::button(equipment, "cmdUnitDelete", QStringLiteral("--"));
    // At 96 dpi 255 twips are 17 pixels, and the extra 6 make each button a square of 23 pixels.
    for (QPushButton* b : {cmdUnitAdd, cmdUnitDelete})
        b->setFixedSize(ui::twipsToPixels(255) + 6, ui::twipsToPixels(255) + 6);
    txtTotSubUnits = ui::textBox(equipment, "txtTotSubUnits", 0);
    txtTotSubUnits->setEnabled(false);
    txtTotSubUnits->setFixedWidth(ui::twipsToPixels(600));
    lblTotSubUnits = ui::label(equipment, "lblTotSubUnits", QStringLiteral("Total units:"), txtTotSubUnits);
    lblTotSubUnits->hide();
    txtTotSubUnits->hide();
    grdEquipSerNumbers = ui::named<ui::FlexGrid>(equipment, "grdEquipSerNumbers");
    grdEquipSerNumbers->setFixedHeight(ui::twipsToPixels(2500));
    grdEquipSerNumbers->setFixedWidth(ui::twipsToPixels(5280));
    Label30 = ui::label(equipment, "Label30", QStringLiteral("Serial &no."), grdEquipSerNumbers);
    txtEquipSerNumbers = ui::textBox(equipment, "txtEquipSerNumbers", 30);
    // This editor is left out of the layout on purpose of its use: it has to lie over a grid cell,
    // so the code that opens it sets its position. A layout would move it back to a fixed place.
    txtEquipSerNumbers->hide();
    cmdAddSerial = ui::button(equipment, "cmdAddSerial", QStringLiteral("&Add"));
    cmdDeleteSerial = ui::button(equipment, "cmdDeleteSerial", QStringLiteral("De&lete"));
    cmdConfirmSerial = ui::button(equipment, "cmdConfirmSerial", QStringLiteral("Con&firm"));
    cmdCancelSerial = ui::button(equipment, "cmdCancelSerial", QStringLiteral("&Cancel"));
    // Confirm and Cancel start hidden in the same button row as Add and Delete. Hidden buttons
    // take no room there, so the two pairs can be exchanged without leaving gaps.
    cmdConfirmSerial->hide();
    cmdCancelSerial->hide();

    int row = 0;
    // Takes a finished label rather than a text, so that it can also place a label kept in a
    // member, such as Label15. The grid has three columns here, and the control spans the last
    // two.
    auto line = [&](QLabel* label, QWidget* control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, 1, 2);
        ++row;
    };
    line(ui::caption(equipment, QStringLiteral("Equipment &Descr.:"), txtEquipModel), txtEquipModel);
    line(ui::caption(equipment, QStringLiteral("Manuf. Model/T&ype No.:"), txtEquipType), txtEquipType);
    cmdEquipManufInfo = ui::dotsButton(equipment, "cmdEquipManufInfo");
    grid->addWidget(ui::caption(equipment, QStringLiteral("E&quipment manuf.:"), cmbEquipManuf), row, 0);
    grid->addLayout(ui::beside(cmbEquipManuf, cmdEquipManufInfo), row++, 1, 1, 2);
    // Label and text box have the same stretch and are alternatives for one place: whichever is
    // visible takes the width left by the button.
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
    units->addWidget(txtEquipNumber);
    units->addWidget(cmdUnitAdd);
    units->addWidget(cmdUnitDelete);
    units->addSpacing(12);
    units->addWidget(lblTotSubUnits);
    units->addWidget(txtTotSubUnits);
    // The trailing stretch takes up the rest of the row, which keeps the small unit boxes and
    // buttons together at the left.
    units->addStretch(1);
    grid->addWidget(LabelNrOfUnits, row, 0);
    grid->addLayout(units, row++, 1, 1, 2);
    // The unit buttons stand above the grid, which takes the frame's width for sub-equipment.
    auto* serialButtons = new QHBoxLayout;
    serialButtons->addWidget(Label30);
    serialButtons->addStretch(1);
    for (QPushButton* b : {cmdAddSerial, cmdDeleteSerial, cmdConfirmSerial, cmdCancelSerial})
        serialButtons->addWidget(b);
    grid->addLayout(serialButtons, row++, 0, 1, 3);
    // The grid has a fixed size, and without the alignment Qt would centre it in the wider spanned
    // cell. Top and left keep it under the serial number caption.
    grid->addWidget(grdEquipSerNumbers, row++, 0, 1, 3, Qt::AlignTop | Qt::AlignLeft);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The unit grid: a header row over columns of the unit id (hidden), serial number, tag number,
    // functional location, the parent unit's tag and an empty last column (hidden).
    grdEquipSerNumbers->setFixedRows(0);
    grdEquipSerNumbers->setFixedCols(0);
    grdEquipSerNumbers->setRows(0);
    grdEquipSerNumbers->setCols(6);
    // Tabs separate the cells, so the five texts fill columns 0 to 4 and column 5 stays empty. The
    // grid had no rows before this call, which makes the added row number 0, the later header.
    grdEquipSerNumbers->AddItem(QStringLiteral(" \tManuf. Serial Number\tTag Number\tLege kolom\tParent Tag"));
    // The row count goes to 2 before the first row is fixed, so that a normal row exists below the
    // header at that moment. Once the header is fixed, the count is cut to 1 and the grid is left
    // with the header and no units.
    grdEquipSerNumbers->setRows(2);
    grdEquipSerNumbers->setFixedRows(1);
    grdEquipSerNumbers->setColWidth(0, 0);
    grdEquipSerNumbers->setColWidth(5, 0);
    grdEquipSerNumbers->setRows(1);
}

// The advisor's fields of the equipment frame.
void OverviewPanelControls::buildEquipmentAdvisor(QGroupBox* equipmentAdvisor)
{
    // These four fields are laid out two by two without captions, and the classification list
    // starts empty.
    auto* advisor = ui::FormGrid(equipmentAdvisor).layout();
    txtUnitNr = ui::textBox(equipmentAdvisor, "txtUnitNr", 10);
    txtEquipEquipmentNo = ui::textBox(equipmentAdvisor, "txtEquipEquipmentNo", 18);
    txtEquipPenaltyCosts = ui::textBox(equipmentAdvisor, "txtEquipPenaltyCosts", 8);
    cmbEquipClassif = ui::comboBox(equipmentAdvisor, "cmbEquipClassif", ui::ComboBox::DropdownList);
    advisor->addWidget(txtUnitNr, 0, 0);
    advisor->addWidget(txtEquipEquipmentNo, 0, 1);
    advisor->addWidget(txtEquipPenaltyCosts, 1, 0);
    advisor->addWidget(cmbEquipClassif, 1, 1);
}

// Spare-part frame.
void OverviewPanelControls::buildSparePartFrame(QGroupBox* sparePart)
{
    sparePart->setTitle(QStringLiteral("Spare part"));
    auto* grid = ui::FormGrid(sparePart).layout();
    // What can be typed in this frame has a text box, while the part's own data below is shown in
    // marked labels and cannot be edited in place.
    txtSPPartPerUnit = ui::textBox(sparePart, "txtSPPartPerUnit", 5);
    txtSPPosNo = ui::textBox(sparePart, "txtSPPosNo", 7);
    txtSPDrawNo = ui::textBox(sparePart, "txtSPDrawNo", 30);
    lblSpDescription = shownValue(sparePart, "lblSpDescription");
    lblSPOrgManuName = shownValue(sparePart, "lblSPOrgManuName");
    lblSPOrgManuPartNo = shownValue(sparePart, "lblSPOrgManuPartNo");
    lblSPEquipManuName = shownValue(sparePart, "lblSPEquipManuName");
    lblSPEquipManuPartNo = shownValue(sparePart, "lblSPEquipManuPartNo");
    lblSpUnitPrice = shownValue(sparePart, "lblSpUnitPrice");
    lblSpUnitPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCurrency = shownValue(sparePart, "lblCurrency");
    lblUnitsofMes = shownValue(sparePart, "lblUnitsofMes");
    lblSpDeliveryTime = shownValue(sparePart, "lblSpDeliveryTime");
    lblSpDeliveryTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDeliveTimeType = shownValue(sparePart, "lblDeliveTimeType");

    // This frame uses literal row numbers instead of a counter. Inserting a row means renumbering
    // the ones after it, including the nested boxes on rows 7 and 8 and the stretch on row 9.
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Parts per &unit:"), txtSPPartPerUnit), 0, 0);
    grid->addWidget(txtSPPartPerUnit, 0, 1);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("&Pos no.:"), txtSPPosNo), 0, 2);
    grid->addWidget(txtSPPosNo, 0, 3);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Draw &no.:"), txtSPDrawNo), 1, 0);
    cmdDrawNo = ui::dotsButton(sparePart, "cmdDrawNo");
    grid->addLayout(ui::beside(txtSPDrawNo, cmdDrawNo), 1, 1, 1, 3);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Description:")), 2, 0);
    grid->addWidget(lblSpDescription, 2, 1, 1, 3);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Orig. manufacturer:")), 3, 0);
    CmdOrigManuf = ui::dotsButton(sparePart, "CmdOrigManuf");
    grid->addLayout(ui::beside(lblSPOrgManuName, CmdOrigManuf), 3, 1);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Part no.:")), 3, 2);
    grid->addWidget(lblSPOrgManuPartNo, 3, 3);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Supplier:")), 4, 0);
    CmdEquipManuf = ui::dotsButton(sparePart, "CmdEquipManuf");
    grid->addLayout(ui::beside(lblSPEquipManuName, CmdEquipManuf), 4, 1);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Part no.:")), 4, 2);
    grid->addWidget(lblSPEquipManuPartNo, 4, 3);
    auto* price = new QHBoxLayout;
    // The stretch factors share the spare width 2 to 1 between price and currency. The delivery
    // row below turns this round, 1 to 2, to leave more room for the text after the number. The
    // numbers are right-aligned, so they end next to the text that belongs to them.
    price->addWidget(lblSpUnitPrice, 2);
    price->addWidget(lblCurrency, 1);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Unit price:")), 5, 0);
    grid->addLayout(price, 5, 1);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Unit of meas.:")), 5, 2);
    grid->addWidget(lblUnitsofMes, 5, 3);
    auto* delivery = new QHBoxLayout;
    delivery->addWidget(lblSpDeliveryTime, 1);
    delivery->addWidget(lblDeliveTimeType, 2);
    grid->addWidget(ui::caption(sparePart, QStringLiteral("Delivery time:")), 6, 0);
    grid->addLayout(delivery, 6, 1);

    // The nested builders return the box they also store in Frame3 and Frame4, so it can be placed
    // directly. Each box spans the four columns of this grid.
    grid->addWidget(buildOptionalFrame(sparePart), 7, 0, 1, 4);
    grid->addWidget(buildLinksFrame(sparePart), 8, 0, 1, 4);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

// "Only fill in if requested": the optional data of the part.
QGroupBox* OverviewPanelControls::buildOptionalFrame(QWidget* sparePart)
{
    Frame3 = ui::named<QGroupBox>(sparePart, "Frame3");
    Frame3->setTitle(QStringLiteral("Only fill in if requested"));
    auto* optional = ui::FormGrid(Frame3).layout();
    lblDimension = shownValue(Frame3, "lblDimension");
    lblMaterial = shownValue(Frame3, "lblMaterial");
    lblHazardous = shownValue(Frame3, "lblHazardous");
    lblShelfLife = shownValue(Frame3, "lblShelfLife");
    lblUserDef1 = shownValue(Frame3, "lblUserDef1");
    lblUserDef2 = shownValue(Frame3, "lblUserDef2");
    // These two labels serve as captions but start without text. They are made without the "shows"
    // mark, unlike the values beside them.
    lblUserDef4 = ui::label(Frame3, "lblUserDef4");
    lblUserDef5 = ui::label(Frame3, "lblUserDef5");
    optional->addWidget(ui::caption(Frame3, QStringLiteral("Dimension:")), 0, 0);
    optional->addWidget(lblDimension, 0, 1);
    optional->addWidget(ui::caption(Frame3, QStringLiteral("Material:")), 0, 2);
    optional->addWidget(lblMaterial, 0, 3);
    optional->addWidget(ui::caption(Frame3, QStringLiteral("Hazardous:")), 1, 0);
    optional->addWidget(lblHazardous, 1, 1);
    optional->addWidget(ui::caption(Frame3, QStringLiteral("Shelf life:")), 1, 2);
    optional->addWidget(lblShelfLife, 1, 3);
    optional->addWidget(lblUserDef4, 2, 0);
    optional->addWidget(lblUserDef1, 2, 1, 1, 3);
    optional->addWidget(lblUserDef5, 3, 0);
    optional->addWidget(lblUserDef2, 3, 1, 1, 3);
    optional->setColumnStretch(1, 1);
    optional->setColumnStretch(3, 1);
    // Each caption is hidden together with its value, so rows 2 and 3 take no height. Code that
    // shows a value has to show its caption too.
    for (QWidget* w : {static_cast<QWidget*>(lblUserDef4), static_cast<QWidget*>(lblUserDef1),
                       static_cast<QWidget*>(lblUserDef5), static_cast<QWidget*>(lblUserDef2)})
        w->hide();
    return Frame3;
}

// The document links with their Go buttons.
QGroupBox* OverviewPanelControls::buildLinksFrame(QWidget* sparePart)
{
    Frame4 = ui::named<QGroupBox>(sparePart, "Frame4");
    Frame4->setTitle(QStringLiteral("Document links"));
    auto* links = ui::FormGrid(Frame4).layout();
    txtURLTechSpec = ui::textBox(Frame4, "txtURLTechSpec", 255);
    txtURLManufDraw = ui::textBox(Frame4, "txtURLManufDraw", 255);
    txtURLTechManual = ui::textBox(Frame4, "txtURLTechManual", 255);
    links->addWidget(ui::caption(Frame4, QStringLiteral("&Technical specification:"), txtURLTechSpec), 0, 0);
    // The index of a button equals the row of its link: 0 for the technical specification, 1 for
    // the manufacturer's drawing, 2 for the technical manual. Code that works by index depends on
    // this order.
    CmdGo[0] = ui::button(Frame4, "CmdGo0", QStringLiteral("Go"));
    // The fixed width leaves the rest of the row to the address, which can be long.
    CmdGo[0]->setFixedWidth(34);
    links->addLayout(ui::beside(txtURLTechSpec, CmdGo[0]), 0, 1);
    links->addWidget(ui::caption(Frame4, QStringLiteral("Manuf. dra&wing:"), txtURLManufDraw), 1, 0);
    CmdGo[1] = ui::button(Frame4, "CmdGo1", QStringLiteral("Go"));
    CmdGo[1]->setFixedWidth(34);
    links->addLayout(ui::beside(txtURLManufDraw, CmdGo[1]), 1, 1);
    links->addWidget(ui::caption(Frame4, QStringLiteral("Technical &manual:"), txtURLTechManual), 2, 0);
    CmdGo[2] = ui::button(Frame4, "CmdGo2", QStringLiteral("Go"));
    CmdGo[2]->setFixedWidth(34);
    links->addLayout(ui::beside(txtURLTechManual, CmdGo[2]), 2, 1);
    return Frame4;
}

// The advisor's fields of the spare-part frame.
void OverviewPanelControls::buildSparePartAdvisor(QGroupBox* sparePartAdvisor)
{
    auto* advisor = ui::FormGrid(sparePartAdvisor).layout();
    // The article number box is made without setting a mask here, and the two lists beside it
    // start empty.
    mskSpArticleNo = ui::named<ui::MaskEdBox>(sparePartAdvisor, "mskSpArticleNo");
    cmbMaterialGroup = ui::comboBox(sparePartAdvisor, "cmbMaterialGroup", ui::ComboBox::DropdownList);
    cmbSparePartIndicator = ui::comboBox(sparePartAdvisor, "cmbSparePartIndicator", ui::ComboBox::DropdownList);
    lblTypeIndicator = shownValue(sparePartAdvisor, "lblTypeIndicator");
    advisor->addWidget(mskSpArticleNo, 0, 0);
    advisor->addWidget(cmbMaterialGroup, 0, 1);
    advisor->addWidget(cmbSparePartIndicator, 1, 0);
    advisor->addWidget(lblTypeIndicator, 1, 1);
}

} // namespace quorvel
