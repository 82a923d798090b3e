#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace quorvel {

namespace db {
class Recordset;
}

// The controls of the spare-part window that the loaders fill.
enum class SparePartControl {
    txtSPDescription,
    cmbOrigManuf,
    txtSPOrgManuPartNo,
    cmbUnitOfMes,
    txtDimension,
    txtMaterial,
    txtHazardous,
    txtShelfLife,
    txtUserDef1,
    txtUserDef2,
    txtSPUnitPrice,
    txtSPEquipManuPartNo,
    cmbSPEquipManuName,
    txtSPDeliveryTime,
    cmbLeadTime,
    cmbCurrency,
    txtSupplDate,
};

// What the loaders need of the spare-part window: setting a control's text (a text box's text, a combo
// box's text) as a user's edit would, so that the control's own change handling runs.
class SparePartFieldsTarget {
public:
    virtual ~SparePartFieldsTarget() = default;
    virtual void setControlText(SparePartControl control, const QString& text) = 0;
};

// Puts the catalogue fields of spare part `sparePartId` on the window, trimmed: description, original
// manufacturer, its part number and unit of measure always; dimension, material, hazardous and shelf
// life only when they hold a text; the user-defined fields only when they hold a text and DEFAULTS gives
// their label. A Null among the fields set always shows as the empty text. A control left out keeps its text. Returns
// the part's recordset positioned on the part (at its end when the part does not exist, then nothing is set); none
// after an error, which has been shown ("number: description").
std::optional<db::Recordset> LoadSparePartFields(SparePartFieldsTarget& window, qint32 sparePartId);

// Puts the fields of the first supplier record the query selects on the window: price, delivery time,
// supplier part number, company name, currency and date (the user's short date form), each empty for Null,
// and the lead-time unit (unchanged when Null). Shows "Sparepart Supplier not found" when the query finds none.
void LoadSparePartSupplier(SparePartFieldsTarget& window, const QString& sql, const QVariantList& params = {});

inline const QString SparePartSupplierNotFoundMessage = QStringLiteral("Sparepart Supplier not found");

} // namespace quorvel
