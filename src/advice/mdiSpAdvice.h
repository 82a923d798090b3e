#pragma once

#include "app/Anchors.h"

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class ImageList;
class MaskEdBox;
class TextBox;
class TreeView;
} // namespace quorvel::ui

namespace quorvel {

// The advice screen: the user chooses a SPIR, the screen checks it can be advised and shows its spare
// parts as a tree; for the chosen part it shows the part's data, the pieces installed per equipment and
// the supplier's three proposed quantities, which the user types and saves (marking the line advised).
// The stocking-advice panel computes the stock / reconsider / do-not-stock advice per equipment from
// four classes and saves its inputs.
class mdiSpAdvice : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool bDirty MEMBER bDirty)
public:
    explicit mdiSpAdvice(QWidget* parent = nullptr);

    // The SpareSpirEquipID of the spare-part line shown.
    qint32 SparePartNo = 0;
    // The supplier's quantities changed and are not saved yet.
    bool bDirty = false;
    // The SPIR to choose when the window loads.
    void setSpirID(qint32 spirId) { m_spirId = spirId; }

    // Builds the tree of the chosen SPIR's spare parts (only for the filter "All").
    void InitSpTreeView(const QString& filter);
    void SpTreeview_Click();
    void ShowInfo();
    void InitAdviceGrid();
    void makeDirty() { bDirty = true; }
    // Runs the Load handling once, when the window is first shown or when an opener asks first.
    void Load();

    QGroupBox* Frame2 = nullptr;
    ui::ComboBox* cmbSpirDescription = nullptr;
    QLabel* lblSupplRef = nullptr;
    QLabel* lblSpirNo = nullptr;
    ui::TreeView* SpTreeview = nullptr;
    ui::ImageList* ImageList1 = nullptr;

    QGroupBox* Frame3 = nullptr;
    QLabel* lblOrgmanName = nullptr;
    QLabel* lblEqOrgPartno = nullptr;
    QLabel* lblEQmanName = nullptr;
    QLabel* lblEqmanPartno = nullptr;
    QLabel* lblSpDescription = nullptr;
    QLabel* lblSpUnitPrice = nullptr;
    QLabel* lblUnitPriceCurr = nullptr;
    QLabel* lblSpDeliveryTime = nullptr;
    QLabel* lblDeliveryTimeType = nullptr;
    QLabel* lblLastPriceUpdate = nullptr;
    QLabel* lblTotalSpares = nullptr;

    QGroupBox* fraSupplier = nullptr;
    ui::FlexGrid* grdSparePartSup = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::TextBox* txtSupCommis = nullptr;
    ui::TextBox* txtSupInitial = nullptr;
    ui::TextBox* txtSupNormOper = nullptr;
    QLabel* lblTotalsparesSup = nullptr;

    QGroupBox* fraAdvisor = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::TextBox* txtAdvCommis = nullptr;
    ui::TextBox* txtAdvInit = nullptr;
    ui::TextBox* txtAdvNormOper = nullptr;
    ui::TextBox* txtSuppCommis = nullptr;
    ui::TextBox* txtSuppInit = nullptr;
    ui::TextBox* txtSuppNormOper = nullptr;
    ui::TextBox* txtMinimalStock = nullptr;
    ui::TextBox* txtEmergencyStock = nullptr;
    ui::TextBox* txtOrderqty = nullptr;
    ui::MaskEdBox* mskArtNo = nullptr;
    ui::ComboBox* cmbPartIndicator = nullptr;
    ui::ComboBox* cmbTypeIndicator = nullptr;
    QLabel* lblTotalsparesAdv = nullptr;
    ui::FlexGrid* grdSparePartAdv = nullptr;

    QGroupBox* fraStockingAdvice = nullptr;
    ui::ComboBox* cmbCrate = nullptr;
    ui::ComboBox* cmbPurcostsval = nullptr;
    ui::ComboBox* cmbLdtimeval = nullptr;
    ui::ComboBox* cmbPencostsval = nullptr;
    ui::TextBox* txtLeadTime = nullptr;
    ui::TextBox* txtPenaltyCosts = nullptr;
    QLabel* lblAdvice = nullptr;
    ui::FlexGrid* grdAdvice = nullptr;

    QPushButton* cmdMatch = nullptr;
    QPushButton* cmdStockAdvice = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmbSpirDescription_Click();
    void cmbSpirDescription_Change();
    void SpTreeview_KeyUp(int& keyCode, int shift);
    void cmdStockAdvice_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMatch_Click() {}
    void cmbCrate_Click();
    void cmbLdtimeval_Click();
    void cmbPurcostsval_Click();
    void cmbPencostsval_Click();
    void txtLeadTime_Change();
    void txtPenaltyCosts_Change();
    void txtPenaltyCosts_KeyPress(int& keyAscii);
    void grdAdvice_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSpirFrame();
    void buildInfoFrame();
    void buildSupplierFrame();
    void buildAdvisorFrame();
    void buildStockingPanel();
    void buildButtons();
    void wireQuantityBox(ui::TextBox* box, bool changeMarks);
    void anchorControls();
    static void NumericKeyFilter(int& keyAscii);

    void Form_Load();
    void FillSpirCombo();
    void EnableStockAdvice();
    qint32 chosenSpirId() const;
    bool panelOpen() const;
    void closePanel();
    void unloadWindow();
    void ShowSpareTotals();
    void resetAdviceGrid();

    void FillAdviceClassCombos();
    void FillAdviceInputs(bool pass);
    void ComputeStockingAdvice(bool writeGrid, bool refusal);
    void ShowAdviceText(int state);
    void selectPurchaseCost();
    void selectConsumption(const QString& description);
    void writeRowAdvice(int row);
    bool currentAdviceRow() const;

    bool CheckSupplierQuantities();
    bool CheckAdviceInputs();
    bool SaveAdviceQuantities();
    bool SaveAdviceInputs();

    qint32 m_spirId = 0;
    bool m_loaded = false;
    bool m_closing = false;
    bool bStockDirty = false;
    bool bCancelClose = false;
    bool bSpirFlag = false;
    QString sPartNodeKey;
    Anchors m_anchors;
};

inline const QString AdviceKeepChangesQuestion = QStringLiteral("Do you want to keep the changes ?");
inline const QString AdviceSaveChangedQuestion = QStringLiteral("Do you want to save the changed data?");
inline const QString AdviceStockChangedQuestion = QStringLiteral("Stock data has changed, save it now?");
inline const QString AdviceRequiredLead = QStringLiteral("The following field(s) are required: ");

} // namespace quorvel
