#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class MultiLineTextBox;
class TextBox;
} // namespace ui

// The equipment window's first step: the equipment's fields, the frame "Default values" with the serial
// and tag number every unit row starts with, and the step's OK and Cancel, which the window wires.
class EquipmentFirstStep : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentFirstStep(QWidget* parent);

    ui::ComboBox* cmbEquipManuf = nullptr;
    ui::TextBox* txtEquipModel = nullptr;
    ui::MultiLineTextBox* txtEquipType = nullptr;
    QLabel* lblNoOfUnits = nullptr;
    ui::TextBox* txtNumOfUnits = nullptr;
    QCheckBox* chkBulk = nullptr;
    ui::TextBox* txtEquipSerial = nullptr;
    ui::TextBox* txtEquipTag = nullptr;
    ui::TextBox* txtDocumentName = nullptr;
    QPushButton* cmdOkfirst = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Ticked, the default serial and tag become "-" and lose the required colour; unticked, they take it again.
    void chkBulk_Click();
    // Empties the fields and unticks bulk; the manufacturer stays.
    void clear();

private:
    QGroupBox* buildDefaults();
};

// The key filter of the window's number boxes: digits and the control codes below 20 (Backspace, Enter,
// Ctrl+C) pass; every other key is dropped.
void DigitsOnly(int& keyAscii);

} // namespace quorvel
