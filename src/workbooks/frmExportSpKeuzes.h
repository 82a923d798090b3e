#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class FlexGrid;
}

// "Export Spare Part Information": the saved column sets, their Add, Edit and Delete, and OK, which
// exports the SPIR selected in the overview with the chosen set. A modeless window beside the main
// window that stays open after an export.
class frmExportSpKeuzes : public QWidget {
    Q_OBJECT
public:
    explicit frmExportSpKeuzes(QWidget* parent = nullptr);

    QGroupBox* fraSets = nullptr;
    ui::FlexGrid* grdSets = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The chosen set's SET_ID, -1 for none.
    qint32 chosenSet() const { return m_chosen; }

    void Form_Load();
    void FillSetsGrid();
    void grdSets_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

private:
    void buildSetsFrame();
    void editSet(qint32 id);
    qint32 currentSetId() const;

    qint32 m_chosen = -1;
};

// Data > Export Spare Parts Information: shows the window, or brings it to the front when it is open.
void mnuDataExportSparePartInformation_Click();

} // namespace quorvel
