#pragma once

#include "records/EquipmentStore.h"

#include <QWidget>
#include <optional>

class QStackedWidget;

namespace quorvel {

namespace ui {
class ButtonRoles;
} // namespace ui

class EquipmentFirstStep;
class EquipmentHiddenFields;
class EquipmentSelectionArea;
class EquipmentUnitsFrame;

// The MDI child in which the supplier adds equipment with its units under a SPIR or an equipment: the
// first step takes the equipment's fields, the second the serial and tag number of every unit.
// After each save the window empties itself for the next equipment under the same parent.
class mdiEquipment : public QWidget {
    Q_OBJECT
public:
    explicit mdiEquipment(QWidget* parent = nullptr);

    // The tree key the equipment goes under; set before the load and never changed by the window.
    QString parentpart;

    // Reads the lists and sets the window up for parentpart.
    void Form_Load();
    // Checks the four required fields and reports the failing ones.
    bool CheckFields();

    EquipmentFirstStep* firstStep = nullptr;
    EquipmentUnitsFrame* fraSerialGrid = nullptr;
    // Hidden: the SPIR, the parent equipment and the mode follow parentpart.
    EquipmentSelectionArea* selectionArea = nullptr;
    // Never shown: the object type (it stays empty), the order reference and the advisor's fields.
    EquipmentHiddenFields* hiddenFields = nullptr;

    void cmdOkfirst_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void cmdGoBack_Click();

private:
    bool subEquipment() const;
    // Lays out one row per unit for the second step; false after an error message.
    bool layoutGridRows();
    bool SaveEquipment();
    void updateTreeAfterSave(qint32 spirId, qint32 equipId);
    void ResetEquipmentForm();
    void showGridStep(bool show);

    std::optional<EquipmentPlace> m_place;
    QStackedWidget* m_steps = nullptr;
    ui::ButtonRoles* m_roles = nullptr;
};

} // namespace quorvel
