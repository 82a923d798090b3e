/*
 * Asks which order of day, month and year an import has to use and hands the answer over through
 * SetDateFormat, not through the dialog's result alone. Loading clears the format and only OK sets
 * one, so an empty format afterwards means that nothing was chosen. The mouse pointer is saved and
 * reset on loading and put back in done.
 */
#include "app/frmInvalidDateFormat.h"

#include "app/DateHelpers.h"
#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

frmInvalidDateFormat::frmInvalidDateFormat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInvalidDateFormat"));
    setWindowTitle(QStringLiteral("Invalid Dateformat"));
    setModal(true);

    fraInvalidDate = ui::frame(this, "fraInvalidDate", QStringLiteral("Invalid Dateformat"));
    lblExplanation = ui::label(fraInvalidDate, "lblExplanation",
                               QStringLiteral("Quorvel encountered an invalid dateformat in the file that "
                                              "was being imported. Please select the dateformat Quorvel "
                                              "must use for conversion."));
    lblExplanation->setWordWrap(true);
    fraChoices = ui::frame(fraInvalidDate, "fraChoices", QStringLiteral("Choices"));
    opt1 = ui::named<QRadioButton>(fraChoices, "opt1", QStringLiteral(" &DD/MM/YYYY, D/M/YY or alike"));
    Option2 = ui::named<QRadioButton>(fraChoices, "Option2", QStringLiteral("&MM/DD/YYYY, MM/DD/YY or alike"));
    Option3 = ui::named<QRadioButton>(fraChoices, "Option3", QStringLiteral("&YYYY/MM/DD, YY/MM/DD or alike"));
    // The ampersand makes the slash the shortcut key here, since D, M and Y already belong to the
    // options above.
    opt4 = ui::named<QRadioButton>(fraChoices, "opt4", QStringLiteral("YYYY&/DD/MM, YY/DD/MM or alike"));
    cmdOK = ui::button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = ui::button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* choices = new QVBoxLayout(fraChoices);
    // The options share one parent, which makes them exclusive: checking one clears the others.
    for (QRadioButton* option : {opt1, Option2, Option3, opt4})
        choices->addWidget(option);
    auto* frame = new QVBoxLayout(fraInvalidDate);
    frame->addWidget(lblExplanation);
    frame->addWidget(fraChoices);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraInvalidDate);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Neither Enter nor Escape answers the dialog: only its buttons do.
    new ui::ButtonRoles(this);
    // Runs at construction, not when the dialog is shown, so the stored format is lost and the
    // pointer changed as soon as the object exists.
    Form_Load();
}

void frmInvalidDateFormat::Form_Load()
{
    // Clearing the format first means that leaving by the close box, which does not pass through
    // cmdCancel_Click, also counts as no choice.
    SetDateFormat(QString());
    opt1->setChecked(true);
    // The pointer has to be read before the next line resets it; an import may be showing an
    // hourglass that must return afterwards.
    m_pointer = ui::mousePointer();
    ui::setMousePointer(ui::MousePointer::Default);
}

void frmInvalidDateFormat::cmdOK_Click()
{
    // One option is checked from the start, so the last branch stands for opt4. The patterns are
    // stored with hyphens although the captions show slashes: the second option gives MM-DD-YYYY.
    if (opt1->isChecked())
        SetDateFormat(QStringLiteral("DD-MM-YYYY"));
    else if (Option2->isChecked())
        SetDateFormat(QStringLiteral("MM-DD-YYYY"));
    else if (Option3->isChecked())
        SetDateFormat(QStringLiteral("YYYY-MM-DD"));
    else
        SetDateFormat(QStringLiteral("YYYY-DD-MM"));
    // The format is set before this call, because accepting ends the dialog and lets the caller go
    // on.
    accept();
}

void frmInvalidDateFormat::cmdCancel_Click()
{
    SetDateFormat(QString());
    reject();
}

void frmInvalidDateFormat::Form_QueryUnload()
{
    ui::setMousePointer(m_pointer);
}

// Every way out (OK, Cancel, Escape, the close box) passes here once.
void frmInvalidDateFormat::done(int result)
{
    // The flag keeps a repeated call from putting the old pointer back over one that was set after
    // the dialog ended.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_QueryUnload();
    }
    QDialog::done(result);
}

} // namespace quorvel
