/*
 * Declares the pointers through which the supplier's column set dialog reaches its check boxes;
 * they are null until the constructor has built the boxes.
 */
#pragma once

#include "workbooks/ColumnSetDialog.h"

namespace quorvel {

// The supplier's "Detail for set": a box for each column the supplier may show.
class frmExportSpKeuze_Supplier : public ColumnSetDialog {
    Q_OBJECT
public:
    explicit frmExportSpKeuze_Supplier(QWidget* parent = nullptr);

    // The grid layout gives the boxes the fields frame as Qt parent, which deletes them with the
    // dialog.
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
    // Its caption is replaced on loading when the database holds a label for the field.
    QCheckBox* chkUserDef1 = nullptr;
    // Stays ticked and disabled, so a set stored from this dialog has it as true.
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
};

} // namespace quorvel
