#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quorvel {

namespace ui {
class TextBox;
}

// "Detail for set": edits one column set of the spare-part information workbook, its name and a box
// per optional column. Set nID (a SET_ID, or -1 for a new set) and exec(); OK stores and closes.
class frmExportSpKeuze_Supplier : public QDialog {
    Q_OBJECT
public:
    explicit frmExportSpKeuze_Supplier(QWidget* parent = nullptr);

    qint32 nID = -1;

    QGroupBox* fraName = nullptr;
    ui::TextBox* txtName = nullptr;
    QGroupBox* fraFields = nullptr;
    QCheckBox* chkTypeIndicator = nullptr;
    QCheckBox* chkSupplRef = nullptr;
    QCheckBox* chkSpirDescrip = nullptr;
    QCheckBox* chkSpareDescr = nullptr;
    QCheckBox* chkManufactOrderNo = nullptr;
    QCheckBox* chkManufact = nullptr;
    QCheckBox* chkDimension = nullptr;
    QCheckBox* chkSparepartMaterial = nullptr;
    QCheckBox* chkHazardous = nullptr;
    QCheckBox* chkShelfLife = nullptr;
    QCheckBox* chkUserDef1 = nullptr;
    QCheckBox* chkSPIRItemNo = nullptr;
    QCheckBox* chkSupplPrice = nullptr;
    QCheckBox* chkCurrency = nullptr;
    QCheckBox* chkSupplDelivTime = nullptr;
    QCheckBox* chkSupplOrderNumb = nullptr;
    QCheckBox* chkSupplOrderName = nullptr;
    QCheckBox* chkSupplCom = nullptr;
    QCheckBox* chkSupplInit = nullptr;
    QCheckBox* chkSupplNorm = nullptr;
    QCheckBox* chkMeasure = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeselectAll = nullptr;

    void Form_Load();
    void txtName_LostFocus();
    void cmdSelectAll_Click();
    void cmdDeselectAll_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildNameFrame();
    void buildFieldsFrame();
    // The boxes in the dialog's order.
    QList<QCheckBox*> m_boxes;
    bool m_loaded = false;
};

} // namespace quorvel
