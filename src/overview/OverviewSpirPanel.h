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
    void buildAdvisor();
    void connectEvents();

    OverviewProjectFrame& m_project;
};

} // namespace quorvel
