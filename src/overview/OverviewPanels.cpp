#include "overview/OverviewPanels.h"

#include "platform/ui/ComboBox.h"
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

template <class Control, class... Args>
Control* make(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

ui::ComboBox* comboBox(QWidget* parent, const char* name, ui::ComboBox::Style style)
{
    auto* combo = new ui::ComboBox(parent, style);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

ui::TextBox* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = make<ui::TextBox>(parent, name);
    box->setMaxLength(maxLength);
    return box;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// A label that shows a stored value: sunken like a read-only field.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = make<QLabel>(parent, name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(ui::twipsToPixels(285));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setProperty("shows", true); // emptied when the panel is cleared
    return label;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = make<QPushButton>(parent, name);
    b->setText(text);
    return b;
}

// The small "..." button that opens the editor of what stands beside it.
QPushButton* dotsButton(QWidget* parent, const char* name)
{
    QPushButton* b = pushButton(parent, name, QStringLiteral("..."));
    b->setFixedWidth(26);
    return b;
}

QHBoxLayout* beside(QWidget* control, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(control, 1);
    row->addWidget(button);
    return row;
}

QGridLayout* gridOf(QWidget* frame)
{
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

} // namespace

void OverviewPanelControls::buildPanelControls(QGroupBox* project, QGroupBox* spir, QGroupBox* equipment,
                                               QGroupBox* sparePart, QGroupBox* spirAdvisor,
                                               QGroupBox* equipmentAdvisor, QGroupBox* sparePartAdvisor)
{
    // Project frame: the client project and operating company of the shown node's SPIR.
    {
        auto* grid = gridOf(project);
        grid->setContentsMargins(8, 2, 8, 2);
        txtProjectName = textBox(project, "txtProjectName", 24);
        txtOperatingCompany = textBox(project, "txtOperatingCompany", 20);
        lblProjectName = make<QLabel>(project, "lblProjectName");
        lblOperatingCompany = make<QLabel>(project, "lblOperatingCompany");
        Label1 = caption(project, QStringLiteral("Project name:"), txtProjectName, "Label1");
        Label2 = caption(project, QStringLiteral("Company:"), txtOperatingCompany, "Label2");
        grid->addWidget(Label1, 0, 0);
        grid->addWidget(txtProjectName, 0, 1);
        grid->addWidget(lblProjectName, 0, 1);
        grid->addWidget(Label2, 0, 2);
        grid->addWidget(txtOperatingCompany, 0, 3);
        grid->addWidget(lblOperatingCompany, 0, 3);
        lblProjectName->hide();
        lblOperatingCompany->hide();
    }

    // SPIR frame.
    {
        spir->setTitle(QStringLiteral("SPIR"));
        auto* grid = gridOf(spir);
        txtSupplierRef = textBox(spir, "txtSupplierRef", 10);
        txtSpirDescription = textBox(spir, "txtSpirDescription", 18);
        cmbEquipSupp = comboBox(spir, "cmbEquipSupp", ui::ComboBox::DropdownList);
        cmbFocalPoint = comboBox(spir, "cmbFocalPoint", ui::ComboBox::Dropdown);
        // The contact person follows the supplier; it is not typed into a free list.
        cmbFocalPoint->setEnabled(true);
        cmbFocalPoint->setLocked(true);
        cmbFocalPoint->setBackColor(QApplication::palette().color(QPalette::Button));
        txtClientPurchaseordernumber = textBox(spir, "txtClientPurchaseordernumber", 18);
        txtPlant = textBox(spir, "txtPlant", 15);
        txtPlantNo = textBox(spir, "txtPlantNo", 10);
        txtRemarks = textBox(spir, "txtRemarks", 132);
        lblLastRevision = valueLabel(spir, "lblLastRevision");
        txtLastRevision = textBox(spir, "txtLastRevision", 4);
        txtLastRevision->setEnabled(false);
        txtLastRevision->hide();
        vscrRevision = make<QScrollBar>(spir, "vscrRevision", Qt::Vertical);
        vscrRevision->setRange(0, 9999);
        vscrRevision->hide();
        lblRevisionDate = valueLabel(spir, "lblRevisionDate");
        cmdSuppInfo = dotsButton(spir, "cmdSuppInfo");
        cmdSpirHistory = pushButton(spir, "cmdSpirHistory", QStringLiteral("Pro&ject info"));
        chkProgressExport = make<QCheckBox>(spir, "chkProgressExport");
        chkProgressExport->setText(QStringLiteral("Export progress control"));
        chkProgressExport->hide();
        fraGridEntrySimulation = make<QGroupBox>(spir, "fraGridEntrySimulation");
        grdEntrySim = make<ui::FlexGrid>(fraGridEntrySimulation, "grdEntrySim");
        cmdInsertLine = pushButton(fraGridEntrySimulation, "cmdInsertLine", QStringLiteral("Ins"));
        auto* entry = new QHBoxLayout(fraGridEntrySimulation);
        entry->addWidget(grdEntrySim, 1);
        entry->addWidget(cmdInsertLine, 0, Qt::AlignTop);
        fraGridEntrySimulation->hide();
        fraGridEntrySimulation->setEnabled(false);

        int row = 0;
        auto line = [&](const QString& text, QWidget* control, int span = 3) {
            grid->addWidget(caption(spir, text, control), row, 0);
            grid->addWidget(control, row, 1, 1, span);
            ++row;
        };
        line(QStringLiteral("S&uppl SPIR ref.:"), txtSupplierRef);
        line(QStringLiteral("SPIR de&scription:"), txtSpirDescription);
        grid->addWidget(caption(spir, QStringLiteral("Equip&ment supplier:"), cmbEquipSupp), row, 0);
        grid->addLayout(beside(cmbEquipSupp, cmdSuppInfo), row++, 1, 1, 3);
        line(QStringLiteral("&Contact person (suppl):"), cmbFocalPoint);
        line(QStringLiteral("Client Eqpt. Purch. Order:"), txtClientPurchaseordernumber);
        grid->addWidget(caption(spir, QStringLiteral("P&lant:"), txtPlant), row, 0);
        grid->addWidget(txtPlant, row, 1);
        grid->addWidget(caption(spir, QStringLiteral("Plant n&o.:"), txtPlantNo), row, 2);
        grid->addWidget(txtPlantNo, row, 3);
        ++row;
        line(QStringLiteral("&Remarks:"), txtRemarks);
        grid->addWidget(caption(spir, QStringLiteral("Revision:")), row, 0);
        grid->addWidget(lblLastRevision, row, 1);
        grid->addWidget(txtLastRevision, row, 1);
        grid->addWidget(caption(spir, QStringLiteral("Submit date:")), row, 2);
        grid->addWidget(lblRevisionDate, row, 3);
        ++row;
        grid->addWidget(chkProgressExport, row, 1, 1, 2);
        grid->addWidget(cmdSpirHistory, row++, 3, Qt::AlignRight);
        grid->addWidget(fraGridEntrySimulation, row++, 0, 1, 4);
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);

        auto* advisor = gridOf(spirAdvisor);
        txtSpirNo = textBox(spirAdvisor, "txtSpirNo", 18);
        txtPurchaseOrder = textBox(spirAdvisor, "txtPurchaseOrder", 18);
        cmbSpirSpPartAdvisor = comboBox(spirAdvisor, "cmbSpirSpPartAdvisor", ui::ComboBox::Dropdown);
        advisor->addWidget(caption(spirAdvisor, QStringLiteral("SPIR no.:"), txtSpirNo), 0, 0);
        advisor->addWidget(txtSpirNo, 0, 1);
        advisor->addWidget(caption(spirAdvisor, QStringLiteral("Purchase order:"), txtPurchaseOrder), 1, 0);
        advisor->addWidget(txtPurchaseOrder, 1, 1);
        advisor->addWidget(caption(spirAdvisor, QStringLiteral("Advisor:"), cmbSpirSpPartAdvisor), 2, 0);
        advisor->addWidget(cmbSpirSpPartAdvisor, 2, 1);
    }

    // Equipment frame.
    {
        equipment->setTitle(QStringLiteral("Equipment"));
        auto* grid = gridOf(equipment);
        txtEquipModel = textBox(equipment, "txtEquipModel", 40);
        txtEquipType = make<ui::MultiLineTextBox>(equipment, "txtEquipType");
        txtEquipType->setMaxLength(72);
        txtEquipType->setFixedHeight(ui::twipsToPixels(630));
        cmbEquipManuf = comboBox(equipment, "cmbEquipManuf", ui::ComboBox::DropdownList);
        txtObjectType = textBox(equipment, "txtObjectType", 60);
        txtObjectType->setEnabled(false);
        txtObjectType->hide();
        LabelObjectType = caption(equipment, QStringLiteral("Object type:"), nullptr, "LabelObjectType");
        lblObjectType = valueLabel(equipment, "lblObjectType");
        cmdObjectType = pushButton(equipment, "cmdObjectType", QStringLiteral("..."));
        LabelObjectType->hide();
        lblObjectType->hide();
        cmdObjectType->hide();
        txtDocumentName = textBox(equipment, "txtDocumentName", 60);
        Label15 = caption(equipment, QStringLiteral("Ot&her documents submitted:"), txtDocumentName, "Label15");
        txtEquipOrderRef = textBox(equipment, "txtEquipOrderRef", 10);
        txtEquipOrderRef->hide();
        chkBulkItem = make<QCheckBox>(equipment, "chkBulkItem");
        chkBulkItem->setText(QStringLiteral("Bulk item"));
        txtEquipNumber = textBox(equipment, "txtEquipNumber", 4);
        txtEquipNumber->setEnabled(false);
        txtEquipNumber->setFixedWidth(ui::twipsToPixels(600));
        LabelNrOfUnits = caption(equipment, QStringLiteral("Num&ber of units:"), txtEquipNumber, "LabelNrOfUnits");
        cmdUnitAdd = pushButton(equipment, "cmdUnitAdd", QStringLiteral("+"));
        cmdUnitDelete = pushButton(equipment, "cmdUnitDelete", QStringLiteral("--"));
        for (QPushButton* b : {cmdUnitAdd, cmdUnitDelete})
            b->setFixedSize(ui::twipsToPixels(255) + 6, ui::twipsToPixels(255) + 6);
        txtTotSubUnits = textBox(equipment, "txtTotSubUnits", 0);
        txtTotSubUnits->setEnabled(false);
        txtTotSubUnits->setFixedWidth(ui::twipsToPixels(600));
        lblTotSubUnits = caption(equipment, QStringLiteral("Total units:"), txtTotSubUnits, "lblTotSubUnits");
        lblTotSubUnits->hide();
        txtTotSubUnits->hide();
        grdEquipSerNumbers = make<ui::FlexGrid>(equipment, "grdEquipSerNumbers");
        grdEquipSerNumbers->setFixedHeight(ui::twipsToPixels(2500));
        grdEquipSerNumbers->setFixedWidth(ui::twipsToPixels(5280));
        Label30 = caption(equipment, QStringLiteral("Serial &no."), grdEquipSerNumbers, "Label30");
        txtEquipSerNumbers = textBox(equipment, "txtEquipSerNumbers", 30);
        txtEquipSerNumbers->hide();
        cmdAddSerial = pushButton(equipment, "cmdAddSerial", QStringLiteral("&Add"));
        cmdDeleteSerial = pushButton(equipment, "cmdDeleteSerial", QStringLiteral("De&lete"));
        cmdConfirmSerial = pushButton(equipment, "cmdConfirmSerial", QStringLiteral("Con&firm"));
        cmdCancelSerial = pushButton(equipment, "cmdCancelSerial", QStringLiteral("&Cancel"));
        cmdConfirmSerial->hide();
        cmdCancelSerial->hide();

        int row = 0;
        auto line = [&](QLabel* label, QWidget* control) {
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row, 1, 1, 2);
            ++row;
        };
        line(caption(equipment, QStringLiteral("Equipment &Descr.:"), txtEquipModel), txtEquipModel);
        line(caption(equipment, QStringLiteral("Manuf. Model/T&ype No.:"), txtEquipType), txtEquipType);
        cmdEquipManufInfo = dotsButton(equipment, "cmdEquipManufInfo");
        grid->addWidget(caption(equipment, QStringLiteral("E&quipment manuf.:"), cmbEquipManuf), row, 0);
        grid->addLayout(beside(cmbEquipManuf, cmdEquipManufInfo), row++, 1, 1, 2);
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
        grid->addWidget(grdEquipSerNumbers, row++, 0, 1, 3, Qt::AlignTop | Qt::AlignLeft);
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);

        // The unit grid: a header row over columns of the unit id (hidden), serial number, tag number,
        // functional location, the parent unit's tag and an empty last column (hidden).
        grdEquipSerNumbers->setFixedRows(0);
        grdEquipSerNumbers->setFixedCols(0);
        grdEquipSerNumbers->setRows(0);
        grdEquipSerNumbers->setCols(6);
        grdEquipSerNumbers->AddItem(QStringLiteral(" \tManuf. Serial Number\tTag Number\tLege kolom\tParent Tag"));
        grdEquipSerNumbers->setRows(2);
        grdEquipSerNumbers->setFixedRows(1);
        grdEquipSerNumbers->setColWidth(0, 0);
        grdEquipSerNumbers->setColWidth(5, 0);
        grdEquipSerNumbers->setRows(1);

        auto* advisor = gridOf(equipmentAdvisor);
        txtUnitNr = textBox(equipmentAdvisor, "txtUnitNr", 10);
        txtEquipEquipmentNo = textBox(equipmentAdvisor, "txtEquipEquipmentNo", 18);
        txtEquipPenaltyCosts = textBox(equipmentAdvisor, "txtEquipPenaltyCosts", 8);
        cmbEquipClassif = comboBox(equipmentAdvisor, "cmbEquipClassif", ui::ComboBox::DropdownList);
        advisor->addWidget(txtUnitNr, 0, 0);
        advisor->addWidget(txtEquipEquipmentNo, 0, 1);
        advisor->addWidget(txtEquipPenaltyCosts, 1, 0);
        advisor->addWidget(cmbEquipClassif, 1, 1);
    }

    // Spare-part frame.
    {
        sparePart->setTitle(QStringLiteral("Spare part"));
        auto* grid = gridOf(sparePart);
        txtSPPartPerUnit = textBox(sparePart, "txtSPPartPerUnit", 5);
        txtSPPosNo = textBox(sparePart, "txtSPPosNo", 7);
        txtSPDrawNo = textBox(sparePart, "txtSPDrawNo", 30);
        lblSpDescription = valueLabel(sparePart, "lblSpDescription");
        lblSPOrgManuName = valueLabel(sparePart, "lblSPOrgManuName");
        lblSPOrgManuPartNo = valueLabel(sparePart, "lblSPOrgManuPartNo");
        lblSPEquipManuName = valueLabel(sparePart, "lblSPEquipManuName");
        lblSPEquipManuPartNo = valueLabel(sparePart, "lblSPEquipManuPartNo");
        lblSpUnitPrice = valueLabel(sparePart, "lblSpUnitPrice");
        lblSpUnitPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblCurrency = valueLabel(sparePart, "lblCurrency");
        lblUnitsofMes = valueLabel(sparePart, "lblUnitsofMes");
        lblSpDeliveryTime = valueLabel(sparePart, "lblSpDeliveryTime");
        lblSpDeliveryTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblDeliveTimeType = valueLabel(sparePart, "lblDeliveTimeType");

        grid->addWidget(caption(sparePart, QStringLiteral("Parts per &unit:"), txtSPPartPerUnit), 0, 0);
        grid->addWidget(txtSPPartPerUnit, 0, 1);
        grid->addWidget(caption(sparePart, QStringLiteral("&Pos no.:"), txtSPPosNo), 0, 2);
        grid->addWidget(txtSPPosNo, 0, 3);
        grid->addWidget(caption(sparePart, QStringLiteral("Draw &no.:"), txtSPDrawNo), 1, 0);
        cmdDrawNo = dotsButton(sparePart, "cmdDrawNo");
        grid->addLayout(beside(txtSPDrawNo, cmdDrawNo), 1, 1, 1, 3);
        grid->addWidget(caption(sparePart, QStringLiteral("Description:")), 2, 0);
        grid->addWidget(lblSpDescription, 2, 1, 1, 3);
        grid->addWidget(caption(sparePart, QStringLiteral("Orig. manufacturer:")), 3, 0);
        CmdOrigManuf = dotsButton(sparePart, "CmdOrigManuf");
        grid->addLayout(beside(lblSPOrgManuName, CmdOrigManuf), 3, 1);
        grid->addWidget(caption(sparePart, QStringLiteral("Part no.:")), 3, 2);
        grid->addWidget(lblSPOrgManuPartNo, 3, 3);
        grid->addWidget(caption(sparePart, QStringLiteral("Supplier:")), 4, 0);
        CmdEquipManuf = dotsButton(sparePart, "CmdEquipManuf");
        grid->addLayout(beside(lblSPEquipManuName, CmdEquipManuf), 4, 1);
        grid->addWidget(caption(sparePart, QStringLiteral("Part no.:")), 4, 2);
        grid->addWidget(lblSPEquipManuPartNo, 4, 3);
        auto* price = new QHBoxLayout;
        price->addWidget(lblSpUnitPrice, 2);
        price->addWidget(lblCurrency, 1);
        grid->addWidget(caption(sparePart, QStringLiteral("Unit price:")), 5, 0);
        grid->addLayout(price, 5, 1);
        grid->addWidget(caption(sparePart, QStringLiteral("Unit of meas.:")), 5, 2);
        grid->addWidget(lblUnitsofMes, 5, 3);
        auto* delivery = new QHBoxLayout;
        delivery->addWidget(lblSpDeliveryTime, 1);
        delivery->addWidget(lblDeliveTimeType, 2);
        grid->addWidget(caption(sparePart, QStringLiteral("Delivery time:")), 6, 0);
        grid->addLayout(delivery, 6, 1);

        Frame3 = make<QGroupBox>(sparePart, "Frame3");
        Frame3->setTitle(QStringLiteral("Only fill in if requested"));
        auto* optional = gridOf(Frame3);
        lblDimension = valueLabel(Frame3, "lblDimension");
        lblMaterial = valueLabel(Frame3, "lblMaterial");
        lblHazardous = valueLabel(Frame3, "lblHazardous");
        lblShelfLife = valueLabel(Frame3, "lblShelfLife");
        lblUserDef1 = valueLabel(Frame3, "lblUserDef1");
        lblUserDef2 = valueLabel(Frame3, "lblUserDef2");
        lblUserDef4 = caption(Frame3, QString(), nullptr, "lblUserDef4");
        lblUserDef5 = caption(Frame3, QString(), nullptr, "lblUserDef5");
        optional->addWidget(caption(Frame3, QStringLiteral("Dimension:")), 0, 0);
        optional->addWidget(lblDimension, 0, 1);
        optional->addWidget(caption(Frame3, QStringLiteral("Material:")), 0, 2);
        optional->addWidget(lblMaterial, 0, 3);
        optional->addWidget(caption(Frame3, QStringLiteral("Hazardous:")), 1, 0);
        optional->addWidget(lblHazardous, 1, 1);
        optional->addWidget(caption(Frame3, QStringLiteral("Shelf life:")), 1, 2);
        optional->addWidget(lblShelfLife, 1, 3);
        optional->addWidget(lblUserDef4, 2, 0);
        optional->addWidget(lblUserDef1, 2, 1, 1, 3);
        optional->addWidget(lblUserDef5, 3, 0);
        optional->addWidget(lblUserDef2, 3, 1, 1, 3);
        optional->setColumnStretch(1, 1);
        optional->setColumnStretch(3, 1);
        for (QWidget* w : {static_cast<QWidget*>(lblUserDef4), static_cast<QWidget*>(lblUserDef1),
                           static_cast<QWidget*>(lblUserDef5), static_cast<QWidget*>(lblUserDef2)})
            w->hide();
        grid->addWidget(Frame3, 7, 0, 1, 4);

        Frame4 = make<QGroupBox>(sparePart, "Frame4");
        Frame4->setTitle(QStringLiteral("Document links"));
        auto* links = gridOf(Frame4);
        txtURLTechSpec = textBox(Frame4, "txtURLTechSpec", 255);
        txtURLManufDraw = textBox(Frame4, "txtURLManufDraw", 255);
        txtURLTechManual = textBox(Frame4, "txtURLTechManual", 255);
        links->addWidget(caption(Frame4, QStringLiteral("&Technical specification:"), txtURLTechSpec), 0, 0);
        CmdGo[0] = pushButton(Frame4, "CmdGo0", QStringLiteral("Go"));
        CmdGo[0]->setFixedWidth(34);
        links->addLayout(beside(txtURLTechSpec, CmdGo[0]), 0, 1);
        links->addWidget(caption(Frame4, QStringLiteral("Manuf. dra&wing:"), txtURLManufDraw), 1, 0);
        CmdGo[1] = pushButton(Frame4, "CmdGo1", QStringLiteral("Go"));
        CmdGo[1]->setFixedWidth(34);
        links->addLayout(beside(txtURLManufDraw, CmdGo[1]), 1, 1);
        links->addWidget(caption(Frame4, QStringLiteral("Technical &manual:"), txtURLTechManual), 2, 0);
        CmdGo[2] = pushButton(Frame4, "CmdGo2", QStringLiteral("Go"));
        CmdGo[2]->setFixedWidth(34);
        links->addLayout(beside(txtURLTechManual, CmdGo[2]), 2, 1);
        grid->addWidget(Frame4, 8, 0, 1, 4);
        grid->setRowStretch(9, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);

        auto* advisor = gridOf(sparePartAdvisor);
        mskSpArticleNo = make<ui::MaskEdBox>(sparePartAdvisor, "mskSpArticleNo");
        cmbMaterialGroup = comboBox(sparePartAdvisor, "cmbMaterialGroup", ui::ComboBox::DropdownList);
        cmbSparePartIndicator =
            comboBox(sparePartAdvisor, "cmbSparePartIndicator", ui::ComboBox::DropdownList);
        lblTypeIndicator = valueLabel(sparePartAdvisor, "lblTypeIndicator");
        advisor->addWidget(mskSpArticleNo, 0, 0);
        advisor->addWidget(cmbMaterialGroup, 0, 1);
        advisor->addWidget(cmbSparePartIndicator, 1, 0);
        advisor->addWidget(lblTypeIndicator, 1, 1);
    }
}

} // namespace quorvel
