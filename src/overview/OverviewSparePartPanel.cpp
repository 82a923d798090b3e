// The spare-part line panel of the overview.
#include "overview/OverviewSparePartPanel.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "overview/OverviewFieldChecks.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "tables/Tables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

// The order of these calls matters. layOut places the widgets that buildFields makes and itself
// creates Frame3 and Frame4 with their contents. connectEvents comes last because it needs the
// link boxes from layOut and the advisor's controls from buildAdvisor; called earlier it would
// connect null pointers.
OverviewSparePartPanel::OverviewSparePartPanel(OverviewPanelHost& host, QWidget* parent)
    : OverviewPanel(host, parent, "fraSpPart")
{
    setTitle(QStringLiteral("Spare part"));
    buildFields();
    layOut();
    buildAdvisor();
    connectEvents();
}

// Creates the controls without placing them. What the user can type is a text box and is read back
// by input(); what belongs to the part or its supplier record is a shown value, filled by showPart
// and showSupplier. Qt's default tab order follows creation, so moving a line here can change the
// way Tab runs through the panel.
void OverviewSparePartPanel::buildFields()
{
    txtSPPartPerUnit = ui::textBox(this, "txtSPPartPerUnit", 5);
    txtSPPosNo = ui::textBox(this, "txtSPPosNo", 7);
    txtSPDrawNo = ui::textBox(this, "txtSPDrawNo", 30);
    cmdDrawNo = ui::dotsButton(this, "cmdDrawNo");
    lblSpDescription = shownValue(this, "lblSpDescription");
    lblSPOrgManuName = shownValue(this, "lblSPOrgManuName");
    CmdOrigManuf = ui::dotsButton(this, "CmdOrigManuf");
    lblSPOrgManuPartNo = shownValue(this, "lblSPOrgManuPartNo");
    lblSPEquipManuName = shownValue(this, "lblSPEquipManuName");
    CmdEquipManuf = ui::dotsButton(this, "CmdEquipManuf");
    lblSPEquipManuPartNo = shownValue(this, "lblSPEquipManuPartNo");
    lblSpUnitPrice = shownValue(this, "lblSpUnitPrice");
    // setAlignment replaces the whole alignment, so the vertical centring has to be given again
    // beside the right alignment.
    lblSpUnitPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCurrency = shownValue(this, "lblCurrency");
    lblUnitsofMes = shownValue(this, "lblUnitsofMes");
    lblSpDeliveryTime = shownValue(this, "lblSpDeliveryTime");
    lblSpDeliveryTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDeliveTimeType = shownValue(this, "lblDeliveTimeType");
}

