#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace quorvel {

// "How to remove spare part(s)?": whether deleted spare parts stay in the parts list. The caller sets
// the two options' captions, runs the dialog and reads nKeuze: 0 Cancel, 1 keep the parts in the
// parts list, 2 delete them from it too.
class frmRemoveSparePartQuestion : public QDialog {
    Q_OBJECT
public:
    explicit frmRemoveSparePartQuestion(QWidget* parent = nullptr);

    short nKeuze = 0;

    QRadioButton* optRemoveNotFromDB = nullptr;
    QRadioButton* optRemoveAlsoFromDB = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

    void cmdOK_Click();
    void cmdAnnuleren_Click();

    // Shows the dialog modally. Closing it without either button (its close box, Esc) counts as
    // Cancel: an answer of an earlier showing is never reused.
    int exec() override;
};

} // namespace quorvel
