#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel {

// The answer of the last overwrite question: "Yes", "No", "YesToAll", or empty when the dialog
// was closed without a button.
extern QString gstrQuestionAnswer;

// The three-way question the workbook imports ask before they overwrite a stored value.
// Set strVraag, show the dialog modally (exec) and read gstrQuestionAnswer afterwards.
class frmQuestionYesNoYestoAll : public QDialog {
    Q_OBJECT
public:
    explicit frmQuestionYesNoYestoAll(QWidget* parent = nullptr);

    QString strVraag;

    QLabel* lblVraag = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QPushButton* btnYestoAll = nullptr;

    void btnYes_Click();
    void btnNo_Click();
    void btnYestoAll_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void showQuestion();
    void answer(const QString& text);
};

} // namespace quorvel
