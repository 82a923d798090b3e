/*
 * Keeps further equipment values in ordinary controls, so that code can read and set them as on a
 * visible form. The constructor builds the object type, the order reference and the Advisor frame,
 * and puts the first step's digit filter on the penalty box. clear takes the entry boxes back to
 * their start values, and cmdObjectType_Click hands the object type box and its label to the
 * abbreviation list.
 */
#include "records/EquipmentHiddenFields.h"

#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextBox.h"
#include "records/EquipmentFirstStep.h"
#include "tables/Tables.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quorvel {

EquipmentHiddenFields::EquipmentHiddenFields(QWidget* parent) : QWidget(parent)
{
    txtObjectType = ui::textBox(this, "txtObjectType", 250);
    // Disabled, so nothing can be typed here; the text changes through code alone.
    txtObjectType->setEnabled(false);
    lblObjType = ui::label(this, "lblObjType", QStringLiteral("O&bject Type:"), txtObjectType);
    lblObjectType = ui::label(this, "lblObjectType");
    cmdObjectType = ui::button(this, "cmdObjectType", QStringLiteral("..."));
    cmdObjectType->setToolTip(QStringLiteral("Open the Manufacturer and Supplier screen"));
    txtEquipOrderRef = ui::textBox(this, "txtEquipOrderRef", 10);
    Label32 = ui::label(this, "Label32", QStringLiteral("&Equipment order ref.:"), txtEquipOrderRef);

    frmAdvisor = ui::frame(this, "frmAdvisor", QStringLiteral("Advisor"));
    txtUnitNo = ui::textBox(frmAdvisor, "txtUnitNo", 10);
    txtEquipNo = ui::textBox(frmAdvisor, "txtEquipNo", 18);
    cmbClassif = ui::comboBox(frmAdvisor, "cmbClassif", ui::ComboBox::DropdownList);
    txtPenaltyCosts = ui::textBox(frmAdvisor, "txtPenaltyCosts", 8);
    // The same start value that clear sets, so a new form and a cleared one agree.
    txtPenaltyCosts->setText(QStringLiteral("0"));
    lblPenCosts = ui::label(frmAdvisor, "lblPenCosts");
    ui::FormGrid advisor(frmAdvisor);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("P&lant unit code:"), txtUnitNo), txtUnitNo);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("&Operator equipment no.:"), txtEquipNo), txtEquipNo);
    advisor.addRow(ui::caption(frmAdvisor, QStringLiteral("&Classification:"), cmbClassif), cmbClassif);
    // The row holds two widgets, so the box is also passed by itself.
    advisor.addRow(QStringLiteral("&Penalty cost/day:"), ui::controlRow({txtPenaltyCosts, lblPenCosts}),
                   txtPenaltyCosts);

    ui::FormGrid grid(this);
    grid.add(0, 0, lblObjType, txtObjectType);
    grid.place(0, 2, ui::controlRow({cmdObjectType, lblObjectType}));
    grid.add(1, 0, Label32, txtEquipOrderRef);
    grid.place(2, 0, frmAdvisor, 3);

    CleanOnLeave({txtEquipOrderRef});
    // The filter drops the minus and any decimal sign, so a typed cost is a whole number.
    connect(txtPenaltyCosts, &ui::TextBox::KeyPress, this, DigitsOnly);
    connect(cmdObjectType, &QPushButton::clicked, this, &EquipmentHiddenFields::cmdObjectType_Click);
}

// The box and its button stay hidden, so the pick is never offered.
void EquipmentHiddenFields::cmdObjectType_Click()
{
    ReportErrors(
        [&] { OpenAbbreviationList(QStringLiteral("ObjEquipment"), ObjectTypeBoxPick(txtObjectType, lblObjectType)); });
}

void EquipmentHiddenFields::clear()
{
    // The penalty box is emptied along with the rest; its "0" has to be set after this loop.
    for (ui::TextBox* box : {txtObjectType, txtEquipOrderRef, txtUnitNo, txtEquipNo, txtPenaltyCosts})
        box->setText(QString());
    // -1 leaves no entry chosen; the entries themselves stay in the list.
    cmbClassif->setListIndex(-1);
    lblPenCosts->clear();
    txtPenaltyCosts->setText(QStringLiteral("0"));
}

} // namespace quorvel
