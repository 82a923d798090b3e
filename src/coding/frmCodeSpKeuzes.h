#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quorvel {

// "Set Details Code Spares Screen": which optional columns the spare-part coding grid shows. One check
// box per switch of SetGridfrmCodeSpParts, named "chk" + the field's name; the three always-shown
// columns have greyed boxes of their own.
class frmCodeSpKeuzes : public QWidget {
    Q_OBJECT
public:
    explicit frmCodeSpKeuzes(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSelect_Click();
    void cmdDeselect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdSelect;
    QPushButton* cmdDeselect;

private:
    // The switch boxes: the window's check boxes whose name begins with "chk".
    QList<QCheckBox*> switchBoxes() const;
};

} // namespace quorvel
