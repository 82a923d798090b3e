/*
 * Lets the user change one part's price, delivery time and unit in its catalogue record and in the
 * SPIR's copy. OpenChangeSparePrice keeps a single window; Form_Load fills the SPIR side from the
 * open editor and the catalogue side from the database, then keeps both as loaded texts. OK
 * compares the boxes with those texts, so Save writes just the sides that differ. After a
 * successful save the editor and the overview are brought up to date before the window closes; a
 * failed save or Retry leaves it open.
 */
#include "spareparts/mdiChangeSparePrice.h"

#include "app/CApplication.h"
#include "app/MdiChild.h"
#include "app/OverviewWindow.h"
#include "app/ReportErrors.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlWidth.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormsRegistry.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "spareparts/OverviewContext.h"
#include "spareparts/PricingStore.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Null both when no such window is loaded and when the window found does not implement
// SparePriceEditor, so callers must test the result.
SparePriceEditor* LoadedEditor()
{
    return dynamic_cast<SparePriceEditor*>(ui::findForm(QStringLiteral("mdiSparePart")));
}

QString PriceText(const QString& text)
{
    return runtime::Format(QVariant(text), QStringLiteral(".00"));
}

// Delivery-time boxes take digits, price boxes also a comma and a period; Backspace passes both.
void AllowKeys(ui::TextBox* box, const QString& extra)
{
    QObject::connect(box, &ui::TextBox::KeyPress, box, [extra](int& keyAscii) {
        const QChar c(keyAscii);
        if (keyAscii != 8 && !(c >= u'0' && c <= u'9') && !extra.contains(c))
            keyAscii = 0;
    });
}

} // namespace

void OpenChangeSparePrice(qint32 sparePartId)
{
    ReportErrors([&] {
        if (QWidget* open = ui::findForm(QStringLiteral("mdiChangeSparePrice"))) {
            ui::activateForm(open);
            static_cast<mdiChangeSparePrice*>(open)->Form_Activate();
            return;
        }
        auto* form = new mdiChangeSparePrice;
        // The part must be set before Form_Load, which looks up the catalogue record by it.
        // Showing the window also comes first, since Form_Load resizes the outer window and the
        // parent is taken below as the frame.
        form->SparePartID = sparePartId;
        ShowMdiChild(form);
        form->Form_Load();
        form->Form_Activate();
        // Each later activation of its frame in the main window runs Form_Activate again.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            QObject::connect(frame, &QMdiSubWindow::windowStateChanged, form,
                             [form](Qt::WindowStates before, Qt::WindowStates now) {
                                 // The signal also reports changes such as maximising, so only a
                                 // step from inactive to active counts; formatting at other times
                                 // could rewrite a price the user is still typing.
                                 if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                                     form->Form_Activate();
                             });
    });
}

mdiChangeSparePrice::mdiChangeSparePrice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiChangeSparePrice"));
    setWindowTitle(QStringLiteral("Change spare part price"));

    fraSparePart = makeFrame(
        {"fraSparePart", "txtOrgSparePrice", "lblOrgSpareCurrency", "txtOrgSpareDeliveryTime", "cmbOrgSpareDelTime"},
        QStringLiteral("Original spare part [not linked to a SPIR]:"), txtOrgSparePrice, lblOrgSpareCurrency,
        txtOrgSpareDeliveryTime, cmbOrgSpareDelTime);
    fraSpir = makeFrame(
        {"fraSpir", "txtSpirSparePrice", "lblSpirSparePrice", "txtSpirSpareDeliveryTime", "cmbSpirSpareLeadTime"},
        QStringLiteral("SPIR spare part:"), txtSpirSparePrice, lblSpirSparePrice, txtSpirSpareDeliveryTime,
        cmbSpirSpareLeadTime);

    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));
    new ui::ButtonRoles(this, cmdOK, cmdCancel);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraSparePart, 1);
    frames->addWidget(fraSpir, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addStretch(1);
    layout->addLayout(buttons);
    ui::setTabOrder({txtOrgSparePrice, txtOrgSpareDeliveryTime, cmbOrgSpareDelTime, txtSpirSparePrice,
                     txtSpirSpareDeliveryTime, cmbSpirSpareLeadTime, cmdOK, cmdCancel});

    connect(cmdOK, &QPushButton::clicked, this, &mdiChangeSparePrice::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &mdiChangeSparePrice::cmdCancel_Click);
}

