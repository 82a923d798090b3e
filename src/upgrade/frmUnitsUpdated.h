#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class FlexGrid;
}

// The units the version-8 patch linked or copied, one row each, with an export to a text file.
// Shown modally by the patch; the patch goes on when it is closed.
class frmUnitsUpdated : public QDialog {
    Q_OBJECT
public:
    explicit frmUnitsUpdated(QWidget* parent = nullptr);

    QGroupBox* fraSerialGrid = nullptr;
    ui::FlexGrid* grdSerialGrid = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExport = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdExport_Click();

private:
    void sizeToGrid();
};

// Writes the list to path: a heading line, an empty line and one line per unit, the values joined
// by " ; ".
void ExportUnitsUpdated(const QString& path);

} // namespace quorvel
