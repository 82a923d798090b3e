/*
 * Asks whether spare parts being deleted from a SPIR stay in the parts list, and hands the answer
 * back as a number. AskHowToRemoveSpareParts builds the dialog for one question, fits its captions
 * and runs it through exec, which clears nKeuze before showing the window. The button handlers
 * write nKeuze before they close the dialog, so the answer is settled by the time exec returns.
 */
#include "spareparts/frmRemoveSparePartQuestion.h"

#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Twips.h"
#include "spareparts/SpareParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {

frmRemoveSparePartQuestion::frmRemoveSparePartQuestion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemoveSparePartQuestion"));
    setWindowTitle(QStringLiteral("How to remove spare part(s)?"));

    optRemoveNotFromDB =
        new QRadioButton(QStringLiteral("Delete spare part(s) from SPIR only, but keep in Parts List."), this);
    optRemoveNotFromDB->setObjectName(QStringLiteral("optRemoveNotFromDB"));
    optRemoveAlsoFromDB =
        new QRadioButton(QStringLiteral("Delete spare part(s) from SPIR and delete from Parts List."), this);
    optRemoveAlsoFromDB->setObjectName(QStringLiteral("optRemoveAlsoFromDB"));
    // Keeping the parts is the choice that loses nothing.
    optRemoveNotFromDB->setChecked(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdAnnuleren = new QPushButton(QStringLiteral("Cancel"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optRemoveNotFromDB);
    layout->addWidget(optRemoveAlsoFromDB);
    layout->addSpacing(ui::twipsToPixels(120));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmRemoveSparePartQuestion::cmdOK_Click);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &frmRemoveSparePartQuestion::cmdAnnuleren_Click);
    // Neither Enter nor Escape answers the question: only its buttons do.
    new ui::ButtonRoles(this);
}

int frmRemoveSparePartQuestion::exec()
{
    nKeuze = 0;
    return QDialog::exec();
}

void frmRemoveSparePartQuestion::cmdOK_Click()
{
    // Radio buttons under one parent exclude each other, and the constructor checks the first, so
    // OK finds one of the two checked and yields 1 or 2, not 0.
    if (optRemoveNotFromDB->isChecked())
        nKeuze = 1;
    else if (optRemoveAlsoFromDB->isChecked())
        nKeuze = 2;
    accept();
}

void frmRemoveSparePartQuestion::cmdAnnuleren_Click()
{
    nKeuze = 0;
    reject();
}

// An empty caption keeps the constructor's wording for that option. The return value is nKeuze,
// not the result of exec, because accept alone would not tell 1 from 2.
short AskHowToRemoveSpareParts(QWidget* parent, const QString& keepCaption, const QString& deleteCaption)
{
    frmRemoveSparePartQuestion question(parent);
    if (!keepCaption.isEmpty())
        question.optRemoveNotFromDB->setText(keepCaption);
    if (!deleteCaption.isEmpty())
        question.optRemoveAlsoFromDB->setText(deleteCaption);
    question.exec();
    return question.nKeuze;
}

} // namespace quorvel