// Builds one side and hands its controls back through the reference parameters, so both sides get
// the same key filters and unit list.
QGroupBox* mdiChangeSparePrice::makeFrame(const FrameNames& names, const QString& caption, ui::TextBox*& price,
                                          QLabel*& currency, ui::TextBox*& deliveryTime, ui::ComboBox*& unit)
{
    auto* frame = ui::frame(this, names.frame, caption);
    price = ui::textBox(frame, names.price, 16);
    price->setMinimumWidth(ui::twipsToPixels(1500));
    AllowKeys(price, QStringLiteral(",."));
    currency = ui::label(frame, names.currency);
    deliveryTime = ui::textBox(frame, names.deliveryTime, 3);
    deliveryTime->setMinimumWidth(ui::twipsToPixels(600));
    AllowKeys(deliveryTime, QString());
    unit = ui::comboBox(frame, names.unit, ui::ComboBox::Dropdown);
    for (const char* entry : {"Days", "Weeks", "Months"})
        unit->AddItem(QString::fromLatin1(entry));
    unit->setListIndex(-1);
    ui::showCharacters(unit, 6); // "Months"

    ui::FormGrid form(frame);
    form.add(0, 0, QStringLiteral("Price:"), ui::controlRow({price, currency}), price);
    form.add(1, 0, QStringLiteral("Delivery time:"), ui::controlRow({deliveryTime, unit}), deliveryTime);
    return frame;
}

// Fills both sides, then records what they show. Without a loaded editor the SPIR boxes stay
// empty, and without a catalogue record the catalogue boxes do; the recorded texts are then empty
// too.
void mdiChangeSparePrice::Form_Load()
{
    ReportErrors([&] {
        if (SparePriceEditor* editor = LoadedEditor()) {
            txtSpirSparePrice->setText(editor->priceFieldText(PriceField::txtSPUnitPrice));
            lblSpirSparePrice->setText(editor->priceFieldText(PriceField::cmbCurrency));
            txtSpirSpareDeliveryTime->setText(editor->priceFieldText(PriceField::txtSPDeliveryTime));
            cmbSpirSpareLeadTime->setText(editor->priceFieldText(PriceField::cmbLeadTime));
        }
        const OverviewContext context = ReadOverviewContext();
        m_hasSpir = context.hasSpir();
        m_spirId = context.spirId;
        // The catalogue's record is found by the part alone.
        if (const auto catalogue = ReadCatalogueSupplier(*cdata().dbCurrent, SparePartID)) {
            txtOrgSparePrice->setText(NullToString(catalogue->price));
            txtOrgSpareDeliveryTime->setText(NullToString(catalogue->deliveryTime));
            cmbOrgSpareDelTime->setText(NullToString(catalogue->leadTimeType));
            lblOrgSpareCurrency->setText(NullToString(catalogue->currency));
        }
        // Taken after both sides are filled, since sideChanged measures every edit against these
        // lists. The prices are still unformatted here, which sideChanged allows for.
        m_loadedCatalogue = catalogueSide();
        m_loadedSpir = spirSide();
        if (m_hasSpir) {
            fraSpir->setTitle(QStringLiteral("SPIR [") + context.spirText + QStringLiteral("] spare part:"));
        } else {
            // Without a SPIR there is no SPIR record to write.
            fraSpir->setEnabled(false);
        }
        // At least its size in twips; wider where the captions need it.
        QWidget* outer = OuterWindow(this);
        outer->resize(QSize(ui::twipsToPixels(7310), ui::twipsToPixels(3045)).expandedTo(outer->sizeHint()));
    });
}

void mdiChangeSparePrice::Form_Activate()
{
    ReportErrors([&] {
        txtOrgSparePrice->setText(PriceText(txtOrgSparePrice->Text()));
        txtSpirSparePrice->setText(PriceText(txtSpirSparePrice->Text()));
    });
}

// The order is fixed: sideChanged treats entry 0 as the price, and Save copies entries 0, 1 and 2
// into a TypedPrice. spirSide must keep the same order.
QStringList mdiChangeSparePrice::catalogueSide() const
{
    return {txtOrgSparePrice->Text(), txtOrgSpareDeliveryTime->Text(), cmbOrgSpareDelTime->Text()};
}

QStringList mdiChangeSparePrice::spirSide() const
{
    return {txtSpirSparePrice->Text(), txtSpirSpareDeliveryTime->Text(), cmbSpirSpareLeadTime->Text()};
}

// Loaded 12.5 and shown 12.50 have the same two-decimal form, so there is no change. Delivery time
// and unit are compared as plain text, so 3 and 03 differ. Both lists need three entries, which
// the loaded ones have only after Form_Load.
bool mdiChangeSparePrice::sideChanged(const QStringList& shown, const QStringList& loaded) const
{
    // A price counts as changed when its two-decimal form differs: showing it with two decimals is
    // no change.
    return PriceText(shown[0]) != PriceText(loaded[0]) || shown[1] != loaded[1] || shown[2] != loaded[2];
}

