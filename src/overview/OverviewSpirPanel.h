#pragma once

#include "overview/OverviewPanel.h"
#include "overview/OverviewStore.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The client project and operating company of the shown node's SPIR, above every panel.
class OverviewProjectFrame : public OverviewPanel {
    Q_OBJECT
public:
    OverviewProjectFrame(OverviewPanelHost& host, QWidget* parent);

    void showRecord(qint32 spirId);
    ProjectFrameInput input() const;

    QLabel* Label1 = nullptr; // "Project name:"
    QLabel* Label2 = nullptr; // "Company:"
    ui::TextBox* txtProjectName = nullptr;
    ui::TextBox* txtOperatingCompany = nullptr;
    QLabel* lblProjectName = nullptr;
    QLabel* lblOperatingCompany = nullptr;

protected:
    // The project frame's fields are checked with the SPIR's.
    bool collectFaults(qint32, QString&) override { return true; }
};

// The SPIR panel, with the advisor's fields below it.
class OverviewSpirPanel : public OverviewPanel {
    Q_OBJECT
public:
    OverviewSpirPanel(OverviewPanelHost& host, QWidget* parent, OverviewProjectFrame& project);

    void showRecord(qint32 spirId);
    SpirPanelInput input() const;

    ui::TextBox* txtSupplierRef = nullptr;
    ui::ComboBox* cmbFocalPoint = nullptr;
    ui::ComboBox* cmbEquipSupp = nullptr;
    ui::TextBox* txtSpirDescription = nullptr;
    ui::TextBox* txtClientPurchaseordernumber = nullptr;
    ui::TextBox* txtPlant = nullptr;
    ui::TextBox* txtPlantNo = nullptr;
    ui::TextBox* txtRemarks = nullptr;
    QLabel* lblRevisionDate = nullptr;
    QLabel* lblLastRevision = nullptr;
    ui::TextBox* txtLastRevision = nullptr;
    QScrollBar* vscrRevision = nullptr;
    QPushButton* cmdSuppInfo = nullptr;    // "..." beside the supplier
    QPushButton* cmdSpirHistory = nullptr; // "Pro&ject info"
    QPushButton* cmdInsertLine = nullptr;
    QCheckBox* chkProgressExport = nullptr;
    QGroupBox* fraGridEntrySimulation = nullptr;
    ui::FlexGrid* grdEntrySim = nullptr;
    // The progress-control lines: five rows of status text, user group and check date, edited in
    // place by the editor laid over the clicked cell.
    QLabel* Label27 = nullptr; // "Progress Control"
    QLabel* Label31 = nullptr; // "User group"
    QLabel* Label28 = nullptr; // "Check date"
    ui::TextBox* txtGridEntrySim = nullptr;
    ui::ComboBox* cmbGridEntrySimIndicator = nullptr;
    ui::TextBox* txtGridEntrySimDate = nullptr;
    QPushButton* cmdDeleteLine = nullptr;
    QPushButton* cmdUpLine = nullptr;
    QPushButton* cmdDownLine = nullptr;
    // The cell whose editor was opened last, and whether a text editor is editing it.
    int nEditRow = 0;
    int nEditCol = 0;
    bool bEditing = false;

    void grdEntrySim_Click();
    void txtGridEntrySim_LostFocus();
    void txtGridEntrySimDate_LostFocus();
    void cmbGridEntrySimIndicator_Click();
    void cmbGridEntrySimIndicator_KeyDown(int keyCode);
    void cmdDeleteLine_Click();
    void cmdUpLine_Click();
    void cmdDownLine_Click();
    // The advisor's fields.
    QGroupBox* fraSPIRAdvisor2 = nullptr;
    ui::TextBox* txtPurchaseOrder = nullptr;
    ui::TextBox* txtSpirNo = nullptr;
    ui::ComboBox* cmbSpirSpPartAdvisor = nullptr;

protected:
    bool collectFaults(qint32 spirId, QString& faults) override;

private:
    void buildFrame();
    void buildEntrySimulation();
    void connectEntrySimulation();
    // An editor's key: any character marks the window changed; Enter hands the focus to the grid.
    void entryKeyPress(int keyAscii);
    void buildAdvisor();
    void connectEvents();

    OverviewProjectFrame& m_project;
};

} // namespace quorvel
