#pragma once

#include "workbooks/ColumnSetDialog.h"

namespace quorvel {

// The advisor's "Detail for set": a box for each of the 33 flags of a column set; the second
// user-defined field's box takes the installation's label as the first one does. No command opens it.
class frmExportSpKeuze : public ColumnSetDialog {
    Q_OBJECT
public:
    explicit frmExportSpKeuze(QWidget* parent = nullptr);

    QCheckBox* chkTypeIndicator = nullptr;
    QCheckBox* chkSupplRef = nullptr;
    QCheckBox* chkSpirDescrip = nullptr;
    QCheckBox* chkSpareDescr = nullptr;
    QCheckBox* chkManufactOrderNo = nullptr;
    QCheckBox* chkManufact = nullptr;
    QCheckBox* chkManufactCode = nullptr;
    QCheckBox* chkDimension = nullptr;
    QCheckBox* chkSparepartMaterial = nullptr;
    QCheckBox* chkHazardous = nullptr;
    QCheckBox* chkShelfLife = nullptr;
    QCheckBox* chkUserDef1 = nullptr;
    QCheckBox* chkUserdef2 = nullptr;
    QCheckBox* chkMaterial = nullptr;
    QCheckBox* chkAdvArtNo = nullptr;
    QCheckBox* chkTotUnits = nullptr;
    QCheckBox* chkSPIRItemNo = nullptr;
    QCheckBox* chkSupplPrice = nullptr;
    QCheckBox* chkCurrency = nullptr;
    QCheckBox* chkSupplDelivTime = nullptr;
    QCheckBox* chkSupplOrderNumb = nullptr;
    QCheckBox* chkSupplOrderName = nullptr;
    QCheckBox* chkSupplOrderCode = nullptr;
    QCheckBox* chkSupplCom = nullptr;
    QCheckBox* chkSupplInit = nullptr;
    QCheckBox* chkSupplNorm = nullptr;
    QCheckBox* chkMeasure = nullptr;
    QCheckBox* chkAdvCom = nullptr;
    QCheckBox* chkAdvInit = nullptr;
    QCheckBox* chkAdvNorm = nullptr;
    QCheckBox* chkOrderQnty = nullptr;
    QCheckBox* chkMinimalStock = nullptr;
    QCheckBox* chkEmergencyStock = nullptr;
};

} // namespace quorvel
