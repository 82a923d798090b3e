#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// The stock proposal window: in mode 0 (order requisition) and 1 (stock proposal) it records the
// form data of a SPIR of the current project and prints its sheet, stamping the printed lines as
// ordered; in mode 2 (generic requisition) it asks for the date required and the requisitioner of the
// requisition window's sheet.
class mdiStockProposal : public QWidget {
    Q_OBJECT
public:
    enum Mode : qint32 { OrderRequisition = 0, StockProposal = 1, GenericRequisition = 2 };

    explicit mdiStockProposal(QWidget* parent = nullptr);

    // The open window, or a new one in the mode, shown. With openMode set, an open window takes the
    // mode too (its layout stays).
    static mdiStockProposal* open(qint32 mode, bool setModeOfOpen);

    qint32 FormMode = OrderRequisition;

    void Form_Load();
    void FillStockProposalCombos();
    void cmbSPIR_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    ui::ComboBox* cmbSPIR;
    ui::TextBox* txtProposNo;
    ui::TextBox* txtCompany;
    ui::TextBox* txtStatus;
    ui::TextBox* txtDateReq;
    ui::TextBox* txtDrawNo;
    ui::TextBox* txtRequisitionNo;
    ui::TextBox* txtTypeSize;
    ui::TextBox* txtdeptRegNo;
    ui::TextBox* txtTagNo;
    ui::TextBox* txtSerialNo;
    ui::ComboBox* cmbRequisitioner;
    ui::ComboBox* cmbOriginator;
    QGroupBox* frmNormalReport;
    ui::TextBox* txtStoreNo;
    ui::TextBox* txtUnitsInstalled;
    ui::TextBox* txtCode;
    ui::TextBox* txtReason;
    ui::ComboBox* cmbSparesCoord;
    ui::ComboBox* cmbApproved;
    ui::ComboBox* cmbStandardizer;
    ui::ComboBox* cmbBuyer;
    QCheckBox* chkPreview;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOutMode();
    void setInputsEnabled(bool enabled);
    void printAndMark();
    QList<ui::TextBox*> textBoxes() const;
    QList<ui::ComboBox*> personLists() const;

    QList<QWidget*> m_neverShown;
    QLabel* m_spirLabel = nullptr;
    QLabel* m_requisitionNoLabel = nullptr;
    QLabel* m_originatorLabel = nullptr;
    QLabel* m_requisitionerLabel = nullptr;
    bool m_loaded = false;
};

} // namespace quorvel

namespace quorvel {

// Opens the stock proposal window from the Reports menu: "Simple" in the order-requisition mode,
// another text in the stock-proposal mode, with the SPIR selected in the overview chosen when its
// caption is in the list. An open window is only brought forward.
void RunStockProposalReport(const QString& mode);

} // namespace quorvel
