#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace db {
class Database;
}
namespace ui {
class FlexGrid;
}

// The units the version-8 patch linked or copied (ReadUnitsUpdated), one row each, with an export to
// a text file. Shown modally by the patch once its step is committed.
class frmUnitsUpdated : public QDialog {
    Q_OBJECT
public:
    explicit frmUnitsUpdated(const QList<QStringList>& units, QWidget* parent = nullptr);

    QGroupBox* fraSerialGrid = nullptr;
    ui::FlexGrid* grdSerialGrid = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExport = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdExport_Click();

private:
    void sizeToGrid();

    QList<QStringList> m_units;
};

// The units the patch's work table Temp_Units_Updated lists, with their project, SPIR and equipment:
// six texts each, in the list's order.
QList<QStringList> ReadUnitsUpdated(db::Database& database);

// Writes the list to path: a heading line, an empty line and one line per unit, the values joined
// by " ; ".
void ExportUnitsUpdated(const QList<QStringList>& units, const QString& path);

} // namespace quorvel
