#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFrame;
class QPushButton;

namespace quorvel::ui {
class FlexGrid;
class GridEditor;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The correction list of duplicated tag numbers: every unit of the overview's unit grid with its serial
// and tag number, editable in place. OK writes all units back to the database and to the grid; Bulk Item
// accepts the duplicates and ticks the overview's bulk box.
class frmDblTag : public QDialog {
    Q_OBJECT
public:
    // Lists the rows of source, the overview's unit grid (columns 0 to 3).
    explicit frmDblTag(ui::FlexGrid& source, QWidget* parent = nullptr);

    // Marks the tag cells whose trimmed text is one of the duplicated tags.
    void markDuplicates(const QStringList& duplicates);

    bool blnOK = false;

    QFrame* fraSerialGrid = nullptr;
    ui::FlexGrid* grdSerialGrid = nullptr;
    ui::TextBox* txtGridEntry = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdGoBack = nullptr;
    QCheckBox* chkBulk = nullptr;

    void grdSerialGrid_Click();
    void cmdOk_Click();
    void cmdGoBack_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    void writeBack();

    ui::FlexGrid& m_source;
    ui::GridEditor* m_editor = nullptr;
};

} // namespace quorvel
