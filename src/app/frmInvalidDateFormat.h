#pragma once

#include "platform/ui/WaitCursor.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel {

// Asks for the order of day, month and year when a date of an imported file cannot be recognised. The
// chosen order is stored with SetDateFormat; Cancel or closing the window leaves it empty.
class frmInvalidDateFormat : public QDialog {
    Q_OBJECT
public:
    explicit frmInvalidDateFormat(QWidget* parent = nullptr);

    QGroupBox* fraInvalidDate = nullptr; // its title shows the offending date text
    QLabel* lblExplanation = nullptr;
    QGroupBox* fraChoices = nullptr;
    QRadioButton* opt1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* opt4 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void done(int result) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_QueryUnload();

    ui::MousePointer m_pointer = ui::MousePointer::Default;
    bool m_unloaded = false;
};

} // namespace quorvel
