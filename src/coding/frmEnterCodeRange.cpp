/*
 * Asks in a modal dialog for a From and a To number and digits to append, and answers whether the
 * range was accepted. RunEnterCodeRange calls prepare for the masks and the stored range, then
 * waits in exec until the dialog closes. The two button handlers report through blnRangeConfirmed,
 * and the entered values stay in the fields for the caller to read afterwards.
 */
#include "coding/frmEnterCodeRange.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "coding/ArticleNumbers.h"
#include "coding/SparePartCodingStore.h"
#include "platform/db/Database.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdBox.h"
#include "tables/Tables.h"

#include <QGroupBox>
#include <QHBoxLayout>

namespace quorvel {

namespace {
constexpr int kRangeLength = 17;
}

frmEnterCodeRange::frmEnterCodeRange(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEnterCodeRange"));
    setWindowTitle(QStringLiteral("Enter Code Range"));

    fraRange = ui::frame(this, "fraRange", QStringLiteral("Range"));
    txtFrom = ui::named<ui::MaskEdBox>(fraRange, "txtFrom");
    txtTo = ui::named<ui::MaskEdBox>(fraRange, "txtTo");
    txtAddition = ui::textBox(fraRange, "txtAddition", 1);
    for (ui::MaskEdBox* box : {txtFrom, txtTo})
        box->setMaxLength(kRangeLength);
    ui::FormGrid form(fraRange);
    form.add(0, 0, ui::label(fraRange, "lblFrom", QStringLiteral("From"), txtFrom), txtFrom);
    form.add(1, 0, ui::label(fraRange, "lblTo", QStringLiteral("To"), txtTo), txtTo);
    form.add(2, 0, ui::label(fraRange, "lblAddition", QStringLiteral("Append with:"), txtAddition), txtAddition);

    cmdSave = ui::button(this, "cmdSave", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("&Cancel"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fraRange, 1);
    layout->addLayout(ui::buttonColumn({cmdSave, cmdCancel}));
    // Neither Enter nor Escape presses a button.
    new ui::ButtonRoles(this);

    // Digits and control characters only.
    for (ui::TextBox* box : {static_cast<ui::TextBox*>(txtFrom), static_cast<ui::TextBox*>(txtTo), txtAddition}) {
        // A key is refused by setting its code to 0 through the reference: '5' (53) passes, 'A'
        // (65) does not. Codes below 20 pass, which keeps Backspace (8) working.
        connect(box, &ui::TextBox::KeyPress, this, [](int& keyAscii) {
            if (keyAscii >= 20 && (keyAscii < '0' || keyAscii > '9'))
                keyAscii = 0;
        });
    }
    connect(cmdSave, &QPushButton::clicked, this, &frmEnterCodeRange::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEnterCodeRange::cmdCancel_Click);
}

void frmEnterCodeRange::prepare()
{
    // Cleared before anything can fail, so an earlier OK cannot count for this run, nor can
    // closing the dialog without a button.
    blnRangeConfirmed = false;
    db::Database& db = *cdata().dbCurrent;
    // A missing and an empty stored mask are treated alike: both boxes keep the mask they have.
    if (const QString stored = StoredArticleMask(db).value_or(QString()); !stored.isEmpty()) {
        const QString mask = CodeRangeMask(stored);
        if (!mask.isEmpty()) {
            for (ui::MaskEdBox* box : {txtFrom, txtTo})
                box->setMask(mask);
        }
    }
    // Comes after the masks, so the stored numbers go into boxes already set up for them. Without
    // a stored range the fields are left as they are.
    if (const auto range = ReadCodeRange(db, cdata().strProjectCode)) {
        txtFrom->setText(NullToString(range->from));
        txtTo->setText(NullToString(range->to));
        txtAddition->setText(NullToString(range->addition));
    }
}

bool frmEnterCodeRange::RunEnterCodeRange(int)
{
    // If the preparation fails, the dialog is not shown and the caller gets the same answer as for
    // Cancel.
    if (!ReportErrors([&] { prepare(); }))
        return false;
    exec();
    return blnRangeConfirmed;
}

QString frmEnterCodeRange::fromValue() const
{
    return txtFrom->ClipText();
}

QString frmEnterCodeRange::toValue() const
{
    return txtTo->ClipText();
}

void frmEnterCodeRange::cmdSave_Click()
{
    QString message;
    // An empty message means the range is valid. Both a failed check and a message leave the
    // dialog open for correction; the digits to append are not part of this check.
    if (!ReportErrors([&] { message = CodeRangeMessage(fromValue(), toValue()); }))
        return;
    if (!message.isEmpty()) {
        ui::MsgBox(message, ui::vbInformation);
        return;
    }
    // Must be set before exec returns, because RunEnterCodeRange answers with this flag and
    // ignores the result of exec.
    blnRangeConfirmed = true;
    accept();
}

void frmEnterCodeRange::cmdCancel_Click()
{
    blnRangeConfirmed = false;
    reject();
}

} // namespace quorvel
