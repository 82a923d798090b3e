/*
 * Reads a spare part or a supplier record from the current database and passes its fields, as
 * text, to the window through setControlText. Each loader runs inside ReportErrors with the short
 * message form, so database and run-time errors end in a message instead of reaching the caller.
 * Controls are set one by one as the fields are read, so those set before an error keep their new
 * text.
 */
#include "records/Records.h"

#include "app/CApplication.h"
#include "app/ReportErrors.h"
#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "tables/Tables.h"

namespace quorvel {

namespace {

using C = SparePartControl;

// The value as text, Null as the empty text.
QString Text(const QVariant& value)
{
    return IsNull(value) ? QString() : runtime::CStr(value);
}

QString Trimmed(const QVariant& value)
{
    return runtime::Trim(Text(value));
}

// Tests the untrimmed text: a value of two blanks counts as text, and its control is then set to
// the empty text that Trimmed leaves.
bool HasText(const QVariant& value)
{
    return !IsNull(value) && !value.toString().isEmpty();
}

} // namespace

std::optional<db::Recordset> LoadSparePartFields(SparePartFieldsTarget& window, qint32 sparePartId)
{
    // Declared outside the step so that the open recordset outlives it and can be returned.
    db::Recordset part;
    const bool ok = ReportErrors(
        [&] {
            db::Database& database = *cdata().dbCurrent;
            part = database.openRecordset(QStringLiteral("SELECT * FROM [SPAREPART] WHERE [SPAREPARTID] = ?"),
                                          {sparePartId});
            // Leaving the step early still counts as success, so the caller gets a recordset at
            // its end rather than nullopt, and can tell a missing part from an error.
            if (part.eof())
                return;
            window.setControlText(C::txtSPDescription, Trimmed(part[QStringLiteral("SpareDescr")]));
            window.setControlText(C::cmbOrigManuf, Trimmed(part[QStringLiteral("Manufact")]));
            window.setControlText(C::txtSPOrgManuPartNo, Trimmed(part[QStringLiteral("ManufactOrderNo")]));
            window.setControlText(C::cmbUnitOfMes, Trimmed(part[QStringLiteral("Measure")]));
            const struct {
                C control;
                const char* field;
            } optional[] = {{C::txtDimension, "Dimension"},
                            {C::txtMaterial, "SparePartMaterial"},
                            {C::txtHazardous, "Hazardous"},
                            {C::txtShelfLife, "ShelfLife"}};
            // These controls are skipped when the field is empty, so whatever the window showed
            // before remains.
            for (const auto& o : optional) {
                const QVariant value = part[QString::fromLatin1(o.field)];
                if (HasText(value))
                    window.setControlText(o.control, Trimmed(value));
            }
            const db::Recordset defaults = database.openRecordset(QStringLiteral("SELECT * FROM DEFAULTS"));
            // Without a DEFAULTS record there are no labels, so both user-defined controls stay as
            // they are; the part is still returned.
            if (defaults.eof())
                return;
            const struct {
                C control;
                const char* label;
                const char* field;
            } userDefined[] = {{C::txtUserDef1, "UserDefLabel1", "UserDef1"},
                               {C::txtUserDef2, "UserDefLabel2", "UserDef2"}};
            for (const auto& u : userDefined) {
                const QVariant value = part[QString::fromLatin1(u.field)];
                // Label and value must both be present: with UserDefLabel1 empty, a filled
                // UserDef1 is not shown.
                if (HasText(defaults[QString::fromLatin1(u.label)]) && HasText(value))
                    window.setControlText(u.control, Trimmed(value));
            }
        },
        true);
    if (!ok)
        return std::nullopt;
    return part;
}

// Only the first record is used, so a query that can select several needs its own ordering. The
// values in params are bound to the query's placeholders.
void LoadSparePartSupplier(SparePartFieldsTarget& window, const QString& sql, const QVariantList& params)
{
    ReportErrors(
        [&] {
            db::Database& database = *cdata().dbCurrent;
            const db::Recordset suppl = database.openRecordset(sql, params);
            if (suppl.eof()) {
                ui::MsgBox(SparePartSupplierNotFoundMessage, ui::vbInformation);
                return;
            }
            // Price and order number go over untrimmed, unlike the delivery time and currency
            // below.
            window.setControlText(C::txtSPUnitPrice, Text(suppl[QStringLiteral("SupplPrice")]));
            window.setControlText(C::txtSPEquipManuPartNo, Text(suppl[QStringLiteral("SupplOrderNumb")]));
            // When no company name is found the box is emptied, so the name of an earlier supplier
            // does not linger.
            window.setControlText(C::cmbSPEquipManuName,
                                  CompanyName(database, suppl[QStringLiteral("CompanyID")]).value_or(QString()));
            window.setControlText(C::txtSPDeliveryTime, Trimmed(suppl[QStringLiteral("SupplDelivTime")]));
            const QVariant leadTimeType = suppl[QStringLiteral("LeadTimeType")];
            // Only Null keeps the old unit; an empty text that is not Null clears the control.
            if (!IsNull(leadTimeType))
                window.setControlText(C::cmbLeadTime, Trimmed(leadTimeType));
            window.setControlText(C::cmbCurrency, Trimmed(suppl[QStringLiteral("Currency")]));
            const QVariant date = suppl[QStringLiteral("SupplDate")];
            // Null is tested before formatting, so a record without a date empties the box.
            window.setControlText(C::txtSupplDate,
                                  IsNull(date) ? QString()
                                               : runtime::Trim(runtime::Format(date, QStringLiteral("Short Date"))));
        },
        true);
}

// Shares the error handling and the not-found message of LoadSparePartSupplier; an unknown id
// therefore shows that message and changes no control.
void LoadSparePartSupplierRecord(SparePartFieldsTarget& window, qint32 spareSupplId)
{
    LoadSparePartSupplier(window, QStringLiteral("SELECT * FROM [SpareSUppl] WHERE [SPARESUPPLID] = ?"), {spareSupplId});
}

} // namespace quorvel
