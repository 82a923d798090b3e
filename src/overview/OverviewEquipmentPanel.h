#pragma once

#include "overview/OverviewPanel.h"
#include "overview/OverviewStore.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class MultiLineTextBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The equipment panel with its unit grid: a row per unit (serial number, tag number, functional location
// and, for sub-equipment, the parent unit's tag), edited in place, and the advisor's fields below.
class OverviewEquipmentPanel : public OverviewPanel {
    Q_OBJECT
public:
    OverviewEquipmentPanel(OverviewPanelHost& host, QWidget* parent);

    // Shows the equipment and its units; a main equipment's stored number of units follows its rows.
    void showRecord(qint32 equipId);
    EquipmentPanelInput input() const;
    void clear() override;

    // Unit grid (OverviewUnitGrid.cpp).
    void grdEquipSerNumbers_Click();
    void grdEquipSerNumbers_DblClick();
    void grdEquipSerNumbers_MouseDown(int button);
    void txtEquipSerNumbers_GotFocus();
    void txtEquipSerNumbers_KeyPress(int& keyAscii);
    void txtEquipSerNumbers_LostFocus();
    void cmdAddSerial_Click();
    void cmdConfirmSerial_Click();
    void cmdCancelSerial_Click();
    void cmdDeleteSerial_Click();
    // The "+" and "--" unit buttons (OverviewUnits.cpp).
    void cmdUnitAdd_Click();
    void cmdUnitDelete_Click();
    // Takes the snapshot of the unit rows, once per edit cycle.
    void SaveEquipGrid();
    // Writes the snapshot back: the unit edits of the cycle are dropped.
    void DoNotSaveGrdEquipSerNr();
    // The unit number dialog for the grid's current row.
    void openUnitNumberDialog();
    // The unit buttons at rest: Add and Delete enabled, Confirm and Cancel hidden.
    void setUnitButtonsAtRest();
    // Hides the unit grid's editor without writing its text anywhere.
    void closeUnitEditor();
    // The panel's changes are kept (saved) or dropped: the next edit takes a new snapshot; dropping
    // writes the snapshot back first.
    void keepUnitEdits() { blnGrdEqpSerNr = false; }
    void dropUnitEdits();

    QString cWaardeOud;
    QString cWaardeNieuw;
    bool blnInvoerOK = false;
    bool blnGrdEqpSerNr = false;

    ui::TextBox* txtEquipModel = nullptr;
    ui::MultiLineTextBox* txtEquipType = nullptr;
    ui::ComboBox* cmbEquipManuf = nullptr;
    QPushButton* cmdEquipManufInfo = nullptr; // "..." beside the manufacturer
    ui::TextBox* txtDocumentName = nullptr;
    QLabel* Label15 = nullptr; // "Ot&her documents submitted:"
    ui::TextBox* txtObjectType = nullptr;
    QLabel* LabelObjectType = nullptr;
    QLabel* lblObjectType = nullptr;
    QPushButton* cmdObjectType = nullptr;
    ui::TextBox* txtEquipOrderRef = nullptr;
    QCheckBox* chkBulkItem = nullptr;
    QLabel* LabelNrOfUnits = nullptr;
    ui::TextBox* txtEquipNumber = nullptr;
    QPushButton* cmdUnitAdd = nullptr;
    QPushButton* cmdUnitDelete = nullptr;
    QLabel* lblTotSubUnits = nullptr;
    ui::TextBox* txtTotSubUnits = nullptr;
    QLabel* Label30 = nullptr; // "Serial &no."
    ui::FlexGrid* grdEquipSerNumbers = nullptr;
    ui::TextBox* txtEquipSerNumbers = nullptr; // the unit grid's in-place editor
    QPushButton* cmdAddSerial = nullptr;
    QPushButton* cmdDeleteSerial = nullptr;
    QPushButton* cmdConfirmSerial = nullptr;
    QPushButton* cmdCancelSerial = nullptr;
    // The advisor's fields.
    QGroupBox* fraEqAdvisor = nullptr;
    ui::TextBox* txtUnitNr = nullptr;
    ui::TextBox* txtEquipEquipmentNo = nullptr;
    ui::TextBox* txtEquipPenaltyCosts = nullptr;
    ui::ComboBox* cmbEquipClassif = nullptr;

protected:
    bool collectFaults(qint32 equipId, QString& faults) override;

private:
    void buildFields();
    void buildUnitControls();
    void layOut();
    void buildUnitGrid();
    void buildAdvisor();
    void connectEvents();
    void connectUnitGrid();
    // Fills the grid with the equipment's units; returns their number.
    int showUnits(qint32 equipId, bool main);
    bool unitRowPending() const;
    // The cell under the editor takes the editor's text as the user changes it.
    void copyEditorToCell();
    // The width of the cell editor over a column, in twips.
    int editorWidth(int col) const;
    UnitGridRow unitRow(int row) const;
    QList<UnitGridRow> unitGridRows() const;

    QString strSerAddKey;
    QList<UnitGridRow> arrSerSnapshot;
    int nSerEditRow = 0;
    int nSerEditCol = 0;
    // The node and the unit id of the row the editor was opened on.
    QString m_serEditKey;
    QString m_serEditId;
};

} // namespace quorvel
