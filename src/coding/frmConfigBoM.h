#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
}

namespace quorvel {

// "Configuration BoM Title Table": which equipment field each of the description window's four title
// buttons appends.
class frmConfigBoM : public QWidget {
    Q_OBJECT
public:
    explicit frmConfigBoM(QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblTitle;
    ui::ComboBox* cmbbutton1;
    ui::ComboBox* cmbbutton2;
    ui::ComboBox* cmbbutton3;
    ui::ComboBox* cmbbutton4;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace quorvel