// Lays the panel out on four columns: captions in 0 and 2, values in 1 and 3. A wide value starts
// in column 1 and spans three columns, so the arguments 1, 1, 1, 3 mean row 1, columns 1 to 3.
void OverviewSparePartPanel::layOut()
{
    auto* grid = ui::FormGrid(this).layout();
    grid->addWidget(ui::caption(this, QStringLiteral("Parts per &unit:"), txtSPPartPerUnit), 0, 0);
    grid->addWidget(txtSPPartPerUnit, 0, 1);
    grid->addWidget(ui::caption(this, QStringLiteral("&Pos no.:"), txtSPPosNo), 0, 2);
    grid->addWidget(txtSPPosNo, 0, 3);
    grid->addWidget(ui::caption(this, QStringLiteral("Draw &no.:"), txtSPDrawNo), 1, 0);
    grid->addLayout(ui::beside(txtSPDrawNo, cmdDrawNo), 1, 1, 1, 3);
    grid->addWidget(ui::caption(this, QStringLiteral("Description:")), 2, 0);
    grid->addWidget(lblSpDescription, 2, 1, 1, 3);
    // A company's name takes the row's width (a name of 20 characters and more shows whole), its
    // part number the row below.
    grid->addWidget(ui::caption(this, QStringLiteral("Orig. manufacturer:")), 3, 0);
    grid->addLayout(ui::beside(lblSPOrgManuName, CmdOrigManuf), 3, 1, 1, 3);
    grid->addWidget(ui::caption(this, QStringLiteral("Part no.:")), 4, 0);
    grid->addWidget(lblSPOrgManuPartNo, 4, 1);
    grid->addWidget(ui::caption(this, QStringLiteral("Supplier:")), 5, 0);
    grid->addLayout(ui::beside(lblSPEquipManuName, CmdEquipManuf), 5, 1, 1, 3);
    grid->addWidget(ui::caption(this, QStringLiteral("Part no.:")), 6, 0);
    grid->addWidget(lblSPEquipManuPartNo, 6, 1);
    // The two part numbers fill only the left half of rows 4 and 6, so the unit of measure and the
    // price go into the right half of the same rows. Inside the price cell the stretch factors 2
    // and 1 give the amount twice the share of the currency.
    auto* price = new QHBoxLayout;
    price->addWidget(lblSpUnitPrice, 2);
    price->addWidget(lblCurrency, 1);
    grid->addWidget(ui::caption(this, QStringLiteral("Unit price:")), 6, 2);
    grid->addLayout(price, 6, 3);
    grid->addWidget(ui::caption(this, QStringLiteral("Unit of meas.:")), 4, 2);
    grid->addWidget(lblUnitsofMes, 4, 3);
    auto* delivery = new QHBoxLayout;
    delivery->addWidget(lblSpDeliveryTime, 1);
    delivery->addWidget(lblDeliveTimeType, 2);
    grid->addWidget(ui::caption(this, QStringLiteral("Delivery time:")), 7, 0);
    grid->addLayout(delivery, 7, 1);
    grid->addWidget(buildOptionalFrame(), 8, 0, 1, 4);
    grid->addWidget(buildLinksFrame(), 9, 0, 1, 4);
    // Row 10 holds no widget; it takes up the spare height so that rows 0 to 9 stay together at
    // the top. A row added below the links frame has to move this stretch down with it.
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

// "Only fill in if requested": the optional data of the part.
QGroupBox* OverviewSparePartPanel::buildOptionalFrame()
{
    Frame3 = ui::frame(this, "Frame3", QStringLiteral("Only fill in if requested"));
    auto* optional = ui::FormGrid(Frame3).layout();
    lblDimension = shownValue(Frame3, "lblDimension");
    lblMaterial = shownValue(Frame3, "lblMaterial");
    lblHazardous = shownValue(Frame3, "lblHazardous");
    lblShelfLife = shownValue(Frame3, "lblShelfLife");
    lblUserDef1 = shownValue(Frame3, "lblUserDef1");
    lblUserDef2 = shownValue(Frame3, "lblUserDef2");
    // These two captions start without text because their wording is set at run time, by
    // showUserLabels or showRecord.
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
    // Both caption and value are hidden until showUserLabels receives a text for the pair. A Qt
    // grid gives no room to hidden widgets, so unused rows leave no gap in the frame.
    for (QLabel* label : {lblUserDef4, lblUserDef1, lblUserDef5, lblUserDef2})
        label->hide();
    return Frame3;
}

// The document links with their Go buttons.
QGroupBox* OverviewSparePartPanel::buildLinksFrame()
{
    Frame4 = ui::frame(this, "Frame4", QStringLiteral("Document links"));
    ui::FormGrid links(Frame4);
    txtURLTechSpec = ui::textBox(Frame4, "txtURLTechSpec", 255);
    txtURLManufDraw = ui::textBox(Frame4, "txtURLManufDraw", 255);
    txtURLTechManual = ui::textBox(Frame4, "txtURLTechManual", 255);
    // The index ties each button to its link: 0 is the technical specification, 1 the
    // manufacturer's drawing, 2 the technical manual. The rows below must keep this order, and the
    // buttons must exist before them because each is placed beside its text box.
    const char* goNames[] = {"CmdGo0", "CmdGo1", "CmdGo2"};
    for (int i = 0; i < 3; ++i) {
        CmdGo[i] = ui::button(Frame4, goNames[i], QStringLiteral("Go"));
        CmdGo[i]->setFixedWidth(34);
    }
    // The text box is passed a second time by itself because the row's field is a layout of box
    // and button, and a caption's & shortcut needs a widget to go to.
    links.addRow(QStringLiteral("&Technical specification:"), ui::beside(txtURLTechSpec, CmdGo[0]), txtURLTechSpec);
    links.addRow(QStringLiteral("Manuf. dra&wing:"), ui::beside(txtURLManufDraw, CmdGo[1]), txtURLManufDraw);
    links.addRow(QStringLiteral("Technical &manual:"), ui::beside(txtURLTechManual, CmdGo[2]), txtURLTechManual);
    return Frame4;
}

// The advisor's fields of the line (not shown to the supplier).
void OverviewSparePartPanel::buildAdvisor()
{
    // The frame starts hidden, yet its controls must exist in every case: connectEvents connects
    // them, fillLists fills the indicator list and input() reads the material group.
    fraSpAdvisor = ui::frame(this, "fraSpAdvisor");
    fraSpAdvisor->hide();
    auto* advisor = ui::FormGrid(fraSpAdvisor).layout();
    mskSpArticleNo = ui::named<ui::MaskEdBox>(fraSpAdvisor, "mskSpArticleNo");
    cmbMaterialGroup = ui::comboBox(fraSpAdvisor, "cmbMaterialGroup", ui::ComboBox::DropdownList);
    cmbSparePartIndicator = ui::comboBox(fraSpAdvisor, "cmbSparePartIndicator", ui::ComboBox::DropdownList);
    lblTypeIndicator = shownValue(fraSpAdvisor, "lblTypeIndicator");
    advisor->addWidget(mskSpArticleNo, 0, 0);
    advisor->addWidget(cmbMaterialGroup, 0, 1);
    advisor->addWidget(cmbSparePartIndicator, 1, 0);
    advisor->addWidget(lblTypeIndicator, 1, 1);
}

void OverviewSparePartPanel::connectEvents()
{
    for (ui::TextBox* box : {txtSPDrawNo, txtSPPosNo}) {
        editedOnChange(box);
        cleanOnLeave(box);
    }
    for (ui::TextBox* box : {txtURLTechSpec, txtURLManufDraw, txtURLTechManual}) {
        editedOnChange(box);
        cleanOnLeave(box, true);
    }
    // Parts per unit gets no cleanOnLeave here, as its own LostFocus handler below does the
    // cleaning.
    editedOnChange(txtSPPartPerUnit);
    editedOnChange(mskSpArticleNo);
    for (ui::ComboBox* combo : {cmbMaterialGroup, cmbSparePartIndicator})
        editedOnPick(combo);

    // Parts per unit: digits only; leaving the box after typing asks to reconsider the advice.
    connect(txtSPPartPerUnit, &ui::TextBox::KeyPress, this, [this](int& keyAscii) {
        // Tab leaves before the flag is reset, so merely passing through the box does not bring
        // the reminder back.
        if (keyAscii == 9)
            return;
        // Setting the code to 0 drops the character. The letter a (97) lies above '9' (57) and is
        // dropped, 7 (55) stays, and codes under 20 such as Backspace (8) pass so that the text
        // can still be corrected.
        if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
            keyAscii = 0;
        // Typing makes the reminder due again; a key that was just dropped counts as well.
        m_host.setAdviceNoteShown(false);
    });
    connect(txtSPPartPerUnit, &ui::TextBox::LostFocus, this, [this] {
        ReportErrorsWith(
            [](int number, const QString& description) {
                ShowShortErrorMessage(number, description, ui::vbInformation);
            },
            [&] {
                cleanText(txtSPPartPerUnit, false);
                // The flag lives in the host and limits the reminder to once per round of typing.
                // Typing 5 sets it to false, leaving the box then shows the message and sets it to
                // true, and leaving again without a key press shows nothing.
                if (!m_host.adviceNoteShown()) {
                    ui::MsgBox(QStringLiteral("Please reconsider your spare part advice"), ui::vbInformation);
                    m_host.setAdviceNoteShown(true);
                }
                markEdited();
            });
    });
}

// Treats the two pairs separately, so the second can appear without the first. A first label of
// Colour becomes the caption "Colour:" and reveals lblUserDef4 with lblUserDef1. The method only
// reveals: an empty label changes nothing, and a pair already visible is not hidden by it.
void OverviewSparePartPanel::showUserLabels(const UserDefLabels& labels)
{
    if (!labels.first.isEmpty()) {
        lblUserDef4->setText(labels.first + QLatin1Char(':'));
        lblUserDef4->show();
        lblUserDef1->show();
    }
    if (!labels.second.isEmpty()) {
        lblUserDef5->setText(labels.second + QLatin1Char(':'));
        lblUserDef5->show();
        lblUserDef2->show();
    }
}

// Clears the indicator list before adding to it, so that a second call replaces the entries
// instead of doubling them.
void OverviewSparePartPanel::fillLists(const QStringList& typeIndicators, const std::optional<QString>& articleMask)
{
    cmbSparePartIndicator->Clear();
    for (const QString& entry : typeIndicators)
        cmbSparePartIndicator->AddItem(entry);
    // A missing or empty mask leaves the box with the mask and length it has. Otherwise the length
    // follows the mask, literal characters included: ##-### gives a limit of 6.
    if (articleMask && !articleMask->isEmpty()) {
        mskSpArticleNo->setMask(*articleMask);
        mskSpArticleNo->setMaxLength(articleMask->size());
    }
}

// Fills the panel in three steps: the line's own fields, then the part through the line's
// SparePartID, then the supplier record, whose id is looked up from the line and not from the
// part.
void OverviewSparePartPanel::showRecord(qint32 lineId)
{
    // This puts back the standard caption of the first pair and hides the second, so labels given
    // to showUserLabels before this call do not outlast it. Setting the text does not make a
    // hidden caption visible.
    lblUserDef4->setText(QStringLiteral("Extra parts info:"));
    lblUserDef5->hide();
    lblUserDef2->hide();

    const db::Recordset line = SparePartLineRecord(database(), lineId);
    // Tested before any field is read, so a line that is gone leaves the text boxes untouched. The
    // supplier check further down comes later: when that one raises, the line and its part are
    // already on the screen.
    if (line.eof())
        throw db::Error(3021, QStringLiteral("No current record."));
    txtSPPartPerUnit->setText(NullToString(line.field("NoPartsEquip")));
    txtSPDrawNo->setText(NullToString(line.field("DrawNo")));
    txtSPPosNo->setText(NullToString(line.field("PosNo")));
    txtURLTechSpec->setText(NullToString(line.field("URLTechSpec")));
    txtURLManufDraw->setText(NullToString(line.field("URLManufDraw")));
    txtURLTechManual->setText(NullToString(line.field("URLTechManual")));
    showPart(line.field("SparePartID"));

    // The SPIR's own supplier record of the part.
    const std::optional<QVariant> supplierId = LineSupplierId(database(), lineId);
    if (!supplierId)
        throw db::Error(3021, QStringLiteral("No current record."));
    showSupplier(*supplierId);
}

// Shows the part's data in labels only, since the line's panel does not edit the part. The values
// come from one record, apart from the unit of measure, which needs a second lookup.
void OverviewSparePartPanel::showPart(const QVariant& partId)
{
    const db::Recordset part = SparePartRecord(database(), partId);
    if (part.eof())
        return;
    lblSpDescription->setText(NullToString(part.field("SpareDescr")));
    lblSPOrgManuName->setText(NullToString(part.field("Manufact")));
    lblSPOrgManuPartNo->setText(NullToString(part.field("ManufactOrderNo")));
    lblDimension->setText(NullToString(part.field("Dimension")));
    lblHazardous->setText(NullToString(part.field("Hazardous")));
    lblShelfLife->setText(NullToString(part.field("ShelfLife")));
    lblUserDef1->setText(NullToString(part.field("UserDef1")));
    lblUserDef2->setText(NullToString(part.field("UserDef2")));
    lblMaterial->setText(NullToString(part.field("SparePartMaterial")));
    // The part stores its unit as a code, and the label is to show the description that belongs to
    // it in the units-of-measure list.
    if (const std::optional<CodeEntry> measure =
            FindCode(database(), CodeList::UnitsOfMeasure, NullToString(part.field("Measure"))))
        lblUnitsofMes->setText(measure->description);
}

void OverviewSparePartPanel::showSupplier(const QVariant& supplierId)
{
    const db::Recordset suppl = SpareSupplierRecord(database(), supplierId);
    if (suppl.eof())
        return;
    // A Null price has to be caught before Format and shows as an empty label, which keeps a price
    // that is not known apart from a price of zero. Other prices get two decimals, so 12.5 ends in
    // .50.
    const QVariant price = suppl.field("SupplPrice");
    lblSpUnitPrice->setText(IsNull(price) ? QString() : runtime::Format(price, QStringLiteral(".00")));
    lblSPEquipManuPartNo->setText(NullToString(suppl.field("SupplOrderNumb")));
    if (const std::optional<QString> company = CompanyName(database(), suppl.field("CompanyID")))
        lblSPEquipManuName->setText(*company);
    lblSpDeliveryTime->setText(NullToString(suppl.field("SupplDelivTime")));
    lblDeliveTimeType->setText(NullToString(suppl.field("LeadTimeType")));
    lblCurrency->setText(NullToString(suppl.field("Currency")));
}

// Gathers the texts as they stand in the controls, without converting or checking them; parts per
// unit stays a string, and its check is in collectFaults.
SparePartLineInput OverviewSparePartPanel::input() const
{
    SparePartLineInput input;
    input.partsPerUnit = txtSPPartPerUnit->Text();
    input.drawNo = txtSPDrawNo->Text();
    input.posNo = txtSPPosNo->Text();
    input.urlTechSpec = txtURLTechSpec->Text();
    input.urlManufDraw = txtURLManufDraw->Text();
    input.urlTechManual = txtURLTechManual->Text();
    input.materialGroup = cmbMaterialGroup->Text();
    // The manufacturer is not typed here but taken from the label that showPart fills, so it is
    // right only after showRecord has run for the same line.
    input.manufacturer = lblSPOrgManuName->text();
    return input;
}

// Adds one text per faulty field to the list, each ending in a line break so that they can be
// shown below one another. The result is true with or without faults; what was found is told by
// the list alone. The line's id is not needed, as the checks use only what the boxes hold.
bool OverviewSparePartPanel::collectFaults(qint32, QString& faults)
{
    if (PartsPerUnitFaulty(txtSPPartPerUnit->Text()))
        fault(faults, txtSPPartPerUnit, QStringLiteral("Parts per unit\n"));
    if (txtSPPosNo->Text().isEmpty())
        fault(faults, txtSPPosNo, QStringLiteral("Pos no.\n"));
    if (txtSPDrawNo->Text().isEmpty() || txtSPPosNo->Text().isEmpty())
        fault(faults, txtSPDrawNo, QStringLiteral("Draw no.\n"));
    return true;
}

} // namespace quorvel