// With nothing changed the window closes without a write or a refresh. After a save the refresh
// must precede close, because RefreshEditor reads the values from this window's boxes.
void mdiChangeSparePrice::cmdOK_Click()
{
    ReportErrors([&] {
        const bool catalogueChanged = sideChanged(catalogueSide(), m_loadedCatalogue);
        const bool spirChanged = m_hasSpir && sideChanged(spirSide(), m_loadedSpir);
        if (!catalogueChanged && !spirChanged) {
            close();
            return;
        }
        switch (Save()) {
        case SaveAborted: close(); break;
        case SaveDone:
            RefreshEditor();
            // The overview's panel shows the SPIR's price of the line.
            if (OverviewWindow* overview = LoadedOverview())
                overview->ShowOverviewDetails();
            close();
            break;
        default:
            // Retry, or the save failed: the window stays open with the user's values.
            break;
        }
    });
}

// Rebuilds the changes from the boxes and leaves an optional empty for an unchanged side, so that
// side is neither checked nor written. Returns a SaveResult; the caller alone decides whether the
// window closes.
int mdiChangeSparePrice::Save()
{
    const QStringList catalogue = catalogueSide();
    const QStringList spir = spirSide();
    std::optional<TypedPrice> catalogueChange;
    std::optional<TypedPrice> spirChange;
    if (sideChanged(catalogue, m_loadedCatalogue))
        catalogueChange = TypedPrice{catalogue[0], catalogue[1], catalogue[2]};
    if (m_hasSpir && sideChanged(spir, m_loadedSpir))
        spirChange = TypedPrice{spir[0], spir[1], spir[2]};

    // The price of a side to be written must read as the number it shows.
    bool illegal = false;
    for (const auto& change : {catalogueChange, spirChange}) {
        if (change) {
            // The typed text is turned into a number and formatted back; the price is illegal when
            // its own two-decimal form is not found in that result. With a period as decimal
            // separator, 12.5 becomes the number 12.5, then 12.50, which matches.
            const QString number = runtime::Format(runtime::CDbl(QVariant(change->price)), QStringLiteral(".00"));
            illegal = illegal || !number.contains(PriceText(change->price));
        }
    }
    // Abort and Retry both return before any write. Ignore falls through and saves the prices as
    // typed, for both sides, since one warning covers them.
    if (illegal) {
        const int answer = ui::MsgBox(IllegalPriceWarning, ui::vbAbortRetryIgnore | ui::vbExclamation);
        if (answer == ui::vbAbort)
            return SaveAborted;
        if (answer == ui::vbRetry)
            return SaveRetry;
    }
    // Both changes go into one call so that they are written together or not at all. An error
    // there shows the message, makes saved false and so keeps the window open.
    const bool saved =
        ReportErrorsWith([](int, const QString&) { ui::MsgBox(PricingWriteFailedMessage, ui::vbInformation); },
                         [&] {
                             SavePriceChange(*cdata().wspCurrent, SparePartID, m_spirId, catalogueChange, spirChange,
                                             QDate::currentDate());
                         });
    return saved ? SaveDone : SaveFailed;
}

void mdiChangeSparePrice::RefreshEditor()
{
    SparePriceEditor* editor = LoadedEditor();
    if (!editor)
        return;
    const int mode = editor->priceEditorMode();
    if (mode != 4 && mode != 0)
        return;
    const bool spirSide = mode == 4;
    editor->setPriceFieldText(PriceField::txtSPDeliveryTime,
                              spirSide ? txtSpirSpareDeliveryTime->Text() : txtOrgSpareDeliveryTime->Text());
    editor->setPriceFieldText(PriceField::txtSPUnitPrice,
                              spirSide ? txtSpirSparePrice->Text() : txtOrgSparePrice->Text());
    if (spirSide)
        editor->setPriceFieldText(PriceField::cmbLeadTime, cmbSpirSpareLeadTime->Text());
    // The date is read back after the save rather than assumed. A SPIR id of 0 asks for the
    // catalogue record; with no date found the field keeps its text.
    if (const auto date = SupplierDate(*cdata().dbCurrent, SparePartID, spirSide ? m_spirId : 0))
        editor->setPriceFieldText(PriceField::txtSupplDate,
                                  runtime::Trim(runtime::Format(*date, QStringLiteral("Short Date"))));
}

void mdiChangeSparePrice::cmdCancel_Click()
{
    close();
}

} // namespace quorvel
