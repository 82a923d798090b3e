#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class FlexGrid;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The serial and tag number of one unit of a unit grid: the equipment window's grid, whose cells it
// writes back, or the overview's unit grid, whose unit the overview stores at once. The caller sets
// row, Grid and (for a stored unit of the overview's grid) serialid, then shows it modally.
class mdiEquipNumbers : public QDialog {
    Q_OBJECT
public:
    explicit mdiEquipNumbers(QWidget* parent = nullptr);

    qint32 row = 0;
    ui::FlexGrid* Grid = nullptr;
    qint32 serialid = 0;

    QLabel* lblSerialNo = nullptr;
    QLabel* lblTagNo = nullptr;
    ui::TextBox* txtEquipSerialNo = nullptr;
    ui::TextBox* txtEQUIPTagNo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    bool isOverviewGrid() const;
    bool isEquipmentGrid() const;

    bool m_loaded = false;
};

} // namespace quorvel
