#pragma once

#include "advice/mdiMatchSpare.h"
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

class AdviceAdvisorFrame;
class AdviceStockingPanel;

// The advice screen: the user chooses a SPIR, the screen checks it can be advised and shows its spare
// parts as a tree; for the chosen part it shows the part's data, the pieces installed per equipment and
// the supplier's three proposed quantities, which the user types and saves (marking the line advised).
// The stocking-advice panel (AdviceStockingPanel) computes the stock / reconsider / do-not-stock advice
// per equipment from four classes and saves its inputs.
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
    void makeDirty() { bDirty = true; }
    // The id of the SPIR chosen in the SPIR box; 0 for none.
    qint32 chosenSpirId() const;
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

    AdviceAdvisorFrame* fraAdvisor = nullptr;
    // The stocking-advice panel lies in the advisor frame, over its boxes.
    AdviceStockingPanel* fraStockingAdvice = nullptr;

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
    // Opens the matching window on the chosen part with the class values of the stocking advice.
    void cmdMatch_Click();
    // The class values of the part last loaded into the stocking-advice panel.
    MatchClassValues matchClasses;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSpirFrame();
    void buildInfoFrame();
    void buildSupplierFrame();
    void wireAdvisorFrame();
    void buildButtons();
    void wireQuantityBox(ui::TextBox* box, bool changeMarks);
    static void NumericKeyFilter(int& keyAscii);

    void Form_Load();
    void FillSpirCombo();
    void EnableStockAdvice();
    bool panelOpen() const;
    void closePanel();
    void unloadWindow();
    void ShowSpareTotals();

    bool CheckSupplierQuantities();
    bool SaveAdviceQuantities();

    qint32 m_spirId = 0;
    bool m_loaded = false;
    bool m_closing = false;
    bool bCancelClose = false;
    bool bSpirFlag = false;
    bool m_leftForDialog = false;
    QString sPartNodeKey;
    Anchors m_anchors;
    int m_extraWidth = 0; // pixels the window is wider than its design, for the manufacturers' names
};

inline const QString AdviceKeepChangesQuestion = QStringLiteral("Do you want to keep the changes ?");
inline const QString AdviceSaveChangedQuestion = QStringLiteral("Do you want to save the changed data?");
inline const QString AdviceStockChangedQuestion = QStringLiteral("Stock data has changed, save it now?");

} // namespace quorvel
