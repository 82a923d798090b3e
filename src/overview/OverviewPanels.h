#pragma once

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class MaskEdBox;
class MultiLineTextBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The controls of the overview's detail panel: the project frame above the SPIR, equipment and
// spare-part frames. The overview window holds them as members under their own names.
struct OverviewPanelControls {
    // Makes the controls inside the frames, which the window has made already.
    void buildPanelControls(QGroupBox* project, QGroupBox* spir, QGroupBox* equipment, QGroupBox* sparePart,
                            QGroupBox* spirAdvisor, QGroupBox* equipmentAdvisor, QGroupBox* sparePartAdvisor);

private:
    // One function per frame: each makes the frame's controls and lays them out.
    void buildProjectFrame(QGroupBox* project);
    void buildSpirFrame(QGroupBox* spir);
    void buildSpirAdvisor(QGroupBox* spirAdvisor);
    void buildEquipmentFrame(QGroupBox* equipment);
    void buildEquipmentAdvisor(QGroupBox* equipmentAdvisor);
    void buildSparePartFrame(QGroupBox* sparePart);
    QGroupBox* buildOptionalFrame(QWidget* sparePart);
    QGroupBox* buildLinksFrame(QWidget* sparePart);
    void buildSparePartAdvisor(QGroupBox* sparePartAdvisor);

public:
    // Project frame.
    QLabel* Label1 = nullptr; // "Project name:"
    QLabel* Label2 = nullptr; // "Company:"
    ui::TextBox* txtProjectName = nullptr;
    ui::TextBox* txtOperatingCompany = nullptr;
    QLabel* lblProjectName = nullptr;
    QLabel* lblOperatingCompany = nullptr;

    // SPIR frame.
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
    ui::TextBox* txtPurchaseOrder = nullptr;
    ui::TextBox* txtSpirNo = nullptr;
    ui::ComboBox* cmbSpirSpPartAdvisor = nullptr;

    // Equipment frame.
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
    ui::TextBox* txtUnitNr = nullptr;
    ui::TextBox* txtEquipEquipmentNo = nullptr;
    ui::TextBox* txtEquipPenaltyCosts = nullptr;
    ui::ComboBox* cmbEquipClassif = nullptr;

    // Spare-part frame.
    ui::TextBox* txtSPPartPerUnit = nullptr;
    ui::TextBox* txtSPDrawNo = nullptr;
    ui::TextBox* txtSPPosNo = nullptr;
    QPushButton* cmdDrawNo = nullptr;
    QPushButton* CmdGo[3] = {}; // open the document links
    QPushButton* CmdOrigManuf = nullptr;
    QPushButton* CmdEquipManuf = nullptr;
    QGroupBox* Frame4 = nullptr; // document links
    ui::TextBox* txtURLTechSpec = nullptr;
    ui::TextBox* txtURLManufDraw = nullptr;
    ui::TextBox* txtURLTechManual = nullptr;
    QLabel* lblSpDescription = nullptr;
    QLabel* lblSPOrgManuName = nullptr;
    QLabel* lblSPOrgManuPartNo = nullptr;
    QGroupBox* Frame3 = nullptr; // "Only fill in if requested"
    QLabel* lblDimension = nullptr;
    QLabel* lblMaterial = nullptr;
    QLabel* lblHazardous = nullptr;
    QLabel* lblShelfLife = nullptr;
    QLabel* lblUserDef4 = nullptr; // caption of lblUserDef1
    QLabel* lblUserDef1 = nullptr;
    QLabel* lblUserDef5 = nullptr; // caption of lblUserDef2
    QLabel* lblUserDef2 = nullptr;
    QLabel* lblUnitsofMes = nullptr;
    QLabel* lblSpUnitPrice = nullptr;
    QLabel* lblCurrency = nullptr;
    QLabel* lblSPEquipManuPartNo = nullptr;
    QLabel* lblSPEquipManuName = nullptr;
    QLabel* lblSpDeliveryTime = nullptr;
    QLabel* lblDeliveTimeType = nullptr;
    ui::MaskEdBox* mskSpArticleNo = nullptr;
    ui::ComboBox* cmbMaterialGroup = nullptr;
    ui::ComboBox* cmbSparePartIndicator = nullptr;
    QLabel* lblTypeIndicator = nullptr;
};

} // namespace quorvel
