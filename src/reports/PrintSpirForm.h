#pragma once

#include "reports/Reports.h"

#include <QString>

// The printed SPIR form: one worksheet made from the template SupDraw.xlt in the database's folder,
// a 49-row page block (A1:AR49) per page, filled from the rows of a print job in the report work
// tables (reports/SpirFormReportData.h) and shown for preview (PrintSpirForm, reports/Reports.h).
namespace quorvel {

// The password the finished sheet is protected with: a setting ("SPIR form", "Password") whose
// default is the program's. It is never shown or logged.
QString SpirFormPassword();

} // namespace quorvel
