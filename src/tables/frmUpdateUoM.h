#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvel {

// The choice of the unit-of-measure codes to replace by their new ones.
class frmUpdateUoM : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdateUoM(QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblquestion;
    QCheckBox* chbBOX;
    QCheckBox* chbDRUM;
    QCheckBox* chbROLL;
    QCheckBox* chbTon;
    QCheckBox* chbPCEA;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Shows the one window (an open one comes forward).
void ShowUpdateUoM();

} // namespace quorvel
