/*
 * Builds the entry form for one equipment and keeps its required-field colours in step with the
 * bulk tick. The constructor creates the controls, lays them out, sets tab order and colours, and
 * connects the digit filter and the bulk box; buildDefaults supplies the serial and tag boxes on
 * the way. A change of the bulk tick, by the user or through clear, runs chkBulk_Click, which
 * touches just those two boxes. Nothing is checked or stored here: the values stay in the public
 * widgets.
 */
#include "records/EquipmentFirstStep.h"

#include "app/ReportErrors.h"
#include "app/WindowHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Background of a default box that needs no entry, in contrast to RequiredFieldColour.
const QColor kWhite(255, 255, 255);

} // namespace

void DigitsOnly(int& keyAscii)
{
    // The result goes back through the reference: '7' (55) is kept, '-' (45) and the blank (32)
    // become 0.
    if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

EquipmentFirstStep::EquipmentFirstStep(QWidget* parent) : QWidget(parent)
{
    cmbEquipManuf = ui::comboBox(this, "cmbEquipManuf", ui::ComboBox::DropdownList);
    txtEquipModel = ui::textBox(this, "txtEquipModel", 40);
    txtEquipType = new ui::MultiLineTextBox(this);
    txtEquipType->setObjectName(QStringLiteral("txtEquipType"));
    txtEquipType->setMaxLength(72);
    txtEquipType->setTabChangesFocus(true);
    CleanOnLeave(txtEquipType);
    txtNumOfUnits = ui::textBox(this, "txtNumOfUnits", 4);
    // The filter changes the key through its int reference, which works because the connection
    // calls it directly within the signal; a queued call could not hand the result back.
    connect(txtNumOfUnits, &ui::TextBox::KeyPress, this, DigitsOnly);
    chkBulk = new QCheckBox(this);
    chkBulk->setObjectName(QStringLiteral("chkBulk"));
    // Has to come before the CleanOnLeave list and the tab order below: it creates txtEquipSerial
    // and txtEquipTag, which are null until then.
    QGroupBox* defaults = buildDefaults();
    txtDocumentName = ui::textBox(this, "txtDocumentName", 250);
    CleanOnLeave({txtEquipModel, txtEquipSerial, txtEquipTag});
    cmdOkfirst = ui::button(this, "cmdOkfirst", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    lblNoOfUnits = ui::caption(this, QStringLiteral("&Number of units:"), txtNumOfUnits);
    lblNoOfUnits->setObjectName(QStringLiteral("lblNoOfUnits"));

    auto* fields = new QGridLayout(this);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setVerticalSpacing(4);
    fields->addWidget(ui::caption(this, QStringLiteral("Eq&uipment manuf.:"), cmbEquipManuf), 0, 0);
    fields->addWidget(cmbEquipManuf, 0, 1, 1, 3);
    fields->addWidget(ui::caption(this, QStringLiteral("Equipment &Descr.:"), txtEquipModel), 1, 0);
    fields->addWidget(txtEquipModel, 1, 1, 1, 3);
    fields->addWidget(ui::caption(this, QStringLiteral("Manuf. Model/T&ype No.:"), txtEquipType), 2, 0, Qt::AlignTop);
    fields->addWidget(txtEquipType, 2, 1, 1, 3);
    fields->addWidget(lblNoOfUnits, 3, 0);
    fields->addWidget(txtNumOfUnits, 3, 1);
    fields->addWidget(ui::caption(this, QStringLiteral("&Bulk item:"), chkBulk), 3, 2, Qt::AlignRight);
    fields->addWidget(chkBulk, 3, 3);
    fields->addWidget(defaults, 4, 0, 1, 4);
    fields->addWidget(ui::caption(this, QStringLiteral("Ot&her documents submitted:"), txtDocumentName), 5, 0);
    fields->addWidget(txtDocumentName, 5, 1, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOkfirst);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    fields->addLayout(buttons, 0, 4, 6, 1);
    fields->setColumnStretch(3, 1);
    // Row 6 holds nothing and takes the spare height, so the rows above stay together.
    fields->setRowStretch(6, 1);
    // The sizes follow the height of a one-line box: at 22 the type box becomes 44 high and the
    // units box 66 wide.
    const int line = txtEquipModel->sizeHint().height();
    txtEquipType->setFixedHeight(line * 2);
    txtNumOfUnits->setFixedWidth(line * 3);

    ui::setTabOrder({cmbEquipManuf, txtEquipModel, txtEquipType, txtNumOfUnits, chkBulk, txtEquipSerial, txtEquipTag,
                     txtDocumentName, cmdOkfirst, cmdCancel});
    cmbEquipManuf->setBackColor(ui::RequiredFieldColour);
    for (ui::TextBox* box : {txtEquipModel, txtNumOfUnits, txtEquipSerial, txtEquipTag})
        box->setBackColor(ui::RequiredFieldColour);
    txtEquipType->setBackColor(ui::RequiredFieldColour);

    // toggled, unlike clicked, is also emitted for setChecked, so clear gets the colours restored
    // through the same slot.
    connect(chkBulk, &QCheckBox::toggled, this, &EquipmentFirstStep::chkBulk_Click);
}

// The frame "Default values": the serial and tag number every unit row starts with.
QGroupBox* EquipmentFirstStep::buildDefaults()
{
    auto* defaults = new QGroupBox(QStringLiteral("Default values"), this);
    // Children of the frame but members of the step, so chkBulk_Click and clear reach them
    // directly.
    txtEquipSerial = ui::textBox(defaults, "txtEquipSerial", 30);
    txtEquipTag = ui::textBox(defaults, "txtEquipTag", 30);
    auto* layout = new QGridLayout(defaults);
    layout->addWidget(ui::caption(defaults, QStringLiteral("Manuf. Serial num&ber:"), txtEquipSerial), 0, 0);
    layout->addWidget(txtEquipSerial, 0, 1);
    layout->addWidget(ui::caption(defaults, QStringLiteral("Ta&g number:"), txtEquipTag), 1, 0);
    layout->addWidget(txtEquipTag, 1, 1);
    layout->setColumnStretch(1, 1);
    return defaults;
}

void EquipmentFirstStep::chkBulk_Click()
{
    ReportErrors([&] {
        if (chkBulk->isChecked()) {
            // Overwrites whatever was typed. Unticking changes colours only, so the "-" stays
            // until it is edited or cleared.
            txtEquipSerial->setText(QStringLiteral("-"));
            txtEquipTag->setText(QStringLiteral("-"));
            txtEquipSerial->setBackColor(kWhite);
            txtEquipTag->setBackColor(kWhite);
        } else {
            txtEquipSerial->setBackColor(ui::RequiredFieldColour);
            txtEquipTag->setBackColor(ui::RequiredFieldColour);
        }
    });
}

void EquipmentFirstStep::clear()
{
    for (ui::TextBox* box : {txtEquipModel, txtNumOfUnits, txtEquipSerial, txtEquipTag, txtDocumentName})
        box->setText(QString());
    txtEquipType->setText(QString());
    // Emits toggled only if the box was ticked; the slot then recolours serial and tag and writes
    // no text, so both stay empty.
    chkBulk->setChecked(false);
}

} // namespace quorvel
