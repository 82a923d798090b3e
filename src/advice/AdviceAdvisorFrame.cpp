/*
 * Builds the advisor's half of the advice screen once, in the constructor: each control is created
 * under its parent and placed in twips relative to that parent. No value is filled in and no
 * signal is connected here; the screen reaches the controls through the public pointers. The
 * placing helpers come from the layout namespace, and fitNames in AdviceLayout.cpp later widens
 * this frame, Frame4 and the grid by one common amount.
 */
#include "advice/AdviceAdvisorFrame.h"

#include "advice/AdviceLayout.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"

namespace quorvel {

using namespace layout;

AdviceAdvisorFrame::AdviceAdvisorFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("fraAdvisor"));
    // The same rectangle as fraSupplier gets in placeSupplierFrame, so the two frames cover each
    // other exactly; change both together.
    ui::moveTwips(this, 4840, 2120, 7960, 4180);
    Frame4 = frame(this, "Frame4", QStringLiteral("Spare part advice"), 120, 180, 7720, 2220);
    txtAdvCommis = at(ui::textBox(Frame4, "txtAdvCommis", 8), 1500, 500, 1050);
    txtAdvInit = at(ui::textBox(Frame4, "txtAdvInit", 8), 2650, 500, 1050);
    txtAdvNormOper = at(ui::textBox(Frame4, "txtAdvNormOper", 8), 3800, 500, 1050);
    // columnCaption reads the box's position and width, so the three boxes must have been placed
    // before their headings are made.
    columnCaption(Frame4, QStringLiteral("Commission"), 240, txtAdvCommis);
    columnCaption(Frame4, QStringLiteral("Initial"), 240, txtAdvInit);
    columnCaption(Frame4, QStringLiteral("Normal"), 240, txtAdvNormOper);
    caption(Frame4, QStringLiteral("A&dvisor:"), 200, 540, 1200, txtAdvCommis);
    txtSuppCommis = at(ui::textBox(Frame4, "txtSuppCommis", 8), 1500, 880, 1050);
    txtSuppInit = at(ui::textBox(Frame4, "txtSuppInit", 8), 2650, 880, 1050);
    txtSuppNormOper = at(ui::textBox(Frame4, "txtSuppNormOper", 8), 3800, 880, 1050);
    caption(Frame4, QStringLiteral("Supplier:"), 200, 920, 1200);
    txtMinimalStock = at(ui::textBox(Frame4, "txtMinimalStock", 4), 6700, 500, 800);
    caption(Frame4, QStringLiteral("Minimum &stock:"), 4900, 540, 1750, txtMinimalStock);
    txtEmergencyStock = at(ui::textBox(Frame4, "txtEmergencyStock", 4), 6700, 880, 800);
    caption(Frame4, QStringLiteral("&Emergency stock:"), 4900, 920, 1750, txtEmergencyStock);
    txtOrderqty = at(ui::textBox(Frame4, "txtOrderqty", 5), 6700, 1260, 800);
    caption(Frame4, QStringLiteral("Order &quantity:"), 4900, 1300, 1750, txtOrderqty);
    mskArtNo = at(ui::named<ui::MaskEdBox>(Frame4, "mskArtNo"), 1500, 1260, 2200);
    caption(Frame4, QStringLiteral("Article no.:"), 200, 1300, 1200, mskArtNo);
    cmbPartIndicator = at(ui::comboBox(Frame4, "cmbPartIndicator", ui::ComboBox::DropdownList), 1500, 1640, 1500);
    cmbTypeIndicator = at(ui::comboBox(Frame4, "cmbTypeIndicator", ui::ComboBox::Dropdown), 3100, 1640, 1500);
    caption(Frame4, QStringLiteral("Indicators:"), 200, 1680, 1200, cmbPartIndicator);
    lblTotalsparesAdv = valueLabel(Frame4, "lblTotalsparesAdv", 4900, 1680, 1200);
    // The advisor's article number (SparePart.AdvArtNo) and the indicators' codes.
    ui::showCharacters(mskArtNo, 18);
    ui::showCharacters(cmbPartIndicator, 1);
    ui::showCharacters(cmbTypeIndicator, 2);
    // A child of this frame, not of Frame4: it starts at 2500, 100 twips below Frame4's end (180 +
    // 2220 = 2400).
    grdSparePartAdv = at(ui::named<ui::FlexGrid>(this, "grdSparePartAdv"), 120, 2500, 7720, 1560);
}

} // namespace quorvel
