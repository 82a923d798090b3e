#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel::ui {
class TextBox;
}

namespace quorvel {

// "Progress Control Tracking Report": a small modeless window that lists the SPIRs of the current
// project with the first line of their progress control on a sheet, filtered by check date and user
// group. It closes itself once the sheet is shown.
class frmSPIRTracking : public QWidget {
    Q_OBJECT
public:
    explicit frmSPIRTracking(QWidget* parent = nullptr);

    // Shows the window, loading it afresh when it is not open.
    static void open();

    QCheckBox* chkNoFilter = nullptr;
    QGroupBox* frmPeriod = nullptr;
    QRadioButton* optBetween = nullptr;
    QLabel* Label1 = nullptr;
    ui::TextBox* txtBetween = nullptr;
    QLabel* Label2 = nullptr;
    ui::TextBox* txtAnd = nullptr;
    QRadioButton* optBefore = nullptr;
    QLabel* Label3 = nullptr;
    ui::TextBox* txtBefore = nullptr;
    QGroupBox* frmIndicators = nullptr;
    QCheckBox* chkIndicatorA = nullptr;
    QCheckBox* chkIndicatorB = nullptr;
    QCheckBox* chkIndicatorC = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void chkNoFilter_Click();
    void optBetween_Click();
    void optBefore_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void buildPeriod();
    void buildIndicators();
    void connectHandlers();
    // Rewrites a date box's date in the user's short form; refuses a text that is no date.
    void dateBox_LostFocus(ui::TextBox* box);
};

} // namespace quorvel
