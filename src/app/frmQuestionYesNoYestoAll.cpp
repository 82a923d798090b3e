/*
 * Asks a question with three buttons and leaves the answer as a text in a global string. Each
 * showing runs from showEvent through Form_Activate, which reads strVraag again and clears the
 * former answer. A button's handler passes its text to answer, which stores it and ends the
 * dialog. The caller therefore sets strVraag before showing the dialog and reads the answer before
 * the next showing.
 */
#include "app/frmQuestionYesNoYestoAll.h"

#include "platform/ui/ButtonRoles.h"
#include "platform/ui/Controls.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

// It lives outside the dialog, so the answer can still be read after the dialog object is gone.
QString gstrQuestionAnswer;

frmQuestionYesNoYestoAll::frmQuestionYesNoYestoAll(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuestionYesNoYestoAll"));
    setWindowTitle(QStringLiteral("Overwrite current value?"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblVraag = new QLabel(QStringLiteral("Vraag hierzo...."), this);
    lblVraag->setObjectName(QStringLiteral("lblVraag"));
    lblVraag->setWordWrap(true);
    lblVraag->setTextFormat(Qt::PlainText);
    lblVraag->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // In a fixed-width font every character is as wide as the M, so 60 characters fit on a line
    // before it wraps.
    lblVraag->setMinimumWidth(lblVraag->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 60);
    layout->addWidget(lblVraag, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption) {
        QPushButton* b = ui::button(this, name, QString::fromLatin1(caption));
        // Push buttons in a QDialog are auto-default by nature, and Enter would then press one of
        // them. Both settings are cleared, so a stray Enter does not answer the question.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnYes = button("btnYes", "Yes");
    btnNo = button("btnNo", "No");
    btnYestoAll = button("btnYestoAll", "Yes to All");
    layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, &frmQuestionYesNoYestoAll::btnYes_Click);
    connect(btnNo, &QPushButton::clicked, this, &frmQuestionYesNoYestoAll::btnNo_Click);
    connect(btnYestoAll, &QPushButton::clicked, this, &frmQuestionYesNoYestoAll::btnYestoAll_Click);
    // None of the buttons is the default or the cancel button: Esc does not close the question.
    new ui::ButtonRoles(this);

    Form_Load();
}

void frmQuestionYesNoYestoAll::Form_Load()
{
    showQuestion();
    gstrQuestionAnswer.clear();
}

void frmQuestionYesNoYestoAll::Form_Activate()
{
    // The question is read again on every showing, and each showing starts without an answer.
    showQuestion();
    // Closing the window without a button leaves this empty value, so an earlier "YesToAll" cannot
    // pass for the new answer.
    gstrQuestionAnswer.clear();
}

void frmQuestionYesNoYestoAll::showQuestion()
{
    // The questions break their lines with a carriage return alone and align their values with blanks.
    QString text = strVraag;
    // The pair goes first: replacing the single carriage returns first would turn "a\r\nb" into
    // two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblVraag->setText(text);
    adjustSize();
}

void frmQuestionYesNoYestoAll::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmQuestionYesNoYestoAll::answer(const QString& text)
{
    // The answer is stored before accept ends a modal exec, so it is there when the caller goes
    // on.
    gstrQuestionAnswer = text;
    accept();
}

void frmQuestionYesNoYestoAll::btnYes_Click()
{
    answer(QStringLiteral("Yes"));
}
void frmQuestionYesNoYestoAll::btnNo_Click()
{
    answer(QStringLiteral("No"));
}
void frmQuestionYesNoYestoAll::btnYestoAll_Click()
{
    answer(QStringLiteral("YesToAll"));
}

} // namespace quorvel
