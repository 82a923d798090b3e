#pragma once

#include "overview/OverviewPanel.h"
#include "overview/OverviewStore.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
class MaskEdBox;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

// The panel of a spare-part line: what the line stores (parts per unit, drawing and position, document
// links) beside what the part and the SPIR's supplier record of it show, and the advisor's fields.
class OverviewSparePartPanel : public OverviewPanel {
    Q_OBJECT
public:
    OverviewSparePartPanel(OverviewPanelHost& host, QWidget* parent);

    // Raises 3021 when the line or the SPIR's supplier record of its part is gone.
    void showRecord(qint32 lineId);
    SparePartLineInput input() const;
    // The captions of the two user-defined part fields; an empty caption leaves its field hidden.
    void showUserLabels(const UserDefLabels& labels);
    void fillLists(const QStringList& typeIndicators, const std::optional<QString>& articleMask);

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
    // The advisor's fields.
    QGroupBox* fraSpAdvisor = nullptr;
    ui::MaskEdBox* mskSpArticleNo = nullptr;
    ui::ComboBox* cmbMaterialGroup = nullptr;
    ui::ComboBox* cmbSparePartIndicator = nullptr;
    QLabel* lblTypeIndicator = nullptr;

protected:
    bool collectFaults(qint32 lineId, QString& faults) override;

private:
    void buildFields();
    void layOut();
    QGroupBox* buildOptionalFrame();
    QGroupBox* buildLinksFrame();
    void buildAdvisor();
    void connectEvents();
    void showPart(const QVariant& partId);
    void showSupplier(const QVariant& supplierId);
};

} // namespace quorvel
