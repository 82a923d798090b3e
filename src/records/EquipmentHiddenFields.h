#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// The equipment window's fields that are never shown: the object type (it stays empty and is saved so),
// the order reference and the frame "Advisor" with the plant unit code, operator equipment number,
// classification and penalty cost in the default currency.
class EquipmentHiddenFields : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentHiddenFields(QWidget* parent);

    QLabel* lblObjType = nullptr;
    QLabel* lblObjectType = nullptr;
    ui::TextBox* txtObjectType = nullptr;
    QPushButton* cmdObjectType = nullptr;
    QLabel* Label32 = nullptr;
    ui::TextBox* txtEquipOrderRef = nullptr;
    QGroupBox* frmAdvisor = nullptr;
    ui::TextBox* txtUnitNo = nullptr;
    ui::TextBox* txtEquipNo = nullptr;
    ui::ComboBox* cmbClassif = nullptr;
    ui::TextBox* txtPenaltyCosts = nullptr;
    QLabel* lblPenCosts = nullptr;

    // The object-type pick for the type box.
    void cmdObjectType_Click();
    // Empties every field; the penalty cost starts again at "0".
    void clear();
};

} // namespace quorvel
