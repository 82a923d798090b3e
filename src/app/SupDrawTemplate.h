#pragma once

#include <QString>

namespace quorvel {

// The file name of the SPIR form template, kept in the folder of the database.
inline constexpr const char* kFormTemplateName = "SupDraw.xlt";

// Writes the SPIR form template: a workbook whose first sheet lays out the page block A1:AR49
// (column widths, row heights, fonts, borders, merged areas, alignments, the print date's
// format and the page set-up). Refuses to replace an existing file. On failure returns false
// with the reason in `error`.
bool WriteFormTemplate(const QString& path, QString* error = nullptr);

} // namespace quorvel
