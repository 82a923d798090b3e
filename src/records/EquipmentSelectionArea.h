#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;

namespace quorvel {

namespace ui {
class ComboBox;
} // namespace ui

// The equipment window's selection area, never shown: the mode (OptSpir, optEquipment), the SPIR and the
// parent equipment, with the SPIR's supplier reference and revision and the parent's order reference. All
// of it follows the tree key the window opens for.
class EquipmentSelectionArea : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentSelectionArea(QWidget* parent);

    QRadioButton* OptSpir = nullptr;
    QRadioButton* optEquipment = nullptr;
    ui::ComboBox* cmbSpirDesc = nullptr;
    ui::ComboBox* cmbEqTag = nullptr;
    QLabel* lblSpirSuppRef = nullptr;
    QLabel* lblSpirRevision = nullptr;
    QLabel* lblEqOrderref = nullptr;

    // Fills both lists from the open database and sets mode, SPIR and parent to the key ("S" + SPIRID or
    // "E" + SPIREQUIPID).
    void fill(const QString& parentpart);

    void OptSpir_Click();
    void optEquipment_Click();
    void cmbSpirDesc_Click();
    void cmbEqTag_Click();

private:
    void ShowSpirInfo();
    void FillEquipFromModel();

    // Set by the parent list's first Click: from then on a SPIR-list Click shows the SPIR's information.
    bool m_spirInfo = false;
};

} // namespace quorvel
