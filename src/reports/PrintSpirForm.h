#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The printed SPIR form: one worksheet made from the template SupDraw.xlt in the database's folder,
// a 49-row page block (A1:AR49) per page, filled from the rows of a print job in the report work
// tables (reports/SpirFormReportData.h) and shown for preview.
namespace quorvel {

// The indexes of the form's header texts, as the SPIR properties dialog collects them (21 texts,
// 18 to 20 unused).
namespace spirform {
enum Header : int {
    Project,
    Plant,
    OperatingCompany,
    SupplierReference,
    Description,
    Contact,
    Address1,
    Address2,
    Address3,
    Country,
    PhoneFax,
    EMail,
    Remarks,
    Currency,
    Supplier,
    PurchaseOrder,
    Revision,
    Reason,
    Count = 21,
};
}

// The password the finished sheet is protected with: a setting ("SPIR form", "Password") whose
// default is the program's. It is never shown or logged.
QString SpirFormPassword();

// Builds the SPIR form of the job's rows with the header texts and the logo of the SPIR's project,
// protects it and shows it (work file "SPIR_form_" + cleaned supplier reference + "_" + time stamp in
// the work folder). Failures are shown to the user; the caller continues either way. Returns the
// file shown, or "" when nothing was shown.
QString PrintSpirForm(const QStringList& header, qint32 spirId, qint32 job);

} // namespace quorvel
