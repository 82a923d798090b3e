#pragma once

#include <QGroupBox>
#include <QString>

class QLabel;

namespace quorvel::ui {
class ComboBox;
class FlexGrid;
class TextBox;
} // namespace quorvel::ui

namespace quorvel {

class mdiSpAdvice;

// The advice screen's stocking-advice panel: the consumption rate, purchase cost, lead time and penalty
// cost classes of the part shown, the advice they give, and a grid row per equipment of the SPIR that
// uses the part, each lettered from its own consumption class and penalty cost. It reads and sets the
// screen's line (SparePartNo) and takes the part's price from the screen's information frame.
class AdviceStockingPanel : public QGroupBox {
    Q_OBJECT
public:
    AdviceStockingPanel(mdiSpAdvice& screen, QWidget* parent);

    ui::ComboBox* cmbCrate = nullptr;
    ui::ComboBox* cmbPurcostsval = nullptr;
    ui::ComboBox* cmbLdtimeval = nullptr;
    ui::ComboBox* cmbPencostsval = nullptr;
    ui::TextBox* txtLeadTime = nullptr;
    ui::TextBox* txtPenaltyCosts = nullptr;
    QLabel* lblAdvice = nullptr;
    ui::FlexGrid* grdAdvice = nullptr;

    // The panel's inputs changed and are not saved yet.
    bool bStockDirty = false;

    bool isOpen() const { return !isHidden(); }
    // Fills the four class boxes from their tables.
    void FillAdviceClassCombos();
    // A row per equipment line of the part shown; the line shown is the current row.
    void InitAdviceGrid();
    // Loads the stored inputs of the line shown and letters every row.
    void FillAdviceInputs(bool pass);
    // The field checks before a save; a failure names the fields and puts the focus on the failing box.
    bool CheckAdviceInputs();
    // Stores every row's class and penalty cost and the part's lead time; False after its message.
    bool SaveAdviceInputs();

    void cmbCrate_Click();
    void cmbLdtimeval_Click();
    void cmbPurcostsval_Click();
    void cmbPencostsval_Click();
    void txtLeadTime_Change();
    void txtPenaltyCosts_Change();
    static void txtPenaltyCosts_KeyPress(int& keyAscii);
    void grdAdvice_Click();

private:
    void resetAdviceGrid();
    void ComputeStockingAdvice(bool writeGrid, bool refusal);
    void ShowAdviceText(int state);
    void selectPurchaseCost();
    void selectConsumption(const QString& description);
    void writeRowAdvice(int row);
    bool currentAdviceRow() const;

    mdiSpAdvice& m_screen;
};

} // namespace quorvel
