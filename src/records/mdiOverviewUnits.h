#pragma once

#include <QDialog>

class QPushButton;

namespace quorvel::ui {
class FlexGrid;
class GridEditor;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

class OverviewWindow;

// Adds one unit of a sub-equipment under every parent unit, or removes one under every parent unit.
// The opener sets the overview's blnAddDelete (True adds), nEquipmentID and nAantalSerials, the caption,
// and shows it modally with the equipment selected in the overview's tree.
class mdiOverviewUnits : public QDialog {
    Q_OBJECT
public:
    explicit mdiOverviewUnits(QWidget* parent = nullptr);

    qint32 nEquipmentID = 0;
    qint16 nAantalSerials = 0;

    ui::FlexGrid* grdSerialGrid = nullptr;
    ui::TextBox* txtEquipSerNumbers = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void grdSerialGrid_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void UnitAdd();
    void UnitDelete();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool addMode() const;
    // Makes cell (row, col) current and opens the editor on it, as a click does.
    void editCell(int row, int col);

    ui::GridEditor* m_editor = nullptr;
    qint16 nEditRow = 0;
    qint16 nEditCol = 0;
    bool m_loaded = false;
};

} // namespace quorvel
