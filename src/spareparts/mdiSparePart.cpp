/*
 * Builds and runs the form on which one spare part and its supplier data are entered, copied or
 * edited. OpenSparePartEditorWindow creates and shows the window and then calls Form_Load, which
 * fills the lists and defaults; the opener sets the field values after that, and a queued
 * Form_Activate brings labels and price format in line with them. On OK the widgets are read
 * through input(), once for the check and once for the save, and the window closes only after a
 * successful save. Mode decides whether price and delivery data can be typed, and bDirty records
 * that something was changed.
 */
#include "spareparts/mdiSparePart.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OpenDB.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "app/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/MultiLineTextBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "spareparts/SpareParts.h"
#include "tables/Tables.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

using C = SparePartControl;

// Background of the original manufacturer's two fields while both are empty, see origManufChanged.
const QColor kWhite(255, 255, 255);

// A required field carries the colour of required input.
template <class Control>
Control* Required(Control* control)
{
    control->setBackColor(ui::RequiredFieldColour);
    // Handing the control back lets the call wrap its creation, and the template keeps the exact
    // type for the member it is assigned to.
    return control;
}

} // namespace

// Creates the controls, lays them out and connects the handlers last, so that every handler finds
// its controls in place. The lists that come from the database are still empty here; Form_Load
// fills them.
mdiSparePart::mdiSparePart(SparePartMode mode, QWidget* parent) : QWidget(parent), Mode(mode)
{
    setObjectName(QStringLiteral("mdiSparePart"));
    setWindowTitle(QStringLiteral("Spare part"));
    buildEquipmentFrame();
    buildOriginalFrame();
    txtSPDescription = Required(ui::textBox(this, "txtSPDescription", 40));
    cmbUnitOfMes = Required(ui::comboBox(this, "cmbUnitOfMes", ui::ComboBox::DropdownList));
    lblUnitofMes = ui::label(this, "lblUnitofMes");
    buildPriceFrame();
    buildExtraFrame();
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    // These three are never laid out but carry data: input() hands the two ids to the check and
    // the save, and cmbUnitOfMes_Click reads the unit descriptions from cmbMeasDesc.
    txtSparePartID = ui::textBox(this, "txtSparePartID");
    txtSpareSuppl = ui::textBox(this, "txtSpareSuppl");
    cmbMeasDesc = ui::comboBox(this, "cmbMeasDesc", ui::ComboBox::DropdownList);
    for (QWidget* hidden : std::initializer_list<QWidget*>{txtSparePartID, txtSpareSuppl, cmbMeasDesc})
        hidden->hide();

    auto* part = new QGridLayout;
    ui::FormGrid partForm(part);
    partForm.addRow(QStringLiteral("De&scription:"), txtSPDescription, 2);
    partForm.addRow(QStringLiteral("&Unit of measure:"), cmbUnitOfMes);
    // The description of the chosen unit stands beside its combo, in the column that stretches.
    partForm.place(1, 2, lblUnitofMes);
    part->setColumnStretch(2, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    left->addLayout(part);
    left->addWidget(Frame3);
    left->addWidget(Frame4);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(ui::buttonColumn({cmdOK, cmdCancel}));

    // In both manufacturer frames the tab order visits the part number before the name, although
    // the name is laid out above it.
    ui::setTabOrder({txtSPEquipManuPartNo, cmbSPEquipManuName, txtSPOrgManuPartNo, cmbOrigManuf, txtSPDescription,
                     cmbUnitOfMes, txtSPUnitPrice, cmbCurrency, txtSPDeliveryTime, cmbLeadTime, cmdEdit, txtDimension,
                     txtMaterial, txtHazardous, txtShelfLife, txtUserDef1, txtUserDef2, cmdOK, cmdCancel});
    // Enter presses OK; Escape presses nothing, so that what was typed is not dropped by a key.
    m_roles = new ui::ButtonRoles(this, cmdOK);
    connectHandlers();
    resize(ui::twipsToPixels(8600), ui::twipsToPixels(6700));
}

void mdiSparePart::buildEquipmentFrame()
{
    Frame1 = ui::frame(this, "Frame1", QStringLiteral("Equipment manufacturer"));
    cmbSPEquipManuName = Required(ui::comboBox(Frame1, "cmbSPEquipManuName", ui::ComboBox::DropdownList));
    txtSPEquipManuPartNo = Required(ui::textBox(Frame1, "txtSPEquipManuPartNo", 40));
    ui::FormGrid form(Frame1);
    form.addRow(QStringLiteral("&Name:"), cmbSPEquipManuName);
    form.addRow(QStringLiteral("Part n&o:"), txtSPEquipManuPartNo);
    form.layout()->setColumnStretch(1, 1);
}

void mdiSparePart::buildOriginalFrame()
{
    Frame2 = ui::frame(this, "Frame2", QStringLiteral("Original manufacturer"));
    // A Dropdown, not a DropdownList like the equipment manufacturer: a name outside the list may
    // be typed here, and cmbOrigManuf_KeyUp completes it when the list knows it.
    cmbOrigManuf = ui::comboBox(Frame2, "cmbOrigManuf", ui::ComboBox::Dropdown);
    txtSPOrgManuPartNo = ui::textBox(Frame2, "txtSPOrgManuPartNo", 40);
    ui::FormGrid form(Frame2);
    form.addRow(QStringLiteral("Na&me:"), cmbOrigManuf);
    form.addRow(QStringLiteral("P&art no:"), txtSPOrgManuPartNo);
    form.layout()->setColumnStretch(1, 1);
}

void mdiSparePart::buildPriceFrame()
{
    Frame3 = ui::frame(this, "Frame3");
    txtSPUnitPrice = Required(ui::textBox(Frame3, "txtSPUnitPrice", 16));
    // Currency and lead time each exist twice, as a combo and as a label. The combo holds the
    // value in every mode; the label is a copy of its text for the modes in which the combo is
    // hidden.
    cmbCurrency = ui::comboBox(Frame3, "cmbCurrency", ui::ComboBox::DropdownList);
    lblCurrency = ui::label(Frame3, "lblCurrency", QStringLiteral("EUR"));
    txtSPDeliveryTime = Required(ui::textBox(Frame3, "txtSPDeliveryTime", 3));
    cmbLeadTime = ui::comboBox(Frame3, "cmbLeadTime", ui::ComboBox::DropdownList);
    for (const char* unit : {"Weeks", "Months", "Days"})
        cmbLeadTime->AddItem(QString::fromLatin1(unit));
    lblLeadTime = ui::label(Frame3, "lblLeadTime", QStringLiteral("Weeks"));
    txtSupplDate = ui::textBox(Frame3, "txtSupplDate");
    // The date is not typed. It is set by code: by a key pressed in the price box, by FillNewPart,
    // or through the two setter interfaces.
    txtSupplDate->setEnabled(false);
    cmdEdit = ui::button(Frame3, "cmdEdit", QStringLiteral("&Edit"));
    // Hidden until arrangeForMode decides by the mode which of them appear.
    for (QWidget* hidden : std::initializer_list<QWidget*>{cmbCurrency, cmbLeadTime, cmdEdit})
        hidden->hide();

    ui::FormGrid form(Frame3);
    form.addRow(QStringLiteral("Unit &price:"), ui::controlRow({txtSPUnitPrice, cmbCurrency, lblCurrency}),
                txtSPUnitPrice);
    form.addRow(QStringLiteral("Deliver&y time:"), ui::controlRow({txtSPDeliveryTime, cmbLeadTime, lblLeadTime}),
                txtSPDeliveryTime);
    form.addRow(QStringLiteral("&Last price update:"), ui::controlRow({txtSupplDate, cmdEdit}), txtSupplDate);
}

void mdiSparePart::buildExtraFrame()
{
    Frame4 = ui::frame(this, "Frame4", QStringLiteral("Only fill in if requested"));
    txtDimension = ui::textBox(Frame4, "txtDimension", 32);
    txtMaterial = ui::textBox(Frame4, "txtMaterial", 40);
    txtHazardous = ui::textBox(Frame4, "txtHazardous", 40);
    txtShelfLife = ui::textBox(Frame4, "txtShelfLife", 18);
    txtUserDef1 = ui::named<ui::MultiLineTextBox>(Frame4, "txtUserDef1");
    txtUserDef1->setMaxLength(255);
    txtUserDef1->setFixedHeight(ui::twipsToPixels(1000));
    txtUserDef2 = ui::textBox(Frame4, "txtUserDef2", 60);
    // Both user-defined pairs start hidden and without a caption; Form_Load captions and shows the
    // first one when the defaults ask for extra info. A hidden box still carries text:
    // setControlText writes it and input() reads it back.
    lblUserDef1 = ui::label(Frame4, "lblUserDef1", QString(), txtUserDef1);
    lblUserDef2 = ui::label(Frame4, "lblUserDef2", QString(), txtUserDef2);
    ui::FormGrid form(Frame4);
    form.addRow(QStringLiteral("&Dimensions:"), txtDimension);
    form.addRow(QStringLiteral("Material:"), txtMaterial);
    form.addRow(QStringLiteral("Ha&zardous:"), txtHazardous);
    form.addRow(QStringLiteral("S&helf life:"), txtShelfLife);
    form.addRow(lblUserDef1, txtUserDef1);
    form.addRow(lblUserDef2, txtUserDef2);
    form.layout()->setColumnStretch(1, 1);
    for (QWidget* hidden : std::initializer_list<QWidget*>{lblUserDef1, txtUserDef1, lblUserDef2, txtUserDef2})
        hidden->hide();
}

void mdiSparePart::connectHandlers()
{
    connect(cmdOK, &QPushButton::clicked, this, &mdiSparePart::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiSparePart::cmdCancel_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &mdiSparePart::cmdEdit_Click);
    connect(cmbUnitOfMes, &ui::ComboBox::Click, this, &mdiSparePart::cmbUnitOfMes_Click);
    connect(cmbOrigManuf, &ui::ComboBox::KeyUp, this, &mdiSparePart::cmbOrigManuf_KeyUp);
    // Three signals lead to one handler, because the colour depends on both fields together:
    // typing a name, picking one from the list, and changing the part number.
    connect(cmbOrigManuf, &ui::ComboBox::Change, this, &mdiSparePart::origManufChanged);
    connect(cmbOrigManuf, &ui::ComboBox::Click, this, &mdiSparePart::origManufChanged);
    connect(txtSPOrgManuPartNo, &ui::TextBox::Change, this, &mdiSparePart::origManufChanged);

    for (ui::TextBox* box : {txtSPDescription, txtSPEquipManuPartNo, txtDimension, txtHazardous, txtShelfLife,
                             txtSPDeliveryTime, txtUserDef2})
        connect(box, &ui::TextBox::Change, this, &mdiSparePart::makeDirty);
    connect(txtUserDef1, &ui::MultiLineTextBox::Change, this, &mdiSparePart::makeDirty);

    // Typed text is cleaned when the box is left.
    for (ui::TextBox* box : {txtSPDescription, txtSPEquipManuPartNo, txtSPOrgManuPartNo, txtDimension, txtHazardous,
                             txtMaterial, txtShelfLife, txtUserDef2}) {
        // The box is captured by value, since the loop variable is gone when the signal comes. The
        // text is set only if cleaning altered it, so that merely leaving a clean box does not
        // count as a change.
        connect(box, &ui::TextBox::LostFocus, this, [box] {
            const QString cleaned = CleanText(box->Text());
            if (cleaned != box->Text())
                box->setText(cleaned);
        });
    }
    connect(txtUserDef1, &ui::MultiLineTextBox::LostFocus, this, [this] {
        const QString cleaned = CleanText(txtUserDef1->Text());
        if (cleaned != txtUserDef1->Text())
            txtUserDef1->setText(cleaned);
    });

    // Only digits (and control keys) go into the delivery time; digits, "," and "." into the price.
    connect(txtSPDeliveryTime, &ui::TextBox::KeyPress, this, [this](int& key) {
        // The key comes by reference, and setting it to 0 swallows it. Codes below 20 pass, among
        // them Backspace (8) and Enter (13); a letter such as "a" (97) becomes 0.
        if (key >= 20 && !(key >= '0' && key <= '9'))
            key = 0;
        makeDirty();
    });
    connect(txtSPUnitPrice, &ui::TextBox::KeyPress, this, [this](int& key) {
        if (key >= 20 && !(key >= '0' && key <= '9') && key != ',' && key != '.')
            key = 0;
        makeDirty();
    });
    // The date of the price follows the last touch of the price box.
    connect(txtSPUnitPrice, &ui::TextBox::KeyDown, this, [this](int&, int) {
        // This hangs on KeyDown and not on Change, so that a price set by code, as in
        // setControlText or the reformatting in Form_Activate, leaves the stored date alone.
        makeDirty();
        txtSupplDate->setText(runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
    });
    connect(txtSPUnitPrice, &ui::TextBox::GotFocus, this, [this] { lockedFocus(txtSPUnitPrice); });
    connect(txtSPDeliveryTime, &ui::TextBox::GotFocus, this, [this] { lockedFocus(txtSPDeliveryTime); });
}

// Sends the focus away from a price or delivery box that is read-only: to Edit where that button
// is offered, otherwise to OK. An unlocked box keeps the focus.
void mdiSparePart::lockedFocus(ui::TextBox* box)
{
    if (!box->Locked())
        return;
    // isVisibleTo(this) asks whether the button would show together with the window, so the answer
    // holds even while the window itself is off screen.
    if (cmdEdit->isEnabled() && cmdEdit->isVisibleTo(this))
        cmdEdit->setFocus();
    else
        cmdOK->setFocus();
}

// Name and part number of the original manufacturer are optional but belong together: as soon as
// one has text, both take the required colour, and with both empty both turn white. The colour is
// only a cue; CheckFields gets the verdict from CheckSparePart.
void mdiSparePart::origManufChanged()
{
    makeDirty();
    const bool empty = cmbOrigManuf->Text().isEmpty() && txtSPOrgManuPartNo->Text().isEmpty();
    const QColor colour = empty ? kWhite : ui::RequiredFieldColour;
    cmbOrigManuf->setBackColor(colour);
    txtSPOrgManuPartNo->setBackColor(colour);
}

// Completes a typed name from the list. With "bo" typed and "Bolt" as the first entry that starts
// so, the text becomes "Bolt" with "lt" selected, so that the next letter typed replaces the
// proposal.
void mdiSparePart::cmbOrigManuf_KeyUp(int& keyCode, int)
{
    ReportErrors([&] {
        // A letter typed: one pressed with Ctrl or Alt (Ctrl+A, Ctrl+X) is a command, not typing.
        if (keyCode < 'A' || keyCode > 'Z' || !cmbOrigManuf->KeyUpTyped())
            return;
        // Only the text left of the cursor counts as typed, because what follows may be left over
        // from an earlier proposal. With the cursor at the very start the whole text is used.
        const QString typed = cmbOrigManuf->Text().left(cmbOrigManuf->SelStart());
        const QString prefix = typed.isEmpty() ? cmbOrigManuf->Text() : typed;
        // Painting stops while index, text and selection change one after the other. The loop is
        // left with break and not with return, because painting has to be switched on again below
        // it.
        cmbOrigManuf->setUpdatesEnabled(false);
        for (int i = 0; i < cmbOrigManuf->ListCount(); ++i) {
            const QString entry = cmbOrigManuf->List(i);
            if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
                cmbOrigManuf->setListIndex(i);
                cmbOrigManuf->setText(entry);
                // The selection comes after the text, since setting a new text moves the cursor
                // and drops a selection.
                cmbOrigManuf->setSelStart(int(prefix.size()));
                cmbOrigManuf->setSelLength(int(entry.size() - prefix.size()));
                break;
            }
        }
        cmbOrigManuf->setUpdatesEnabled(true);
    });
}

// cmbMeasDesc runs parallel to cmbUnitOfMes: fillLists adds a code and its description in the same
// step, so one index serves both, and neither list may be sorted or extended alone. With nothing
// chosen (index -1) the label is emptied.
void mdiSparePart::cmbUnitOfMes_Click()
{
    const int index = cmbUnitOfMes->ListIndex();
    lblUnitofMes->setText(index >= 0 && index < cmbMeasDesc->ListCount() ? cmbMeasDesc->List(index) : QString());
}

// Second stage of opening, run once the window is shown. If the database cannot be opened, the
// lists and defaults are left out, but the layout for the mode is still arranged.
void mdiSparePart::Form_Load()
{
    ReportErrors([&] {
        SizeWindowTwips(this, 8600, 6700);
        fitExtraFrame(2000);
        if (OpenDB(cdata().strDbName, false)) {
            fillLists();
            // Read after fillLists, so that the currency combo already has its entries when the
            // default is set.
            if (const std::optional<EditorDefaults> defaults = ReadEditorDefaults(*cdata().dbCurrent)) {
                if (!IsNull(defaults->currency))
                    cmbCurrency->setText(defaults->currency.toString());
                if (defaults->extraInfo) {
                    lblUserDef1->setText(QStringLiteral("Extra parts info:"));
                    lblUserDef1->show();
                    txtUserDef1->show();
                    // Fitted again only after the fields are shown, because a layout's minimum
                    // size leaves hidden widgets out.
                    fitExtraFrame(3375);
                    SizeWindowTwips(this, 8600, 7620);
                }
            }
        }
        // A starting value only: whatever the opener sets later replaces it, and Form_Activate
        // then renews the label.
        cmbLeadTime->setText(QStringLiteral("Weeks"));
    });
    arrangeForMode();
    // Larger fonts than the window was drawn for still show every field.
    QWidget* outer = OuterWindow(this);
    // A minimised or maximised window is left as it is. Otherwise the window only grows, each
    // dimension by itself: 600 x 400 with a hint of 550 x 450 becomes 600 x 450.
    if (!(outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        outer->resize(outer->size().expandedTo(outer->sizeHint()));
    // Comes last, because setting defaults above can run the change handlers. An opener that fills
    // fields afterwards has Clean() for the same purpose.
    bDirty = false;
}

// The frame of extra fields is as high as its design, or as its shown fields need.
void mdiSparePart::fitExtraFrame(int heightTwips)
{
    Frame4->setFixedHeight(std::max(ui::twipsToPixels(heightTwips), Frame4->minimumSizeHint().height()));
}

// Needs an open database, which Form_Load makes sure of. Entries are only added and no list is
// emptied first, so this is meant to run once per window.
void mdiSparePart::fillLists()
{
    db::Database& database = *cdata().dbCurrent;
    for (const CodeEntry& unit : CodeListEntries(database, CodeList::UnitsOfMeasure)) {
        cmbUnitOfMes->AddItem(unit.code);
        cmbMeasDesc->AddItem(unit.description);
    }
    for (const QString& currency : CodeListCodes(database, CodeList::Currencies))
        cmbCurrency->AddItem(currency);
    for (const CompanyEntry& company : CompanyEntries(database)) {
        cmbSPEquipManuName->AddItem(company.name);
        // The company id travels with its entry; input() finds it again by the company name.
        cmbSPEquipManuName->setItemData(cmbSPEquipManuName->NewIndex(), company.id);
    }
    for (const QString& name : CodeListCodes(database, CodeList::OriginalManufacturers))
        cmbOrigManuf->AddItem(name);
}

// Turns the mode into a layout. In the two edit modes the combos give way to labels, and the price
// and delivery boxes lose their frame and take the button colour, so that they look like plain
// text. Only EditFromOverview offers the Edit button as well.
void mdiSparePart::arrangeForMode()
{
    const bool locked = Mode == SparePartMode::EditFromOverview || Mode == SparePartMode::EditFromManage;
    cmbCurrency->setVisible(!locked);
    cmbLeadTime->setVisible(!locked);
    lblCurrency->setVisible(locked);
    lblLeadTime->setVisible(locked);
    for (ui::TextBox* box : {txtSPUnitPrice, txtSPDeliveryTime}) {
        box->setLocked(locked);
        box->setFrame(!locked);
        box->setBackColor(locked ? palette().color(QPalette::Button) : ui::RequiredFieldColour);
    }
    if (locked) {
        // At this point the combos hold defaults at most; Form_Activate copies them again when the
        // opener has set the part's own values.
        lblCurrency->setText(cmbCurrency->Text());
        lblLeadTime->setText(cmbLeadTime->Text());
    }
    cmdEdit->setVisible(Mode == SparePartMode::EditFromOverview);
}

void mdiSparePart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window activates once its opener has filled it.
    ui::RunLater(this, [this] { Form_Activate(); });
    // A window can be shown more than once. The flag keeps the hook single, since a second one
    // would run Form_Activate twice for each activation.
    if (!m_activationHooked) {
        m_activationHooked = true;
        ConnectActivation(this, [this] { Form_Activate(); });
    }
}

// Runs at every activation, so it has to bear repetition: it copies the combos into their labels
// and shows the price with two decimals, 12.5 as 12.50, which a further run leaves unchanged.
void mdiSparePart::Form_Activate()
{
    ReportErrors([&] {
        lblLeadTime->setText(cmbLeadTime->Text());
        lblCurrency->setText(cmbCurrency->Text());
        txtSPUnitPrice->setText(runtime::Format(QVariant(txtSPUnitPrice->Text()), QStringLiteral(".00")));
    });
}

// Fills one field on behalf of an opener that knows only the SparePartFieldsTarget interface. The
// two id boxes have no case and are set directly, as FillNewPart does. Without a default label,
// compilers can warn when a new enumerator is not handled.
void mdiSparePart::setControlText(SparePartControl control, const QString& text)
{
    switch (control) {
    case C::txtSPDescription: txtSPDescription->setText(text); break;
    case C::cmbOrigManuf: cmbOrigManuf->setText(text); break;
    case C::txtSPOrgManuPartNo: txtSPOrgManuPartNo->setText(text); break;
    case C::cmbUnitOfMes: cmbUnitOfMes->setText(text); break;
    case C::txtDimension: txtDimension->setText(text); break;
    case C::txtMaterial: txtMaterial->setText(text); break;
    case C::txtHazardous: txtHazardous->setText(text); break;
    case C::txtShelfLife: txtShelfLife->setText(text); break;
    case C::txtUserDef1: txtUserDef1->setText(text); break;
    case C::txtUserDef2: txtUserDef2->setText(text); break;
    case C::txtSPUnitPrice: txtSPUnitPrice->setText(text); break;
    case C::txtSPEquipManuPartNo: txtSPEquipManuPartNo->setText(text); break;
    case C::cmbSPEquipManuName: cmbSPEquipManuName->setText(text); break;
    case C::txtSPDeliveryTime: txtSPDeliveryTime->setText(text); break;
    case C::cmbLeadTime: cmbLeadTime->setText(text); break;
    case C::cmbCurrency: cmbCurrency->setText(text); break;
    case C::txtSupplDate: txtSupplDate->setText(text); break;
    }
}

// Takes a snapshot of the fields as raw text; price, delivery time and date are not converted
// here. Hidden combos are read too, so the locked modes also deliver currency and lead time.
SparePartInput mdiSparePart::input() const
{
    SparePartInput in;
    in.mode = Mode;
    in.sparePartId = txtSparePartID->Text();
    in.spareSupplId = txtSpareSuppl->Text();
    in.equipManuName = cmbSPEquipManuName->Text();
    // The company of the first entry whose text is the combo's text.
    for (int i = 0; i < cmbSPEquipManuName->ListCount(); ++i) {
        // Compared by text and not taken from the list index. Without a match companyId keeps the
        // value that SparePartInput starts with.
        if (cmbSPEquipManuName->List(i) == in.equipManuName) {
            in.companyId = cmbSPEquipManuName->ItemData(i);
            break;
        }
    }
    in.equipManuPartNo = txtSPEquipManuPartNo->Text();
    in.origManuf = cmbOrigManuf->Text();
    in.origPartNo = txtSPOrgManuPartNo->Text();
    in.description = txtSPDescription->Text();
    in.unitOfMeasure = cmbUnitOfMes->Text();
    in.unitPrice = txtSPUnitPrice->Text();
    in.currency = cmbCurrency->Text();
    in.deliveryTime = txtSPDeliveryTime->Text();
    in.leadTimeType = cmbLeadTime->Text();
    in.supplDate = txtSupplDate->Text();
    in.dimension = txtDimension->Text();
    in.material = txtMaterial->Text();
    in.hazardous = txtHazardous->Text();
    in.shelfLife = txtShelfLife->Text();
    in.userDef1 = txtUserDef1->Text();
    in.userDef2 = txtUserDef2->Text();
    return in;
}

void mdiSparePart::focusField(SparePartField field)
{
    QWidget* control = nullptr;
    switch (field) {
    case SparePartField::None: return;
    case SparePartField::DeliveryTime: control = txtSPDeliveryTime; break;
    case SparePartField::Currency: control = cmbCurrency; break;
    case SparePartField::UnitPrice: control = txtSPUnitPrice; break;
    case SparePartField::UnitOfMeasure: control = cmbUnitOfMes; break;
    case SparePartField::Description: control = txtSPDescription; break;
    case SparePartField::OrigManuf: control = cmbOrigManuf; break;
    case SparePartField::OrigPartNo: control = txtSPOrgManuPartNo; break;
    case SparePartField::EquipManuName: control = cmbSPEquipManuName; break;
    case SparePartField::EquipManuPartNo: control = txtSPEquipManuPartNo; break;
    }
    // In the locked modes the currency combo is hidden and the focus stays where it is. A locked
    // price or delivery box does take it, and lockedFocus then passes it on to Edit or OK.
    if (control->isVisibleTo(this) && control->isEnabled())
        control->setFocus();
}

// Shows the user the first obstacle to saving, if there is one. The result starts as false and is
// set at the very end, so a check that breaks off counts as failed.
bool mdiSparePart::CheckFields()
{
    bool ok = false;
    ReportErrors([&] {
        const SparePartCheck check = CheckSparePart(*cdata().dbCurrent, input());
        // The focus moves before the message appears, so that the user is back in the field
        // concerned when the message is closed.
        focusField(check.focus);
        if (!check.ok())
            ui::MsgBox(check.message(), ui::vbInformation);
        ok = check.ok();
    });
    return ok;
}

// Check, database, save, refresh, close: each of the first three can end the handler early, and
// then the window stays open with its contents.
void mdiSparePart::cmdOK_Click()
{
    ReportErrors([&] {
        if (!CheckFields())
            return;
        // Without the database nothing is written, and what was typed stays.
        if (!OpenDB(cdata().strDbName, false))
            return;
        bool saved = false;
        // An error during the save gets its own message here instead of reaching the outer
        // handler. The flag then stays false, which keeps the window open for another try.
        ReportErrorsWith(
            [](int, const QString&) {
                ui::MsgBox(QStringLiteral("An error ocurred while updating then database, please try again"),
                           ui::vbInformation);
            },
            [&] { saved = SaveSparePart(*cdata().dbCurrent, *cdata().wspCurrent, input()); });
        if (!saved)
            return;
        if (OverviewWindow* overview = LoadedOverview())
            overview->ShowOverviewDetails();
        // Cleared before the lists search and the window closes, so that whoever reads the flag
        // from here on sees a saved editor.
        bDirty = false;
        // The lists search again before the window goes, so that their activation finds the new rows.
        RequerySpareLists();
        close();
    });
}

// Writes nothing, but keeps the order used after a save: the lists search first, then the window
// closes.
void mdiSparePart::cmdCancel_Click()
{
    RequerySpareLists();
    close();
}

// PricePartID is 0 until an opener sets it, so an opener using EditFromOverview has to set it
// before the button is pressed.
void mdiSparePart::cmdEdit_Click()
{
    ReportErrors([&] { OpenChangeSparePrice(PricePartID); });
}

QString mdiSparePart::priceFieldText(PriceField field) const
{
    switch (field) {
    case PriceField::txtSPUnitPrice: return txtSPUnitPrice->Text();
    case PriceField::cmbCurrency: return cmbCurrency->Text();
    case PriceField::txtSPDeliveryTime: return txtSPDeliveryTime->Text();
    case PriceField::cmbLeadTime: return cmbLeadTime->Text();
    case PriceField::txtSupplDate: return txtSupplDate->Text();
    }
    return {};
}

// Writes to the combos even while they are hidden. In the locked modes the new currency and lead
// time reach the visible labels with the next Form_Activate.
void mdiSparePart::setPriceFieldText(PriceField field, const QString& text)
{
    switch (field) {
    case PriceField::txtSPUnitPrice: txtSPUnitPrice->setText(text); break;
    case PriceField::cmbCurrency: cmbCurrency->setText(text); break;
    case PriceField::txtSPDeliveryTime: txtSPDeliveryTime->setText(text); break;
    case PriceField::cmbLeadTime: cmbLeadTime->setText(text); break;
    case PriceField::txtSupplDate: txtSupplDate->setText(text); break;
    }
}

// Looks the form up by the object name given in the constructor, so the two strings have to stay
// equal. The cast yields nullptr when no form is found or when it is of another type.
mdiSparePart* LoadedSparePartEditor()
{
    return qobject_cast<mdiSparePart*>(ui::findForm(QStringLiteral("mdiSparePart")));
}

// Shows the window before loading it; the activation queued by showEvent waits until control
// returns to the event loop, which leaves the caller time to fill the fields. It does not look for
// an editor that is already open; LoadedSparePartEditor answers that.
mdiSparePart* OpenSparePartEditorWindow(SparePartMode mode, const QString& captionSuffix)
{
    auto* editor = new mdiSparePart(mode);
    ShowMdiChild(editor);
    editor->Form_Load();
    // Opened beside its list, the editor stays in sight.
    CenterForm(editor);
    editor->setWindowTitle(editor->windowTitle() + captionSuffix);
    ui::activateForm(editor);
    return editor;
}

QString EditorOpenMessage(const QString& caption)
{
    const struct {
        const char* word;
        const char* message;
    } words[] = {
        {"New", "Spare part screen already open to add a new spare part"},
        {"Edit", "Spare part screen already open to edit a spare part"},
        {"Copy", "Spare part screen already open to copy a spare part"},
        {"View", "Spare part screen already open to view a spare part"},
    };
    // The first word found wins, in the order of the table, and case matters: "Spare part - [New]"
    // gives the message for New, while "renewal" matches nothing.
    for (const auto& w : words) {
        if (caption.contains(QString::fromLatin1(w.word), Qt::CaseSensitive))
            return QString::fromLatin1(w.message);
    }
    return {};
}

// Ids and date are set before the database is needed, so a new part has them even if it cannot be
// opened. Call it after Form_Load, when the lists already hold the companies and units chosen
// here.
void FillNewPart(mdiSparePart& editor)
{
    editor.txtSparePartID->setText(QStringLiteral("0"));
    editor.txtSpareSuppl->setText(QStringLiteral("0"));
    editor.txtSupplDate->setText(runtime::Format(QVariant(QDate::currentDate()), QStringLiteral("Short Date")));
    if (!OpenDB(cdata().strDbName, false))
        return;
    const NewPartDefaults defaults = ReadNewPartDefaults(*cdata().dbCurrent);
    if (defaults.hasCompany)
        editor.cmbSPEquipManuName->setText(defaults.companyName);
    // Defaults without a unit of measure leave the unit to the user.
    if (defaults.hasDefaults && !IsNull(defaults.unitOfMeasure))
        editor.cmbUnitOfMes->setText(defaults.unitOfMeasure.toString());
}

void DiscardSparePartEditor(mdiSparePart* editor)
{
    // A null editor is accepted, so the result of LoadedSparePartEditor can be passed straight in.
    if (editor)
        ui::UnloadForm(editor);
}

} // namespace quorvel
