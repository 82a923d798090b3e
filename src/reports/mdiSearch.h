#pragma once

#include "reports/SearchStore.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quorvel {

namespace ui {
class ComboBox;
class FlexGrid;
class TextBox;
} // namespace ui

// Shows a Find's result in the result grid: its headings and hits (an empty grid when it has none),
// then its messages; a failure that ended the search is raised again once the hits are shown.
void ShowSearchResult(const SearchResult& result, ui::FlexGrid& grid);

// The Find window: finds SPIRs, units of equipment or spare-part lines by the criteria of the chosen
// kind, lists them in the result grid and leads from a hit to its node in the SPIR overview.
class mdiSearch : public QWidget {
    Q_OBJECT
public:
    explicit mdiSearch(QWidget* parent = nullptr);

    // Opens the window in the kind SPIR, or gives the open one the focus.
    static void open();

    QRadioButton* optSpir = nullptr;
    QGroupBox* fraSpir = nullptr;
    QLabel* lblSPIREqSupp = nullptr;
    ui::TextBox* txtSPIREqSupp = nullptr;
    QLabel* lblSPIROpSpirNo = nullptr;
    ui::TextBox* txtSPIROpSpirNo = nullptr;
    QLabel* lblSPIRSupplRef = nullptr;
    ui::TextBox* txtSPIRSupplRef = nullptr;
    QLabel* lblSPIRPurchaseOrderNo = nullptr;
    ui::TextBox* txtSPIRPurchaseOrderNo = nullptr;
    QLabel* lblSPIRDescr = nullptr;
    ui::TextBox* txtSPIRDescr = nullptr;

    QRadioButton* optEquipment = nullptr;
    QGroupBox* fraEquipment = nullptr;
    QLabel* lblEQUIPEqManuf = nullptr;
    ui::TextBox* txtEQUIPEqManuf = nullptr;
    QLabel* lblEQUIPOpEqNo = nullptr;
    ui::TextBox* txtEQUIPOpEqNo = nullptr;
    QLabel* lblEQUIPNumbers = nullptr;
    ui::TextBox* txtEQUIPModelNo = nullptr;
    QLabel* lblEQUIPTagNo = nullptr;
    ui::TextBox* txtEQUIPTagNo = nullptr;

    QRadioButton* optSparePart = nullptr;
    QGroupBox* fraSparePart = nullptr;
    QLabel* lblSPPARTEqManufArtNo = nullptr;
    ui::TextBox* txtSPPARTEqManufArtNo = nullptr;
    QLabel* lblSPPARTAdvArtNo = nullptr;
    ui::TextBox* txtSPPARTAdvArtNo = nullptr;
    QLabel* lblSPPARTEqManufName = nullptr;
    ui::TextBox* txtSPPARTEqManufName = nullptr;
    QLabel* lblSPPARTDescription = nullptr;
    ui::TextBox* txtSPPARTDescription = nullptr;
    QLabel* lblSPPARTMaterialGroup = nullptr;
    ui::ComboBox* cmbSPPARTMaterialGroup = nullptr;
    QLabel* lblSPPARTUserdef2 = nullptr;
    ui::TextBox* txtSPPARTUserDefined2 = nullptr;

    QPushButton* cmdFind = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExport = nullptr;
    ui::FlexGrid* grdResult = nullptr;

    void cmdFind_Click();
    void cmdExport_Click();
    void cmdCancel_Click();
    void grdResult_DblClick();
    void OptSpir_Click();
    void optEquipment_Click();
    void optSparePart_Click();
    // Lists every material-group description in cmbSPPARTMaterialGroup.
    void FillMaterialGroupCombo();
    // Captions the second user field's criterion with the installation's name of that field and ":";
    // without a name the caption stays "Userdefined2:".
    void SetUserDefinedLabel2();

    // The kind whose option is selected.
    SearchKind selectedKind() const;
    SearchCriteria criteria() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* makeSpirFrame();
    QGroupBox* makeEquipmentFrame();
    QGroupBox* makeSparePartFrame();
    void Form_Load();
    // Enables the labels and text boxes whose names hold the marker and disables the others.
    void applyKind(const QString& marker);
    // Selects the kind of the frame the control lies in.
    void selectKindOf(QObject* control);

    // The kind of the search that filled the grid: its rows' keys are read under it.
    SearchKind m_gridKind = SearchKind::None;
};

} // namespace quorvel
