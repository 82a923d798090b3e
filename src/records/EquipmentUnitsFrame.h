#pragma once

#include "records/EquipmentStore.h"

#include <QGroupBox>

class QPushButton;

namespace quorvel {

namespace ui {
class FlexGrid;
class GridEditor;
class TextBox;
} // namespace ui

// The equipment window's second step, the frame fraSerialGrid: a grid row per unit with its serial and tag
// number (and for sub-equipment the parent unit's tag), edited in place or through the unit number dialog,
// and the step's OK and Cancel, which the window wires.
class EquipmentUnitsFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit EquipmentUnitsFrame(QWidget* parent);

    ui::FlexGrid* grdSerialGrid = nullptr;
    ui::TextBox* txtGridEntry = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdGoBack = nullptr;

    // The header and column widths of main equipment or, with the parent's tag column, of sub-equipment;
    // no unit rows.
    void layoutColumns(bool subEquipment);
    // A row per unit. The cells typed before stay when the number of rows is the same; otherwise the rows
    // start from the defaults given (an empty default leaves its column empty). Sub-equipment rows show
    // their parent unit's tag on grey.
    void layoutRows(const QList<UnitRow>& rows, bool subEquipment, bool serialDefault, bool tagDefault);
    // The rows as they stand, for the save.
    QList<UnitRow> units() const;
    // Puts the current cell on the first unit, when there is one and none is current, and takes the focus.
    void enter();

    void grdSerialGrid_Click();
    void grdSerialGrid_KeyDown(int& keyCode, int shift);

private:
    ui::GridEditor* m_editor = nullptr;
};

} // namespace quorvel
