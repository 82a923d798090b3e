#pragma once

#include "records/EquipmentStore.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace quorvel {

namespace ui {
class ComboBox;
class FlexGrid;
class ButtonRoles;
class GridEditor;
class MultiLineTextBox;
class TextBox;
} // namespace ui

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

    // First step.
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

    // Second step.
    QGroupBox* fraSerialGrid = nullptr;
    ui::FlexGrid* grdSerialGrid = nullptr;
    ui::TextBox* txtGridEntry = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdGoBack = nullptr;

    // The selection area, hidden: the SPIR, the parent equipment and the mode follow parentpart.
    QRadioButton* OptSpir = nullptr;
    QRadioButton* optEquipment = nullptr;
    ui::ComboBox* cmbSpirDesc = nullptr;
    ui::ComboBox* cmbEqTag = nullptr;
    QLabel* lblSpirSuppRef = nullptr;
    QLabel* lblSpirRevision = nullptr;
    QLabel* lblEqOrderref = nullptr;

    // Never shown: the object type (it stays empty), the order reference and the advisor's fields.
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

    void OptSpir_Click();
    void optEquipment_Click();
    void cmbSpirDesc_Click();
    void cmbEqTag_Click();
    void cmdObjectType_Click();
    void cmdOkfirst_Click();
    void cmdCancel_Click();
    void chkBulk_Click();
    void cmdOK_Click();
    void cmdGoBack_Click();
    void grdSerialGrid_Click();
    void grdSerialGrid_KeyDown(int& keyCode, int shift);

private:
    void buildGridStep();
    void buildHiddenControls();
    // Fills the selection area's lists and sets them to parentpart.
    void fillSelection();
    void ShowSpirInfo();
    void FillEquipFromModel();
    bool subEquipment() const;
    void layoutGridColumns();
    // Lays out one row per unit for the second step; false after an error message.
    bool layoutGridRows();
    bool SaveEquipment();
    void updateTreeAfterSave(qint32 spirId, qint32 equipId);
    void ResetEquipmentForm();
    void showGridStep(bool show);

    std::optional<EquipmentPlace> m_place;
    // Set by the parent list's first Click: from then on a SPIR-list Click shows the SPIR's information.
    bool m_spirInfo = false;
    QStackedWidget* m_steps = nullptr;
    QWidget* m_firstStep = nullptr;
    QWidget* m_hidden = nullptr; // holds the controls that are never shown
    ui::GridEditor* m_editor = nullptr;
    ui::ButtonRoles* m_roles = nullptr;
};

} // namespace quorvel
