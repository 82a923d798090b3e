/*
 * Describes a column set dialog of 33 check boxes as one table and leaves their construction to
 * ColumnSetDialog. The constructor passes the table to build, with the addresses of the members
 * that are to hold the boxes. A further box therefore needs a member in the header and a row here.
 */
#include "workbooks/frmExportSpKeuze.h"

namespace quorvel {

// The table is passed in the constructor's body because the members' nullptr initialisers run
// after the base class is constructed; pointers stored by the base constructor would be wiped by
// them.
frmExportSpKeuze::frmExportSpKeuze(QWidget* parent) : ColumnSetDialog("frmExportSpKeuze", parent)
{
    // The object name repeats the member's name as text, and the compiler does not compare the
    // two. Captions ending in "(modifiable)" have false as their fourth value, but false alone
    // does not mean modifiable: chkManufact has it too. A doubled ampersand shows as a single one
    // on a check box, where a lone one would mark a shortcut key, so "Delivery time && type"
    // appears with one.
    build({
        {&chkTypeIndicator, "chkTypeIndicator", "Spare part indicator (modifiable)", false, 0, false},
        {&chkSupplRef, "chkSupplRef", "Purchase order", true, 0, false},
        {&chkSpirDescrip, "chkSpirDescrip", "SPIR Description", true, 0, false},
        {&chkSpareDescr, "chkSpareDescr", "Spare Part Description", true, 0, true},
        {&chkManufactOrderNo, "chkManufactOrderNo", "Original manufacturer part no", false, 0, false},
        {&chkManufact, "chkManufact", "Original manufacturer name", false, 0, false},
        {&chkManufactCode, "chkManufactCode", "Original manufacturer code", true, 0, true},
        {&chkDimension, "chkDimension", "Dimension (modifiable)", false, 0, false},
        {&chkSparepartMaterial, "chkSparepartMaterial", "Material (modifiable)", false, 0, false},
        {&chkHazardous, "chkHazardous", "Hazardous (modifiable)", false, 0, false},
        {&chkShelfLife, "chkShelfLife", "Shelf Life (modifiable)", false, 0, false},
        {&chkUserDef1, "chkUserDef1", "Userdef1 (modifiable)", false, 0, false},
        {&chkUserdef2, "chkUserdef2", "Userdef2 (modifiable)", false, 0, false},
        {&chkMaterial, "chkMaterial", "Material group (modifiable)", false, 0, true},
        {&chkAdvArtNo, "chkAdvArtNo", "Article no.", true, 0, false},
        {&chkTotUnits, "chkTotUnits", "Total no. of parts in SPIR", true, 0, false},
        {&chkSPIRItemNo, "chkSPIRItemNo", "Item no.", true, 1, false},
        {&chkSupplPrice, "chkSupplPrice", "Unit price", true, 1, false},
        {&chkCurrency, "chkCurrency", "Unit currency", true, 1, false},
        {&chkSupplDelivTime, "chkSupplDelivTime", "Delivery time && type", true, 1, true},
        {&chkSupplOrderNumb, "chkSupplOrderNumb", "Equipment manufacturer part no", true, 1, false},
        {&chkSupplOrderName, "chkSupplOrderName", "Equipment manufacturer name", true, 1, false},
        {&chkSupplOrderCode, "chkSupplOrderCode", "Equipment manufacturer code", true, 1, true},
        {&chkSupplCom, "chkSupplCom", "Supplier advice commission", false, 1, false},
        {&chkSupplInit, "chkSupplInit", "Supplier advice initial", false, 1, false},
        {&chkSupplNorm, "chkSupplNorm", "Supplier advice normal operation", false, 1, false},
        {&chkMeasure, "chkMeasure", "Unit of Measure", true, 1, true},
        {&chkAdvCom, "chkAdvCom", "Advisor advice commission (modifiable)", false, 1, false},
        {&chkAdvInit, "chkAdvInit", "Advisor advice initial (modifiable)", false, 1, false},
        {&chkAdvNorm, "chkAdvNorm", "Advisor advice normal operation (modifiable)", false, 1, false},
        {&chkOrderQnty, "chkOrderQnty", "Advisor advice order quantity (modifiable)", false, 1, false},
        {&chkMinimalStock, "chkMinimalStock", "Minimum stock (modifiable)", false, 1, false},
        {&chkEmergencyStock, "chkEmergencyStock", "Emergency stock (modifiable)", false, 1, false},
    });
}

} // namespace quorvel
